"""A slalom pylon: an orange cone with white bands on a black base. Origin at its centre; 0.6 m
across, 1.1 m high."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Cone", (0.98, 0.45, 0.05))
common.material("Hurdle", (0.95, 0.95, 0.92))
p = Part()
p.slot("Cone")
p.box((0, 0, -0.52), (0.6, 0.6, 0.06), "Rubber")
p.cylinder((0, 0, -0.3), 0.26, 0.38, "Cone", axis="z", segments=10, radius2=0.19)
p.cylinder((0, 0, -0.03), 0.19, 0.16, "Hurdle", axis="z", segments=10, radius2=0.15)
p.cylinder((0, 0, 0.2), 0.15, 0.3, "Cone", axis="z", segments=10, radius2=0.09)
p.cylinder((0, 0, 0.4), 0.09, 0.1, "Hurdle", axis="z", segments=10, radius2=0.07)
p.cylinder((0, 0, 0.5), 0.07, 0.1, "Cone", axis="z", segments=10, radius2=0.04)
p.node("Pylon")
common.export("hurdle_pylon")
