"""The water of the coin course's hazards: a rippled surface on a unit box (1 m across and
along, 0.05 m thick), origin at its centre, to be scaled to the hazard's water box."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Water", (0.1, 0.35, 0.75), emissive=True)
common.material("WaterLight", (0.35, 0.6, 0.9), emissive=True)
p = Part()
p.slot("Water")
p.box((0, 0, 0), (1, 1, 0.05), "Water")
for i, (x, y) in enumerate(((-0.25, -0.3), (0.2, -0.05), (-0.1, 0.25), (0.3, 0.38), (-0.35, 0.05))):
    p.box((x, y, 0.027), (0.22, 0.03, 0.004), "WaterLight")
p.node("Water")
common.export("water")
