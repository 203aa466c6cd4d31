"""A petrol pump: a red cabinet on a plinth with a lit price display and a hose on each side.
Origin at the pump's centre, 1.0 m above the ground; the road toward -X."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Pump", (0.85, 0.1, 0.1))
common.material("PumpWhite", (0.93, 0.93, 0.9))
p = Part()
p.box((0, 0, -0.93), (1.1, 0.9, 0.14), "PumpWhite")
p.box((0, 0, -0.2), (0.8, 0.6, 1.35), "Pump", bevel=0.03)
p.box((0, 0, 0.72), (0.9, 0.7, 0.5), "PumpWhite", bevel=0.03)
for x in (-0.46, 0.46):
    p.box((x, 0, 0.74), (0.02, 0.5, 0.3), "Sign")
    p.box((x, 0.12, 0.05), (0.06, 0.1, 0.18), "Rubber")          # the nozzle in its holder
    p.box((x * 1.02, 0.12, -0.45), (0.04, 0.04, 0.8), "Rubber")  # the hose
p.box((0, 0, 1.0), (0.9, 0.7, 0.06), "Pump")
p.node("Pump")
common.export("petrol_pump")
