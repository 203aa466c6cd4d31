"""The cars of the streets and courses: a body shaped from a side profile with wheel arches, a
glass cabin, lamps and four fixed wheels. Origin at the car object, `lift` above the ground."""
import math

import common
from common import Part, arc


def car(width, lift, wheel_r, wheel_base, profile, cabin, paint):
    """`profile`: the body's outline above the ground as (y, z) points from the rear bottom,
    without the arches (they are cut here); `cabin`: the glass's outline (y, z), standing a
    little out of the body at the windscreen and the rear window."""
    ground = -lift
    wz = ground + wheel_r
    common.material("Paint", paint)
    half = width / 2
    axles = [-wheel_base / 2, wheel_base / 2]
    r = wheel_r + 0.06
    bottom = profile[0][1] + ground
    pts = [(profile[0][0], bottom)]
    x0 = math.asin(min(1.0, (wz - bottom) / r))
    for a in axles:
        pts += arc(a, wz, r, math.pi + x0, -x0, 6)
    pts += [(y, z + ground) for y, z in profile[1:]]
    p = Part()
    p.slot("Paint")
    p.prism_x(pts, -half, half, "Paint", bevel=0.06, bevel_above=ground + 0.5)
    glass = [(y, z + ground) for y, z in cabin]
    p.prism_x(glass, -half - 0.012, half + 0.012, "Glass")
    ylo, yhi = min(y for y, _ in pts), max(y for y, _ in pts)
    for side in (-1, 1):
        p.box((side * (half - 0.25), yhi + 0.005, ground + 0.6), (0.34, 0.02, 0.12), "Lamp")
        p.box((side * (half - 0.18), ylo - 0.005, ground + 0.64), (0.24, 0.02, 0.14), "TailLamp")
    for y in (yhi - 0.05, ylo + 0.05):
        p.box((0, y, ground + 0.42), (width - 0.04, 0.14, 0.16), "Rubber")
    p.node("Body")
    w = Part()
    for a in axles:
        for side in (-1, 1):
            c = (side * (half - 0.12), a, wz)
            w.cylinder(c, wheel_r, 0.22, "Tyre", segments=10)
            w.cylinder(c, wheel_r * 0.55, 0.23, "Hub", segments=6)
    w.node("Wheels")
