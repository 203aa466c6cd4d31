"""The garage's turntable: a dark disc 16 m across that turns under the bus on show, in a ring
of lights on the showroom floor. Origin at the disc's centre, its top at the floor (z 0)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Turntable", (0.16, 0.17, 0.2))
common.material("TurntableLine", (0.7, 0.72, 0.75))
t = Part()
t.slot("Turntable")
t.cylinder((0, 0, -0.05), 8.0, 0.1, "Turntable", axis="z", segments=32)
for y in (-5, 5):
    t.box((0, y, 0.002), (0.3, 4, 0.01), "TurntableLine")
t.node("Turntable")
r = Part()
r.cylinder((0, 0, -0.06), 8.4, 0.1, "Lamp", axis="z", segments=32)
r.cylinder((0, 0, -0.07), 8.9, 0.1, "TurntableLine", axis="z", segments=32)
r.node("Ring")
common.export("turntable")
