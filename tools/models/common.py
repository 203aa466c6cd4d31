"""Shared pieces of the model scripts: the palette, mesh parts built with bmesh, nodes,
animation clips, the export and a preview picture.

Blender's frame: front +Y, up +Z, right-hand side +X; metres. The glTF export turns it to +Y up
(front -Z). Faces are flat-shaded; a node's materials are its slots in the order given.
"""
import math
import os

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector

REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_DIR = os.path.join(REPO, "assets", "models")

# Colours shared by every model (linear RGB, as the scene palette gives them).
PALETTE = {
    "Glass": (0.10, 0.16, 0.22),
    "Tyre": (0.06, 0.06, 0.07),
    "Hub": (0.62, 0.63, 0.66),
    "Chrome": (0.75, 0.76, 0.78),
    "Rubber": (0.13, 0.13, 0.14),
    "Interior": (0.05, 0.05, 0.06),
    "Skin": (0.94, 0.76, 0.62),
    "Hair": (0.18, 0.11, 0.07),
    "Shoes": (0.1, 0.1, 0.1),
}
# Lamps glow: base colour and emission alike.
EMISSIVE = {
    "Lamp": (1.0, 0.97, 0.85),
    "TailLamp": (0.9, 0.06, 0.04),
    "Indicator": (1.0, 0.55, 0.05),
    "Sign": (1.0, 0.62, 0.1),
}


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()


_materials = {}


