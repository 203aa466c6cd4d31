"""The coin course's stunt bus: a grey shell with roof wings, whose paint parts the course
repaints (side band, door frame, arch trims, the two skirts, the front mask: slot 0 the body
paint, slot 1 the trim; the wings in the wing paint). The file carries the first paint."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from bus import BOTTOM, DOOR_HIGH, DOOR_LOW, Bus, BusLook, Part

common.reset()
bus = Bus(BusLook("StuntBus", length=11.0, width=2.55, height=3.1, wheel_base=5.6, paint=(0.85, 0.85, 0.82),
                  trim=(0.3, 0.3, 0.32), window_low=0.9, roof_round=0.22, panes=1.4, roof_drop=0.32,
                  repainted=True, paint_name="BusShell", trim_name="BusShellTrim"))
bus.build()
body, trim, wing = "SunriseBody", "SunriseTrim", "SunriseWing"
common.material(body, (0.92, 0.45, 0.1))
common.material(trim, (0.98, 0.85, 0.2))
common.material(wing, (0.95, 0.2, 0.15))

p = Part()
p.slot(body)
bus.side_panel(p, body, bus.yr - 0.01, bus.yf + 0.01, 0.25, 0.7)
bus.side_panel(p, trim, bus.yr - 0.01, bus.yf + 0.01, 0.18, 0.25, proud=0.016)
p.node("BusBody")

p = Part()
x = bus.half + 0.006
for y in (-0.66, 0.66):
    p.box((x, y, (DOOR_LOW + DOOR_HIGH) / 2 + 0.04), (0.02, 0.1, DOOR_HIGH - DOOR_LOW + 0.08), body)
p.box((x, 0, DOOR_HIGH + 0.08), (0.02, 1.42, 0.1), body)
p.node("BusD")

p = Part()
bus.arch_trims(p, body)
p.node("BusUPTires")

for name, side in (("D02", -1), ("D022", 1)):
    p = Part()
    p.slot(body)
    bus.side_panel(p, body, bus.yr - 0.01, bus.yf + 0.01, BOTTOM, -0.22, sides=(side,))
    bus.side_panel(p, trim, bus.yr - 0.01, bus.yf + 0.01, -0.22, -0.16, proud=0.016, sides=(side,))
    p.node(name)

p = Part()
p.slot(body)
p.box((0, bus.yf + 0.006, 0.0), (bus.w - 0.12, 0.02, 0.86), body)
p.box((0, bus.yf + 0.02, 0.05), (1.2, 0.02, 0.1), trim)
p.node("pintudepan")

# The wings: a fin on each roof edge at the rear carrying half of a raised aerofoil.
roof, top = bus.roof, bus.top
for name, side in (("LW", -1), ("RW", 1)):
    p = Part()
    y0 = bus.yr + 0.5
    fin = [(y0, roof - 0.05), (y0 + 2.6, roof - 0.05), (y0 + 1.3, top - 0.12), (y0 + 0.2, top - 0.12)]
    xf = side * (bus.half - 0.35)
    p.prism_x(fin, xf - 0.05, xf + 0.05, wing)
    p.box((side * (bus.half - 0.2) / 2 - side * 0.1, y0 + 0.75, top - 0.1), (bus.half - 0.2, 1.3, 0.06), wing,
          rot=(-6, 0, 0))
    p.node(name)

common.export("stunt_bus")
