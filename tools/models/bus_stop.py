"""A bus stop: a shelter with a green roof, a glass back on two posts, open ends, a bench inside, and the
stop's sign on its pole by the kerb. Origin on the ground at the stop; the road toward -X."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Shelter", (0.2, 0.45, 0.3))
common.material("SignBlue", (0.1, 0.3, 0.8), emissive=True)
common.material("SignWhite", (0.95, 0.95, 0.95), emissive=True)
common.material("Wood", (0.55, 0.36, 0.2))

p = Part()
p.box((0, 0, 2.6), (2.2, 4.5, 0.12), "Shelter", bevel=0.03)
p.box((-1.08, 0, 2.5), (0.06, 4.5, 0.12), "Shelter")  # the fascia over the kerb side
p.box((1.0, 0, 1.35), (0.06, 4.4, 2.2), "Glass")
p.box((1.0, 0, 0.12), (0.1, 4.4, 0.24), "Chrome")
# Open ends: the stop camera sees the passengers wait and board through them.
for y in (-2.2, 2.2):
    p.box((1.0, y, 1.3), (0.1, 0.1, 2.6), "Chrome")
# The bench against the back.
p.box((0.7, 0, 0.45), (0.4, 3.0, 0.06), "Wood")
for y in (-1.3, 1.3):
    p.box((0.75, y, 0.22), (0.3, 0.06, 0.44), "Chrome")
# The sign: pole, plate with a bus on both faces, a timetable under it.
p.cylinder((-1.6, 3.2, 1.6), 0.05, 3.2, "Chrome", axis="z", segments=8)
p.box((-1.6, 3.2, 3.0), (0.06, 0.6, 0.6), "SignBlue")
for x in (-1.64, -1.56):
    p.box((x, 3.2, 3.02), (0.02, 0.36, 0.2), "SignWhite")
    p.box((x, 3.2, 2.87), (0.02, 0.3, 0.05), "SignWhite")
p.box((-1.6, 3.2, 1.7), (0.08, 0.4, 0.5), "Shelter")
p.box((-1.65, 3.2, 1.72), (0.02, 0.32, 0.4), "SignWhite")
p.node("BusStop")
common.export("bus_stop")