def material(name, colour=None, emissive=False, rough=0.6, metal=0.0):
    """The material `name`, made on first use (palette colour unless `colour` is given)."""
    if name in _materials:
        return _materials[name]
    if colour is None:
        if name in EMISSIVE:
            colour, emissive = EMISSIVE[name], True
        else:
            colour = PALETTE[name]
    m = bpy.data.materials.new(name)
    m.use_backface_culling = True  # exported as single-sided
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*colour, 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emissive:
        bsdf.inputs["Emission"].default_value = (*colour, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    m.diffuse_color = (*colour, 1.0)  # what the preview shows
    _materials[name] = m
    return m


class Part:
    """A node's mesh under construction: bmesh geometry with one slot per material name."""

    def __init__(self):
        self.bm = bmesh.new()
        self.slots = []

    def slot(self, mat):
        if mat not in self.slots:
            self.slots.append(mat)
        return self.slots.index(mat)

    def _tag(self, faces, mat):
        i = self.slot(mat)
        for f in faces:
            f.material_index = i
        return faces

    def box(self, centre, size, mat, rot=None, bevel=0.0):
        """A box of full `size` at `centre`, turned by `rot` (Euler degrees XYZ) and chamfered
        by `bevel` metres."""
        m = Matrix.Translation(Vector(centre))
        if rot:
            m = m @ _euler(rot)
        m = m @ Matrix.Diagonal((*size, 1.0))
        geom = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)
        faces = list({f for v in geom["verts"] for f in v.link_faces})
        if bevel > 0:
            edges = list({e for f in faces for e in f.edges})
            res = bmesh.ops.bevel(self.bm, geom=edges, offset=bevel, segments=1, affect="EDGES",
                                  profile=0.5)
            faces = list(set(faces) | set(res["faces"]))
            faces = [f for f in faces if f.is_valid]
        return self._tag(faces, mat)

    def _extrude(self, ends0, ends1):
        """A closed prism between two copies of one outline (its faces turned outward later,
        in node())."""
        v0 = [self.bm.verts.new(c) for c in ends0]
        v1 = [self.bm.verts.new(c) for c in ends1]
        faces = [self.bm.faces.new(list(reversed(v0))), self.bm.faces.new(v1)]
        for i in range(len(v0)):
            j = (i + 1) % len(v0)
            faces.append(self.bm.faces.new((v0[i], v0[j], v1[j], v1[i])))
        return faces

    def prism_x(self, profile, x0, x1, mat, bevel=0.0, bevel_above=None):
        """The polygon `profile` of (y, z) points extruded across x from x0 to x1. With `bevel`,
        the outline's edges are chamfered (only those above z = bevel_above, when given)."""
        faces = self._extrude([(x0, y, z) for y, z in profile], [(x1, y, z) for y, z in profile])
        if bevel > 0:
            edges = [e for c in faces[:2] for e in c.edges
                     if bevel_above is None or min(v.co.z for v in e.verts) > bevel_above]
            res = bmesh.ops.bevel(self.bm, geom=edges, offset=bevel, segments=2 if bevel > 0.08 else 1,
                                  affect="EDGES", profile=0.5)
            faces = [f for f in set(faces) | set(res["faces"]) if f.is_valid]
        return self._tag(faces, mat)

    def prism_y(self, profile, y0, y1, mat):
        """The polygon `profile` of (x, z) points extruded along y from y0 to y1."""
        return self._tag(self._extrude([(x, y0, z) for x, z in profile], [(x, y1, z) for x, z in profile]), mat)

    def cylinder(self, centre, radius, length, mat, axis="x", segments=12, radius2=None):
        """A closed cylinder (a cone when radius2 differs) along `axis` through `centre`."""
        rot = {"x": Matrix.Rotation(math.pi / 2, 4, "Y"), "y": Matrix.Rotation(math.pi / 2, 4, "X"),
               "z": Matrix.Identity(4)}[axis]
        m = Matrix.Translation(Vector(centre)) @ rot
        geom = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments,
                                     radius1=radius, radius2=radius if radius2 is None else radius2,
                                     depth=length, matrix=m)
        faces = list({f for v in geom["verts"] for f in v.link_faces})
        return self._tag(faces, mat)

    def ico(self, centre, radius, mat, scale=(1, 1, 1), subdivisions=1):
        m = Matrix.Translation(Vector(centre)) @ Matrix.Diagonal((*scale, 1.0))
        geom = bmesh.ops.create_icosphere(self.bm, subdivisions=subdivisions, radius=radius, matrix=m)
        faces = list({f for v in geom["verts"] for f in v.link_faces})
        return self._tag(faces, mat)

    def node(self, name, location=(0, 0, 0), parent=None):
        """Makes the part an object `name` whose origin is `location`; the geometry was built in
        the parent's frame and is moved so it stays where it was built."""
        loc = Vector(location)
        # Every piece is closed: turn all its faces outward, so one side of each is enough to draw.
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        bmesh.ops.translate(self.bm, verts=self.bm.verts, vec=-loc)
        mesh = bpy.data.meshes.new(name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for p in mesh.polygons:
            p.use_smooth = False
        for m in self.slots:
            mesh.materials.append(material(m))
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.location = loc
        if parent is not None:
            # Nodes are made in their rest pose, unturned: the parent's origin is all to take off.
            obj.parent = parent
            up = parent
            while up is not None:
                obj.location -= up.location
                up = up.parent
        return obj


def _euler(rot):
    return Euler([math.radians(a) for a in rot], "XYZ").to_matrix().to_4x4()


def clip(poly, lo, hi, axis):
    """The polygon `poly` of (y, z) points cut to lo <= coordinate `axis` <= hi
    (Sutherland-Hodgman; the region must stay in one piece)."""
    def cut(points, keep, inter):
        out = []
        for i in range(len(points)):
            a, b = points[i - 1], points[i]
            if keep(b):
                if not keep(a):
                    out.append(inter(a, b))
                out.append(b)
            elif keep(a):
                out.append(inter(a, b))
        return out

    def at(a, b, v):
        t = (v - a[axis]) / (b[axis] - a[axis])
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)

    poly = cut(poly, lambda p: p[axis] >= lo, lambda a, b: at(a, b, lo))
    poly = cut(poly, lambda p: p[axis] <= hi, lambda a, b: at(a, b, hi))
    # Drop repeated points the cuts may leave.
    out = []
    for p in poly:
        if not out or (abs(p[0] - out[-1][0]) > 1e-6 or abs(p[1] - out[-1][1]) > 1e-6):
            out.append(p)
    if len(out) > 1 and abs(out[0][0] - out[-1][0]) < 1e-6 and abs(out[0][1] - out[-1][1]) < 1e-6:
        out.pop()
    return out


