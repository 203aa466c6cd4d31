"""Renders the committed models, read back from their files, side by side: one picture of the
buses with the people, one of the city and course pieces (docs/pictures/models-*.png).
Run by hand: blender -b --factory-startup --python tools/models/lineup.py"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still names numpy's old alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common

PICTURES = os.path.join(common.REPO, "docs", "pictures")


def place(name, x, y=0.0, z=0.0, yaw=0.0, scale=1.0):
    """Imports a model and puts its origin at (x, y, z), turned by `yaw` degrees."""
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(common.OUT_DIR, name + ".glb"))
    for o in set(bpy.data.objects) - before:
        o.animation_data_clear()  # the importer starts a clip: show the rest pose
        if o.parent is None:
            o.location += Vector((x, y, z))
            o.rotation_mode = "XYZ"
            o.rotation_euler.z += math.radians(yaw)
            o.scale *= scale


def ground():
    bpy.ops.mesh.primitive_plane_add(size=200, location=(0, 0, 0))
    m = bpy.data.materials.new("Ground")
    m.diffuse_color = (0.55, 0.56, 0.55, 1)
    bpy.context.object.data.materials.append(m)


# The buses in two rows of three, door side to the camera, a person by each door.
common.reset()
ground()
for k, name in enumerate(["city_bus", "midi_bus", "coach", "shuttle", "hurdle_bus", "stunt_bus"]):
    x, y = -14.0 * (k // 3), -17.0 * (k % 3)
    place(name, x, y, 1.0)
    place("person_%d" % (k % 4), x + 2.4, y - 1.0, yaw=90)
common.render(os.path.join(PICTURES, "models-buses.png"), (-6, -18, 0.5), (1.0, 0.45, 0.75), 58, (960, 400))

def house(x, y, height, colour, roof):
    """A house as the town has one: its walls a plain box here (the game draws their fronts), a
    node of the roofs model on top."""
    bpy.ops.mesh.primitive_cube_add(size=1, location=(x, y, height / 2))
    walls = bpy.context.object
    walls.scale = (12, 12, height)
    m = bpy.data.materials.new("Walls" + roof)
    m.diffuse_color = (*colour, 1)
    walls.data.materials.append(m)
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(common.OUT_DIR, "roofs.glb"))
    for o in set(bpy.data.objects) - before:
        if o.name.split(".")[0] != roof:
            bpy.data.objects.remove(o)
        else:
            o.location += Vector((x, y, height + 0.3))


# The street and course pieces in four rows, each origin where its scene object stands.
common.reset()
ground()
# The roofs on walls cut down to 3 m, so the picture shows them whole.
for k, (colour, roof) in enumerate([((0.66, 0.3, 0.22), "Hipped"), ((0.93, 0.88, 0.8), "Flat"),
                                    ((0.6, 0.6, 0.62), "Plant"), ((0.86, 0.78, 0.6), "Hipped")]):
    house(-20, -7 - 14.5 * k, 3, colour, roof)
rows = [  # (x of the row, y where it starts, pieces: name, room along the row, origin height)
    (-4, 4, [("bus_stop", 6, 0), ("tree", 5, 0), ("lamp_post", 4, 0), ("bench", 3, 0), ("bollard", 2, 0.5),
             ("road_works", 10, 0.5), ("petrol_pump", 3, 1.0), ("gate", 6, 1.0)]),
    (4, 8, [("car", 6, 0.8), ("car_hatch", 6, 0.8), ("van", 6, 0.8), ("hurdle_barrier", 2.5, 0.5),
            ("hurdle_pylon", 2, 0.55), ("coin", 2, 1.3), ("roller", 4, 1.4), ("rock", 2, 0.6)]),
    (10, 18, [("person_0", 1.2, 0), ("bag", 0.8, 0.2), ("person_1", 1.2, 0), ("person_2", 1.2, 0),
              ("person_3", 1.2, 0)]),
]
for x, y, pieces in rows:
    for name, width, z in pieces:
        place(name, x, -y - width / 2, z)
        y += width
common.render(os.path.join(PICTURES, "models-city.png"), (-2, -28, 2), (1.0, 0.3, 0.5), 60, (960, 400))
