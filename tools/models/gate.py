"""A terminal barrier gate: a post and a red-and-white arm that lifts about its pivot. Origin at
the pivot (the gate object, 1.0 m above the ground); the arm runs 4.5 m along -X."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("GateArm", (0.9, 0.15, 0.15))
common.material("GateWhite", (0.95, 0.95, 0.95))
common.material("Kerb", (0.8, 0.8, 0.78))
post = Part()
post.box((0, 0, -0.5), (0.4, 0.4, 1.2), "Kerb", bevel=0.03)
post.box((0, 0, -1.07), (0.5, 0.5, 0.06), "Rubber")
post.box((0, -0.21, -0.2), (0.2, 0.02, 0.1), "Indicator")
post.node("Post")
arm = Part()
for i in range(9):
    arm.box((-0.25 - 0.5 * i, 0, 0), (0.5, 0.16, 0.18), "GateArm" if i % 2 == 0 else "GateWhite")
arm.box((0.3, 0, 0), (0.3, 0.24, 0.28), "Rubber")  # the counterweight
arm.node("Arm")
common.export("gate")
