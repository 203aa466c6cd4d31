"""A kerb bollard: a yellow post with reflective bands and a domed cap. Origin at its centre;
0.35 across, 1.0 high, as the route's Bollard cylinders."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Bollard", (0.9, 0.85, 0.2))
common.material("Reflector", (0.95, 0.95, 0.95), emissive=True)
p = Part()
p.slot("Bollard")
p.cylinder((0, 0, -0.06), 0.175, 0.88, "Bollard", axis="z", segments=10)
p.cylinder((0, 0, 0.44), 0.16, 0.12, "Bollard", axis="z", segments=10, radius2=0.06)
for z in (0.2, 0.3):
    p.cylinder((0, 0, z), 0.18, 0.05, "Reflector", axis="z", segments=10)
p.node("Bollard")
common.export("bollard")
