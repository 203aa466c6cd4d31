"""A roller of the coin course: a round boulder with flat facets. Origin at its centre; radius
1.4 m."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Roller", (0.45, 0.32, 0.22))
p = Part()
p.ico((0, 0, 0), 1.4, "Roller", subdivisions=2)
p.node("Roller")
common.export("roller")
