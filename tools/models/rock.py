"""A falling rock of the mountain pass: a lumpy boulder 1 m across (origin at its centre), to be
scaled to each rock's sphere."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Rock", (0.5, 0.47, 0.44))
p = Part()
p.ico((0, 0, 0), 0.5, "Rock", scale=(1.0, 0.92, 0.85), subdivisions=1)
p.ico((0.12, -0.1, 0.1), 0.4, "Rock", scale=(1.0, 1.0, 0.9), subdivisions=1)
p.node("Rock")
common.export("rock")
