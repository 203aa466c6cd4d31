"""The bus every bus script builds: a body shaped from its side profile with wheel arches, glass,
lamps, bumpers and mirrors; four wheel nodes and the passenger door node; paint parts as nodes of
their own for the buses the courses repaint.

The bus's frame is the scene's: origin on the centre of the width, on the passenger door's line,
FLOOR above the ground; the front 1.3 m ahead of the door; wheels of radius 0.5 with their
centres 0.5 m below the origin, the front axle 1.2 m behind it, the track the width less 0.35.
"""
import math
from dataclasses import dataclass, field

import common
from common import Part, arc, clip

FLOOR = 1.0          # the origin above the ground
FRONT = 1.3          # the front, ahead of the door
FRONT_AXLE = -1.2
WHEEL_R, TYRE_W = 0.5, 0.32
WHEEL_Z = WHEEL_R - FLOOR  # wheel centres in the bus's frame
BOTTOM = -0.7        # the body's lowest edge: 0.3 m above the ground
ARCH_R = 0.62
DOOR_HALF = 0.55     # the door leaf's half length along the bus
DOOR_LOW, DOOR_HIGH = -0.7, 1.3  # its foot and its top


@dataclass
class BusLook:
    name: str
    length: float
    width: float
    height: float
    wheel_base: float
    paint: tuple
    trim: tuple
    front: str = "flat"        # flat, raked or bonnet
    roof_round: float = 0.12   # chamfer of the roof's edges
    window_low: float = 0.75   # side glass from this height (bus frame)
    window_top_gap: float = 0.2  # glass stops this far under the roof
    panes: float = 1.5         # about this long each
    surround: bool = False     # a black band round the glass (continuous glazing)
    band: tuple = None         # a trim band (z0, z1) along the sides
    roof_trim: bool = False    # the roof in the trim colour
    middle_door: float = None  # y of a second (fixed) door on the right
    luggage: bool = False      # luggage bay doors between the axles
    roof_pods: list = field(default_factory=list)  # (y centre, length) boxes on the roof
    roof_drop: float = 0.0     # the roof this far under the collider's top (for what stands on it)
    repainted: bool = False    # the arch trims and the middle door's frame are paint parts of their own
    paint_name: str = "Paint"
    trim_name: str = "PaintTrim"


def split(a, b, about, gap):
    """[a, b] cut into pieces about `about` long with `gap` between them."""
    n = max(1, round((b - a) / about))
    return [(a + (b - a) * i / n + gap / 2, a + (b - a) * (i + 1) / n - gap / 2) for i in range(n)]


