"""A hurdle of a gate row: a red-and-white striped board on two feet. Origin at its centre;
1.4 m across (x), 1.0 m high, 0.3 m along the course."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("HurdleRed", (0.9, 0.15, 0.12))
common.material("Hurdle", (0.95, 0.95, 0.92))
p = Part()
p.slot("Hurdle")
for i in range(4):
    p.box((-0.525 + 0.35 * i, 0, 0.25), (0.35, 0.08, 0.5), "HurdleRed" if i % 2 == 0 else "Hurdle")
for x in (-0.62, 0.62):
    p.box((x, 0, -0.05), (0.1, 0.1, 0.9), "Hurdle")
    p.box((x, 0, -0.47), (0.16, 0.3, 0.06), "Rubber")
p.box((0, 0, 0.3), (0.3, 0.09, 0.08), "Lamp")
p.node("Hurdle")
common.export("hurdle_barrier")
