"""Road works on the pavement: a fence of striped boards on feet round a dug patch, with cones
and a warning lamp. Origin at its centre; 2.2 across (x), 1.0 high, 8 long (z), as the route's
RoadWorks box."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Warning", (0.95, 0.45, 0.05))
common.material("Hurdle", (0.95, 0.95, 0.92))
common.material("Earth", (0.4, 0.3, 0.2))
p = Part()
p.slot("Warning")
p.box((0, 0, -0.47), (1.8, 7.4, 0.06), "Earth")
# Boards along both long sides and across the ends, orange and white in turn.
for x in (-1.05, 1.05):
    for i in range(8):
        p.box((x, -3.5 + i, 0.15), (0.05, 0.98, 0.3), "Warning" if i % 2 == 0 else "Hurdle")
for y in (-3.95, 3.95):
    for i in range(2):
        p.box((-0.55 + 1.1 * i, y, 0.15), (1.08, 0.05, 0.3), "Warning" if i % 2 else "Hurdle")
for x in (-1.05, 1.05):
    for y in (-3.95, -2.0, 0.0, 2.0, 3.95):
        p.box((x, y, -0.15), (0.06, 0.06, 0.7), "Rubber")
        p.box((x, y, -0.48), (0.3, 0.12, 0.04), "Rubber")
for y in (-2.5, 1.5):
    p.cylinder((0.3, y, -0.25), 0.16, 0.45, "Warning", axis="z", segments=8, radius2=0.04)
p.box((1.05, 3.95, 0.42), (0.1, 0.1, 0.12), "Indicator")
p.node("RoadWorks")
common.export("road_works")
