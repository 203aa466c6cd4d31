"""Town houses in a few facade styles, made at a reference box the builders scale to each
house: 12 m deep (x, the facades on +-X face the streets), 12 m along the street (y), `height`
high. Nodes: "Walls", origin at the walls' centre (the house object), and "Roof", origin at the
roof slab's centre (the house's Roof child: 0.6 m thick, 0.1 m over the walls each side)."""
import common
from common import Part

DEPTH = ALONG = 12.0
ROOF_T, OVERHANG = 0.6, 0.1

STYLES = {
    # wall colour, trim colour, window width, windows per floor, shop front
    "brick": ((0.66, 0.3, 0.22), (0.9, 0.86, 0.78), 1.3, 4, False),
    "plaster": ((0.93, 0.88, 0.8), (0.55, 0.62, 0.68), 1.5, 3, True),
    "office": ((0.6, 0.6, 0.62), (0.45, 0.46, 0.5), 11.0, 1, False),
}


def make(style, height, floors):
    wall, trim, win_w, per_floor, shop = STYLES[style]
    common.material("Wall", wall)
    common.material("WallTrim", trim)
    common.material("Door", (0.3, 0.2, 0.14))
    common.material("Roof", (0.35, 0.3, 0.3))
    common.material("Awning", (0.75, 0.2, 0.18))
    h2 = height / 2
    storey = height / floors
    w = Part()
    w.slot("Wall")
    w.box((0, 0, 0), (DEPTH, ALONG, height), "Wall")
    w.box((0, 0, -h2 + 0.3), (DEPTH + 0.06, ALONG + 0.06, 0.6), "WallTrim")  # the plinth
    for side in (-1, 1):
        x = side * DEPTH / 2
        # Window columns over the upper floors, crossed by a band at each floor.
        step = ALONG / per_floor
        for i in range(per_floor):
            y = -ALONG / 2 + step * (i + 0.5)
            z0, z1 = -h2 + storey + 0.6, h2 - 0.5
            w.box((x + side * 0.02, y, (z0 + z1) / 2), (0.06, win_w, z1 - z0), "Glass")
        for f in range(1, floors):
            z = -h2 + storey * f
            w.box((x + side * 0.05, 0, z + 0.25), (0.08, ALONG + 0.02, 0.5 if per_floor > 1 else 0.7), "WallTrim")
        if per_floor > 1:
            # The wall between the columns stands out over the glass.
            for i in range(per_floor + 1):
                y = -ALONG / 2 + step * i
                width = step - win_w if 0 < i < per_floor else (step - win_w) / 2
                y += width / 2 if i == 0 else -width / 2 if i == per_floor else 0
                z0 = -h2 + storey
                w.box((x + side * 0.04, y, (z0 + h2) / 2), (0.06, width, h2 - z0), "Wall")
        # Ground floor: a door in the middle, shop windows or plain ones either side.
        gz = -h2 + storey / 2
        w.box((x + side * 0.03, 0, -h2 + 1.2), (0.06, 1.4, 2.4), "Door")
        w.box((x + side * 0.05, 0, -h2 + 2.55), (0.1, 1.8, 0.3), "WallTrim")
        for y in (-ALONG / 4 - 0.4, ALONG / 4 + 0.4):
            w.box((x + side * 0.02, y, gz + 0.2), (0.06, 3.6 if shop else 2.0, storey - 1.4), "Glass")
            if shop:
                w.box((x + side * 0.5, y, -h2 + storey - 0.3), (1.0, 3.8, 0.12), "Awning", rot=(0, side * -15, 0))
    # A cornice under the roof.
    w.box((0, 0, h2 - 0.2), (DEPTH + 0.16, ALONG + 0.16, 0.4), "WallTrim")
    w.node("Walls")
    r = Part()
    rz = h2 + ROOF_T / 2
    r.box((0, 0, rz), (DEPTH + 2 * OVERHANG, ALONG + 2 * OVERHANG, ROOF_T), "Roof")
    r.box((2.0, -2.5, rz + 0.6), (1.6, 1.2, 0.6), "WallTrim")  # a plant room
    r.node("Roof", (0, 0, rz))
