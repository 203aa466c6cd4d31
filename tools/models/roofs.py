"""The roofs of the town's houses, one node per style, all at the file's origin: the house's Roof
child, 0.3 m over the walls' top. Each is made over a 12.2 x 12.2 footprint (x across the street,
y along it here) for the builder to scale to the house (its height is kept): the walls themselves
are the house's box, their fronts drawn by the renderer.

  Hipped   a tiled hip roof, ridge along the street, 3 m high, eaves 0.3 m out, a chimney
  Flat     a flat roof behind a stone parapet, a stair hut
  Plant    an office roof: a taller parapet, a plant room, vents and a mast
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

FOOT = 12.2          # the footprint the builder scales
BASE = -0.3          # the walls' top, under the origin

common.reset()
common.material("Tiles", (0.46, 0.2, 0.15))
common.material("Eaves", (0.9, 0.88, 0.82))
common.material("Chimney", (0.42, 0.21, 0.15))
common.material("Deck", (0.3, 0.3, 0.32))
common.material("Coping", (0.84, 0.81, 0.75))
common.material("Concrete", (0.56, 0.57, 0.59))
common.material("Plant", (0.72, 0.73, 0.75))
common.material("Vent", (0.4, 0.42, 0.45))


def hip(part, half, ridge_half, height, mat):
    """A hip roof on the square of half side `half` at z 0, its ridge along y at `height`."""
    bm = part.bm
    c = [bm.verts.new(v) for v in ((-half, -half, 0), (half, -half, 0), (half, half, 0), (-half, half, 0))]
    r0 = bm.verts.new((0, -ridge_half, height))
    r1 = bm.verts.new((0, ridge_half, height))
    faces = [bm.faces.new((c[3], c[2], c[1], c[0])),  # the soffit
             bm.faces.new((c[1], c[2], r1, r0)), bm.faces.new((c[3], c[0], r0, r1)),
             bm.faces.new((c[0], c[1], r0)), bm.faces.new((c[2], c[3], r1))]
    part._tag(faces, mat)


def parapet(part, height, thick, mat):
    """Four walls round the footprint's edge from BASE up to `height`, meeting without overlap."""
    h = height - BASE
    z = BASE + h / 2
    for s in (-1, 1):
        part.box((s * (FOOT - thick) / 2, 0, z), (thick, FOOT, h), mat)
        part.box((0, s * (FOOT - thick) / 2, z), (FOOT - 2 * thick, thick, h), mat)


r = Part()
r.slot("Tiles")
r.box((0, 0, BASE / 2), (FOOT, FOOT, -BASE), "Eaves")
hip(r, FOOT / 2 + 0.3, 3.0, 3.0, "Tiles")
r.box((1.2, 3.4, 2.0), (0.7, 1.0, 2.4), "Chimney")
r.node("Hipped")

f = Part()
f.slot("Deck")
f.box((0, 0, (BASE + 0.05) / 2), (FOOT - 0.5, FOOT - 0.5, 0.05 - BASE), "Deck")
parapet(f, 0.55, 0.3, "Coping")
f.box((-2.6, 2.8, 1.05), (2.2, 2.6, 2.0), "Coping")
f.node("Flat")

o = Part()
o.slot("Deck")
o.box((0, 0, (BASE + 0.05) / 2), (FOOT - 0.5, FOOT - 0.5, 0.05 - BASE), "Deck")
parapet(o, 0.9, 0.35, "Concrete")
o.box((1.0, -1.5, 1.35), (4.0, 5.0, 2.6), "Plant")
for y in (2.6, 4.0):
    o.box((-3.0, y, 0.45), (1.2, 0.8, 0.8), "Vent")
o.cylinder((1.0, -2.5, 4.6), 0.06, 3.8, "Vent", axis="z", segments=6)
o.node("Plant")

common.export("roofs")