class Bus:
    def __init__(self, look: BusLook):
        self.look = look
        self.w = look.width
        self.half = look.width / 2
        self.top = look.height - FLOOR  # the collider's top
        # Roof pods stand on a lower roof, so nothing rises out of the collider.
        self.roof = self.top - max(look.roof_drop, 0.22 if look.roof_pods else 0)
        self.rear = FRONT - look.length
        self.yf = FRONT - 0.1   # the body's front face, behind the bumper
        self.yr = self.rear + 0.1
        self.axles = [FRONT_AXLE - look.wheel_base, FRONT_AXLE]
        common.material(look.paint_name, look.paint)
        common.material(look.trim_name, look.trim)

    # ---- the side profile -----------------------------------------------------------------

    def front_line(self):
        """The front's outline from the bottom up, as (y, z)."""
        yf, top = self.yf, self.roof
        kind = self.look.front
        if kind == "raked":
            return [(yf, BOTTOM), (yf, 0.55), (yf - 0.35, top)]
        if kind == "bonnet":
            return [(yf, BOTTOM), (yf, -0.05), (yf - 0.1, 0.15), (yf - 0.3, 0.3), (yf - 0.55, top)]
        return [(yf, BOTTOM), (yf, top)]

    def profile(self):
        pts = [(self.yr, BOTTOM)]
        x0 = math.asin((WHEEL_Z - BOTTOM) / ARCH_R)  # where an arch meets the bottom edge
        for a in self.axles:
            pts += arc(a, WHEEL_Z, ARCH_R, math.pi + x0, -x0, 8)
        pts += self.front_line()
        pts += [(self.yr, self.roof)]
        return pts

    def front_at(self, z):
        """The front face's y at height z."""
        line = self.front_line()
        for (y0, z0), (y1, z1) in zip(line, line[1:]):
            if z0 <= z <= z1:
                return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
        return line[-1][0]

    def spans(self, y0, y1, side):
        """[y0, y1] less the doors on the right-hand side."""
        cuts = []
        if side > 0:
            cuts.append((-0.62, 0.62))
            if self.look.middle_door is not None:
                cuts.append((self.look.middle_door - 0.62, self.look.middle_door + 0.62))
        out = [(y0, y1)]
        for c0, c1 in cuts:
            nxt = []
            for a, b in out:
                if c1 <= a or c0 >= b:
                    nxt.append((a, b))
                    continue
                if c0 > a:
                    nxt.append((a, c0))
                if c1 < b:
                    nxt.append((c1, b))
            out = nxt
        return [(a, b) for a, b in out if b - a > 0.05]

    def side_panel(self, part, mat, y0, y1, z0, z1, proud=0.012, sides=(-1, 1)):
        """A panel on the body's sides covering the profile between heights z0 and z1, cut to
        [y0, y1] and round the doors."""
        for side in sides:
            for a, b in self.spans(y0, y1, side):
                # One piece per stretch between axle centres, so each cut stays in one piece.
                cuts = sorted({a, b, *[x for x in self.axles if a < x < b]})
                for c0, c1 in zip(cuts, cuts[1:]):
                    poly = clip(clip(self.profile(), c0, c1, 0), z0, z1, 1)
                    if len(poly) < 3:
                        continue
                    x = side * self.half
                    part.prism_x(poly, x - side * 0.01, x + side * proud, mat)

    # ---- the body -------------------------------------------------------------------------

    def body(self):
        lk = self.look
        p = Part()
        p.slot(lk.paint_name)
        p.prism_x(self.profile(), -self.half, self.half, lk.paint_name, bevel=lk.roof_round,
                  bevel_above=self.roof - 0.6)
        if lk.roof_trim:
            p.box((0, (self.yf + self.yr) / 2 - 0.3, self.roof - 0.01),
                  (self.w - 2 * lk.roof_round - 0.1, self.yf - self.yr - 1.2, 0.04), lk.trim_name)
        if lk.band:
            self.side_panel(p, lk.trim_name, self.yr - 0.01, self.yf + 0.01, *lk.band)
        self.glass(p)
        self.doors(p)
        self.lamps(p)
        self.bumpers(p)
        if not lk.repainted:
            self.arch_trims(p, "Rubber")
        self.wheel_wells(p)
        self.mirrors(p)
        for y, length in lk.roof_pods:
            p.box((0, y, self.roof + 0.11), (self.w - 0.7, length, 0.22), lk.trim_name if lk.roof_trim else lk.paint_name,
                  bevel=0.06)
        if lk.luggage:
            for side in (-1, 1):
                for y0, y1 in split(self.axles[0] + ARCH_R + 0.25, self.axles[1] - ARCH_R - 0.25, 1.5, 0.08):
                    p.box((side * (self.half + 0.006), (y0 + y1) / 2, -0.3), (0.02, y1 - y0, 0.7), lk.trim_name)
                    p.box((side * (self.half + 0.015), (y0 + y1) / 2, -0.55), (0.02, 0.3, 0.05), "Chrome")
        return p.node("Body")

    def glass(self, p):
        lk = self.look
        z0, z1 = lk.window_low, self.roof - lk.roof_round - lk.window_top_gap
        front_glass = min(self.front_at(z1), self.front_at(z0)) - 0.18
        rear_glass = self.yr + 0.35
        for side in (-1, 1):
            x = side * self.half
            if lk.surround:
                for a, b in self.spans(rear_glass - 0.1, front_glass + 0.1, side):
                    p.box((x + side * 0.008, (a + b) / 2, (z0 + z1) / 2), (0.02, b - a, z1 - z0 + 0.16), "Rubber")
            for a, b in self.spans(rear_glass, front_glass, side):
                for y0, y1 in split(a, b, lk.panes, 0.03 if lk.surround else 0.14):
                    p.box((x + side * 0.016, (y0 + y1) / 2, (z0 + z1) / 2), (0.02, y1 - y0, z1 - z0), "Glass")
        # Windscreen up the front's last slope (from 0.85 m over the ground at the lowest), with
        # the destination display over it.
        low = max(self.front_line()[-2][1], -0.15) + 0.05
        glass_top = self.roof - lk.roof_round - 0.32
        sign_top = self.roof - lk.roof_round - 0.06
        self.front_slab(p, (self.front_at(low), low), (self.front_at(glass_top), glass_top), self.w - 0.28, "Glass")
        sign_low = glass_top + 0.05
        self.front_slab(p, (self.front_at(sign_low), sign_low), (self.front_at(sign_top), sign_top), self.w * 0.62,
                        "Sign")
        # Rear window.
        p.box((0, self.yr - 0.008, z1 - 0.45), (self.w - 0.5, 0.02, 0.75), "Glass")

    def front_slab(self, p, a, b, width, mat, thick=0.03):
        """A thin panel across the front from point a to point b of the (y, z) plane."""
        (ya, za), (yb, zb) = a, b
        length = math.hypot(yb - ya, zb - za)
        tilt = math.degrees(math.atan2(ya - yb, zb - za))  # leaning back
        centre = ((ya + yb) / 2 + thick * 0.3 * math.cos(math.radians(tilt)), (za + zb) / 2)
        p.box((0, centre[0], centre[1] + thick * 0.3 * math.sin(math.radians(tilt))), (width, thick, length), mat,
              rot=(tilt, 0, 0))

    def doors(self, p):
        x = self.half
        # The doorway behind the sliding leaf.
        p.box((x + 0.002, 0, (DOOR_LOW + DOOR_HIGH) / 2), (0.02, 2 * DOOR_HALF + 0.08, DOOR_HIGH - DOOR_LOW + 0.04),
              "Interior")
        if self.look.middle_door is not None and not self.look.repainted:
            self.middle_door_leaves(p, "Rubber")

    def middle_door_leaves(self, p, frame):
        """The fixed second door on the right: its frame in `frame` and two glass leaves."""
        x, y = self.half, self.look.middle_door
        p.box((x + 0.002, y, (DOOR_LOW + DOOR_HIGH) / 2), (0.02, 1.16, 2.04), frame)
        for dy in (-0.28, 0.28):
            p.box((x + 0.014, y + dy, 0.35), (0.02, 0.46, 1.8), "Glass")

    def lamps(self, p):
        yf = self.front_at(-0.3)
        for side in (-1, 1):
            p.box((side * (self.half - 0.36), yf + 0.012, -0.28), (0.42, 0.03, 0.2), "Lamp", bevel=0.02)
            p.box((side * (self.half - 0.1), yf + 0.012, -0.28), (0.12, 0.03, 0.2), "Indicator")
            p.box((side * (self.half - 0.16), self.yr - 0.012, -0.15), (0.2, 0.03, 0.5), "TailLamp")
            p.box((side * (self.half - 0.16), self.yr - 0.012, 0.17), (0.2, 0.03, 0.12), "Indicator")
            # Side marker behind the front wheel.
            p.box((side * (self.half + 0.006), self.axles[1] - 0.9, -0.45), (0.02, 0.14, 0.06), "Indicator")
        p.box((0, self.yr - 0.012, self.roof - 0.18), (0.5, 0.03, 0.08), "TailLamp")

    def bumpers(self, p):
        for y in (FRONT - 0.07, self.rear + 0.07):
            p.box((0, y, -0.56), (self.w - 0.02, 0.14, 0.3), "Rubber", bevel=0.03)

    def arch_trims(self, p, mat):
        z0 = WHEEL_Z
        x0 = math.asin((WHEEL_Z - BOTTOM) / ARCH_R)
        for a in self.axles:
            outer = arc(a, z0, ARCH_R + 0.09, math.pi + x0 * 0.7, -x0 * 0.7, 8)
            inner = arc(a, z0, ARCH_R - 0.005, -x0, math.pi + x0, 8)
            ring = outer + inner
            for side in (-1, 1):
                x = side * self.half
                p.prism_x(ring, x - side * 0.01, x + side * 0.022, mat)

    def wheel_wells(self, p):
        """Dark linings under the arches, so the wheels sit in shadow rather than in paint."""
        x0 = math.asin((WHEEL_Z - BOTTOM) / ARCH_R)
        for a in self.axles:
            lining = arc(a, WHEEL_Z, ARCH_R - 0.004, math.pi + x0, -x0, 8) + \
                arc(a, WHEEL_Z, ARCH_R - 0.03, -x0, math.pi + x0, 8)
            p.prism_x(lining, -self.half + 0.005, self.half - 0.005, "Interior")

    def mirrors(self, p):
        y = self.front_at(0.9) - 0.08
        for side in (-1, 1):
            p.box((side * (self.half + 0.045), y, 1.05), (0.09, 0.04, 0.04), "Rubber")
            p.box((side * (self.half + 0.085), y - 0.02, 0.82), (0.05, 0.1, 0.36), "Rubber", bevel=0.015)

    # ---- moving parts -----------------------------------------------------------------------

    def wheels(self):
        track = self.w - 0.35
        names = {("F", -1): "WheelFL", ("F", 1): "WheelFR", ("R", -1): "WheelRL", ("R", 1): "WheelRR"}
        for axle, y in (("F", self.axles[1]), ("R", self.axles[0])):
            for side in (-1, 1):
                c = (side * track / 2, y, WHEEL_Z)
                p = Part()
                p.cylinder(c, WHEEL_R, TYRE_W, "Tyre", segments=16)
                p.cylinder(c, 0.3, TYRE_W + 0.012, "Hub", segments=8)
                p.cylinder(c, 0.1, TYRE_W + 0.04, "Chrome", segments=6)
                p.node(names[(axle, side)], c)

    def door(self):
        x = self.half + 0.02
        zc = (DOOR_LOW + DOOR_HIGH) / 2
        p = Part()
        p.box((x, 0, zc), (0.05, 2 * DOOR_HALF, DOOR_HIGH - DOOR_LOW), "Rubber")
        for dy in (-0.27, 0.27):
            p.box((x + 0.012, dy, zc + 0.05), (0.04, 0.46, 1.75), "Glass")
        p.box((x + 0.03, 0, zc), (0.02, 0.04, 1.2), "Chrome")
        p.node("Door", (x, 0, 0))

    def build(self):
        self.body()
        self.wheels()
        self.door()
