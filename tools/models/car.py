"""A traffic car: a small saloon whose `Paint` takes the car's paint. Origin at the car object,
0.8 m above the ground; the collider is 1.9 x 1.4 x 4.3 centred 0.1 m above the origin."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
import vehicle

common.reset()
vehicle.car(1.8, 0.8, 0.32, 2.6,
            profile=[(-2.1, 0.25), (2.1, 0.25), (2.1, 0.72), (1.9, 0.86), (0.9, 0.92), (0.35, 1.5), (-1.25, 1.52),
                     (-1.95, 0.98), (-2.1, 0.9)],
            cabin=[(-1.97, 0.99), (0.92, 0.94), (0.44, 1.44), (-1.36, 1.46)],
            paint=(0.92, 0.92, 0.9))
common.export("car")