def arc(cy, cz, r, a0, a1, steps):
    """Points of a circle's arc in the (y, z) plane, from angle a0 to a1 (radians)."""
    return [(cy + r * math.cos(a0 + (a1 - a0) * i / steps), cz + r * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


# ---- animation ------------------------------------------------------------------------------

def clip_keys(obj, clip, keys, fps=24):
    """Puts the rotation keys `keys` [(seconds, (x, y, z) degrees)] of clip `clip` on `obj`, as
    an action on an NLA track named after the clip (the exporter makes one animation per track
    name)."""
    _keys(obj, clip, "rotation_euler", [(t, [math.radians(a) for a in r]) for t, r in keys], fps)


def clip_moves(obj, clip, keys, fps=24):
    """Location keys [(seconds, (x, y, z))] of clip `clip` on `obj`."""
    _keys(obj, clip, "location", keys, fps)


def _keys(obj, clip, path, keys, fps):
    bpy.context.scene.render.fps = fps
    if obj.animation_data is None:
        obj.animation_data_create()
    name = obj.name + "_" + clip
    action = bpy.data.actions.get(name) or bpy.data.actions.new(name)
    for axis in range(3):
        fc = action.fcurves.find(path, index=axis) or action.fcurves.new(path, index=axis)
        for t, v in keys:
            kp = fc.keyframe_points.insert(round(t * fps), v[axis])
            kp.interpolation = "LINEAR"
    track = next((t for t in obj.animation_data.nla_tracks if t.name == clip), None)
    if track is None:
        track = obj.animation_data.nla_tracks.new()
        track.name = clip
        track.strips.new(clip, 0, action)


# ---- export and preview ---------------------------------------------------------------------

def export(name, animations=False):
    path = os.path.join(OUT_DIR, name + ".glb")
    os.makedirs(OUT_DIR, exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_texcoords=False, export_normals=True,
                              export_colors=False, export_materials="EXPORT", export_yup=True, export_apply=True,
                              export_animations=animations, export_nla_strips=True, export_force_sampling=False,
                              export_optimize_animation_size=True, export_morph=False, export_skins=False,
                              export_cameras=False, export_lights=False, export_extras=False)
    preview_dir = os.environ.get("MODEL_PREVIEWS")
    if preview_dir:
        preview(os.path.join(preview_dir, name + ".png"))


def preview(path, size=(640, 400)):
    """A picture of every object from the front-right, above (orthographic, framing them all)."""
    bpy.context.view_layer.update()
    lo = Vector((1e9, 1e9, 1e9))
    hi = -lo
    for o in bpy.context.scene.objects:
        if o.type == "MESH":
            for c in o.bound_box:
                w = o.matrix_world @ Vector(c)
                lo, hi = Vector(map(min, lo, w)), Vector(map(max, hi, w))
    extent = (hi - lo).length
    render(path, (lo + hi) / 2, (1.0, 1.1, 0.6), extent * 1.55, size, ortho_scale=extent * 1.45)


def render(path, target, direction, distance, size, ortho_scale=None, lens=40):
    """A Workbench picture of the scene from `distance` along `direction` from `target`, with
    back faces culled (a face turned inward shows as a hole)."""
    scene = bpy.context.scene
    cam = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
    scene.collection.objects.link(cam)
    if ortho_scale:
        cam.data.type, cam.data.ortho_scale = "ORTHO", ortho_scale
    else:
        cam.data.lens = lens
    cam.location = Vector(target) + Vector(direction).normalized() * distance
    cam.rotation_euler = (Vector(target) - cam.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    scene.render.engine = "BLENDER_WORKBENCH"
    shading = scene.display.shading
    shading.light, shading.color_type, shading.show_cavity = "STUDIO", "MATERIAL", False
    shading.show_backface_culling = True
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.image_settings.color_mode = "RGB"
    scene.render.image_settings.compression = 100
    world = bpy.data.worlds.new("World")
    world.color = (0.75, 0.8, 0.85)
    scene.world = world
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    bpy.data.objects.remove(cam)
