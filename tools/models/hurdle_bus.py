"""The hurdle course's bus: a white coach whose paint parts the course repaints (lower body,
rear door, arch trims, the two stripes, the front mask), each a node of its own with the
part's paint in slot 0 and chrome in slot 1. The file carries the first paint."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from bus import BOTTOM, Bus, BusLook, Part

common.reset()
bus = Bus(BusLook("HurdleBus", length=12.0, width=2.55, height=3.1, wheel_base=6.0, paint=(0.94, 0.94, 0.92),
                  trim=(0.7, 0.72, 0.75), front="raked", surround=True, middle_door=-5.6, window_low=0.85,
                  roof_round=0.18, panes=1.6, repainted=True, paint_name="BusBase", trim_name="BusTrim"))
bus.build()
red = {"BusBody": (0.8, 0.12, 0.1), "BusD": (0.6, 0.08, 0.06), "BusUPTires": (0.25, 0.05, 0.05),
       "D02": (0.98, 0.8, 0.15), "pintudepan": (0.7, 0.1, 0.08)}
paint = {k: "Paint%s1" % k for k in red}
for k, c in red.items():
    common.material(paint[k], c)

p = Part()
p.slot(paint["BusBody"])
bus.side_panel(p, paint["BusBody"], bus.yr - 0.01, bus.yf + 0.01, BOTTOM, -0.15)
p.box((0, bus.yr - 0.006, -0.42), (bus.w - 0.04, 0.02, 0.56), paint["BusBody"])
bus.side_panel(p, "Chrome", bus.yr - 0.01, bus.yf + 0.01, -0.15, -0.1, proud=0.016)
p.node("BusBody")

p = Part()
p.slot(paint["BusD"])
p.slot("Chrome")
bus.middle_door_leaves(p, paint["BusD"])
p.box((bus.half + 0.03, bus.look.middle_door, 0.3), (0.02, 0.04, 1.0), "Chrome")
p.node("BusD")

p = Part()
bus.arch_trims(p, paint["BusUPTires"])
p.node("BusUPTires")

for name, side in (("D02", -1), ("D022", 1)):
    p = Part()
    bus.side_panel(p, paint["D02"], bus.yr + 0.2, bus.yf - 0.1, 0.5, 0.68, sides=(side,))
    p.node(name)

p = Part()
p.box((0, bus.yf + 0.006, 0.0), (bus.w - 0.12, 0.02, 0.86), paint["pintudepan"])
p.box((0, bus.yf + 0.02, 0.12), (1.1, 0.02, 0.08), "Chrome")
p.box((0, bus.yf + 0.02, -0.02), (1.1, 0.02, 0.08), "Chrome")
p.node("pintudepan")

common.export("hurdle_bus")
