"""A street lamp: a 6 m post on a base with an arm over the road (-X) and a glowing lamp.
Origin at the foot of the post."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Post", (0.22, 0.24, 0.26))
p = Part()
p.cylinder((0, 0, 0.3), 0.14, 0.6, "Post", axis="z", segments=8)
p.cylinder((0, 0, 3.0), 0.07, 6.0, "Post", axis="z", segments=8, radius2=0.05)
p.box((-0.75, 0, 5.9), (1.5, 0.08, 0.08), "Post")
p.box((-1.45, 0, 5.84), (0.6, 0.28, 0.14), "Post", bevel=0.03)
p.box((-1.45, 0, 5.76), (0.5, 0.22, 0.03), "Lamp")
p.node("LampPost")
common.export("lamp_post")
