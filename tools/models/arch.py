"""The arches over the courses' checkpoints and finishes: two posts and a banner, each made at a
unit box (1 m each way) with its origin at the centre, to be scaled to the box it dresses; the
banner's `Banner` material takes the arch's material, its frame stays."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Banner", (0.1, 0.85, 0.35), emissive=True)
common.material("ArchPost", (0.92, 0.92, 0.9))
for name in ("PostLeft", "PostRight"):
    p = Part()
    p.slot("ArchPost")
    p.box((0, 0, 0), (1, 1, 1), "ArchPost", bevel=0.08)
    p.box((0, 0, -0.47), (1.2, 1.2, 0.06), "Rubber")
    p.node(name)
b = Part()
b.slot("Banner")
b.box((0, 0, 0), (1, 0.6, 0.8), "Banner")
b.box((0, 0, 0.45), (1, 1, 0.1), "ArchPost")
b.box((0, 0, -0.45), (1, 1, 0.1), "ArchPost")
b.node("Banner")
common.export("arch")
