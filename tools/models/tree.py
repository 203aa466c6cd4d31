"""A street tree: a trunk 3 m high (reaching on into the crown) and a leafy crown, as two nodes so a crown of any size can
sit on the trunk (the crown is made 3 m across; scale it by crown / 3). Origin on the ground."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Trunk", (0.4, 0.28, 0.18))
common.material("Leaves", (0.2, 0.5, 0.22))
common.material("LeavesLight", (0.3, 0.6, 0.25))

t = Part()
# The trunk reaches on into the smallest crown, so no crown floats over it.
t.cylinder((0, 0, 1.95), 0.2, 3.9, "Trunk", axis="z", segments=7, radius2=0.1)
t.box((0.3, 0, 3.5), (0.6, 0.1, 0.1), "Trunk", rot=(0, -40, 0))
t.node("Trunk")
crown = 3.0
cz = 3.0 + 0.7 * crown
c = Part()
c.ico((0, 0, cz), crown / 2, "Leaves", scale=(1, 1, 1.1), subdivisions=2)
c.ico((0.55, -0.35, cz + 0.55), crown / 3.2, "LeavesLight")
c.ico((-0.6, 0.4, cz + 0.3), crown / 3.5, "LeavesLight")
c.ico((0.1, 0.6, cz - 0.5), crown / 3.6, "Leaves")
c.node("Crown", (0, 0, cz))
common.export("tree")
