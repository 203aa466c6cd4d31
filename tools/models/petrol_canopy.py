"""The petrol station's canopy: a white roof with a red edge and lights underneath, held by two
pillars on the pavement side (+X). Origin at the roof's centre, 5.5 m above the ground."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("PumpWhite", (0.93, 0.93, 0.9))
common.material("Pump", (0.85, 0.1, 0.1))
p = Part()
p.box((0, 0, 0.05), (10, 12, 0.3), "PumpWhite")
p.box((0, 0, 0.05), (10.06, 12.06, 0.22), "Pump")
for y in (-3, 0, 3):
    p.box((0, y, -0.11), (6, 0.4, 0.02), "Lamp")
for y in (-4, 4):
    p.box((4.4, y, -2.75), (0.4, 0.4, 5.5), "PumpWhite")
    p.box((4.4, y, -5.35), (0.6, 0.6, 0.3), "Pump")
p.node("Canopy")
common.export("petrol_canopy")
