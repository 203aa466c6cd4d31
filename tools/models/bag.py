"""A passenger's bag: a brown holdall with a handle and a strap buckle, carried while they wait.
Origin at its centre; 0.3 across (x), 0.4 high, 0.18 deep, as the figure's Bag box."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Leather", (0.45, 0.27, 0.14))
common.material("LeatherDark", (0.3, 0.17, 0.09))
p = Part()
p.slot("Leather")
p.box((0, 0, -0.04), (0.3, 0.18, 0.3), "Leather", bevel=0.03)
p.box((0, 0, 0.115), (0.3, 0.16, 0.02), "LeatherDark")
for x in (-0.09, 0.09):
    p.box((x, 0, 0.15), (0.025, 0.03, 0.08), "LeatherDark")
p.box((0, 0, 0.19), (0.2, 0.03, 0.025), "LeatherDark")
p.box((0, 0.092, 0.0), (0.06, 0.01, 0.05), "Chrome")
p.node("Bag")
common.export("bag")
