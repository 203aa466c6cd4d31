"""A park bench: wooden slats on two iron frames. Origin on the ground at its middle; one sits
facing -X."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Wood", (0.55, 0.36, 0.2))
common.material("Post", (0.22, 0.24, 0.26))
p = Part()
for x in (-0.18, -0.04, 0.1):
    p.box((x, 0, 0.45), (0.12, 1.8, 0.04), "Wood")
for z in (0.62, 0.78):
    p.box((0.22, 0, z), (0.04, 1.8, 0.12), "Wood")
for y in (-0.75, 0.75):
    p.box((-0.2, y, 0.22), (0.05, 0.06, 0.44), "Post")
    p.box((0.18, y, 0.45), (0.05, 0.06, 0.9), "Post")
    p.box((0, y, 0.42), (0.42, 0.06, 0.04), "Post")
p.node("Bench")
common.export("bench")
