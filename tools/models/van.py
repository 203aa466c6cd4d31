"""The hurdle course's rival: a delivery van with a short bonnet, teal by default (`Paint`).
Origin at the van object, 0.8 m above the ground; the collider is 2.0 x 1.6 x 4.8 centred
0.2 m above the origin."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
import vehicle

common.reset()
vehicle.car(1.95, 0.8, 0.36, 3.0,
            profile=[(-2.35, 0.28), (2.35, 0.28), (2.35, 0.8), (2.2, 0.98), (1.6, 1.08), (1.05, 1.72), (-2.35, 1.78)],
            cabin=[(0.3, 1.1), (1.63, 1.1), (1.12, 1.68), (0.3, 1.68)],
            paint=(0.1, 0.55, 0.6))
common.export("van")
