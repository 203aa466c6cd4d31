"""A passenger: a body of boxes in nodes the clips turn (hips, torso, head, arms, thighs, shins),
with the clips Walk, Idle and Sit. Each person script gives a build and colours.

Origin between the feet on the ground, facing +Y (the game's forward). Limbs hang along -Z from
their joints; clips turn them about X (positive swings a leg forward)."""
from dataclasses import dataclass

import common
from common import Part


@dataclass
class Build:
    height: float = 1.75       # to the top of the head
    width: float = 0.4         # shoulders
    girth: float = 1.0         # torso depth and hip width factor
    skin: tuple = (0.94, 0.76, 0.62)
    shirt: tuple = (0.2, 0.35, 0.8)
    trousers: tuple = (0.2, 0.2, 0.24)
    hair: tuple = (0.18, 0.11, 0.07)
    skirt: bool = False
    long_hair: bool = False
    coat: bool = False
    cap: bool = False
    backpack: bool = False


def build(b: Build):
    common.material("Skin", b.skin)
    common.material("Shirt", b.shirt)
    common.material("Trousers", b.trousers)
    common.material("Hair", b.hair)
    s = b.height / 1.75                   # everything scales with the height
    hip_z, knee_z = 0.9 * s, 0.48 * s
    waist_z, shoulder_z = 1.0 * s, 1.44 * s
    neck_z = 1.5 * s
    head = 0.24 * s
    hw = 0.1 * s * b.girth                 # a leg's distance from the middle
    leg = 0.13 * s
    depth = 0.22 * s * b.girth

    hips = Part()
    hips.box((0, 0, (hip_z + waist_z) / 2 - 0.02 * s), (2 * hw + leg, depth * 0.9, waist_z - hip_z + 0.12 * s),
             "Trousers")
    if b.skirt:
        hips.prism_y([(-hw - 0.06 * s, hip_z - 0.32 * s), (hw + 0.06 * s, hip_z - 0.32 * s), (hw + 0.04 * s, waist_z),
                      (-hw - 0.04 * s, waist_z)], -depth * 0.5, depth * 0.5, "Trousers")
    if b.coat:
        hips.box((0, 0, hip_z - 0.08 * s), (2 * hw + leg + 0.06, depth + 0.04, 0.3 * s), "Shirt")
    hips = hips.node("Hips", (0, 0, hip_z))

    torso = Part()
    # Shoulders wider than the waist, their tops sloping to the neck.
    sw, ww, top = b.width * s / 2, b.width * s / 2 * 0.82 * b.girth ** 0.5, shoulder_z + 0.07 * s
    torso.prism_y([(-ww, waist_z - 0.04 * s), (ww, waist_z - 0.04 * s), (sw, shoulder_z - 0.06 * s),
                   (sw - 0.06 * s, top), (-sw + 0.06 * s, top), (-sw, shoulder_z - 0.06 * s)],
                  -depth / 2, depth / 2, "Shirt")
    torso.box((0, 0, neck_z), (0.08 * s, 0.08 * s, 0.08 * s), "Skin")
    if b.backpack:
        common.material("Leather", (0.45, 0.27, 0.14))
        torso.box((0, -depth / 2 - 0.08 * s, (waist_z + shoulder_z) / 2 + 0.04 * s), (0.3 * s, 0.16 * s, 0.36 * s),
                  "Leather", bevel=0.02)
    torso = torso.node("Torso", (0, 0, waist_z), hips)

    h = Part()
    hz = neck_z + 0.03 * s + head / 2
    h.box((0, 0.005, hz), (head * 0.82, head * 0.9, head), "Skin", bevel=0.025 * s)
    # Hair: a cap over the crown and the back of the head.
    h.box((0, -0.01 * s, hz + head * 0.38), (head * 0.88, head * 0.96, head * 0.3), "Hair", bevel=0.02 * s)
    h.box((0, -head * 0.4, hz + 0.02 * s), (head * 0.86, head * 0.16, head * 0.75), "Hair")
    if b.long_hair:
        h.box((0, -head * 0.42, hz - head * 0.45), (head * 0.9, head * 0.14, head * 0.8), "Hair")
    if b.cap:
        h.box((0, 0.0, hz + head * 0.5), (head * 0.92, head * 1.0, head * 0.16), "Trousers")
        h.box((0, head * 0.6, hz + head * 0.44), (head * 0.8, head * 0.35, 0.02 * s), "Trousers")
    # Eyes, so the face reads from afar.
    for x in (-0.035 * s, 0.035 * s):
        h.box((x, head * 0.46, hz + head * 0.06), (0.03 * s, 0.01, 0.02 * s), "Hair")
    h.node("Head", (0, 0, neck_z), torso)

    arm = 0.09 * s
    for name, side in (("ArmL", -1), ("ArmR", 1)):
        x = side * (b.width * s / 2 + arm / 2 - 0.01)
        a = Part()
        a.box((x, 0, shoulder_z - 0.14 * s), (arm + 0.01, arm + 0.01, 0.3 * s), "Shirt")
        a.box((x, 0, shoulder_z - 0.43 * s), (arm * 0.85, arm * 0.85, 0.3 * s), "Shirt" if b.coat else "Skin")
        a.box((x, 0.005, shoulder_z - 0.63 * s), (arm * 0.7, arm * 0.9, 0.11 * s), "Skin")
        a.node(name, (x, 0, shoulder_z), torso)

    for name, shin, side in (("LegL", "ShinL", -1), ("LegR", "ShinR", 1)):
        x = side * hw
        t = Part()
        t.box((x, 0, (hip_z + knee_z) / 2), (leg, leg * 1.1, hip_z - knee_z + 0.04), "Skin" if b.skirt else "Trousers")
        thigh = t.node(name, (x, 0, hip_z), hips)
        k = Part()
        k.box((x, 0, (knee_z + 0.07) / 2 + 0.01), (leg * 0.9, leg, knee_z - 0.07), "Trousers" if not b.skirt else "Skin")
        k.box((x, 0.04 * s, 0.04), (leg * 0.95, 0.24 * s, 0.08), "Shoes")
        k.node(shin, (x, 0, knee_z), thigh)
    return hips


def animate(s=1.0):
    """The clips, on the nodes made by build(). Idle comes last and starts at the rest pose on
    every node: the exporter leaves each node as the last clip it read begins, and that is the
    pose the file keeps."""
    import bpy
    o = bpy.data.objects
    hip_z = 0.9 * s
    # Sit: thighs forward, shins down, hands on the knees.
    for leg, shin in (("LegL", "ShinL"), ("LegR", "ShinR")):
        common.clip_keys(o[leg], "Sit", [(0, (90, 0, 0)), (1, (90, 0, 0))])
        common.clip_keys(o[shin], "Sit", [(0, (-90, 0, 0)), (1, (-90, 0, 0))])
    for arm in ("ArmL", "ArmR"):
        common.clip_keys(o[arm], "Sit", [(0, (40, 0, 0)), (1, (40, 0, 0))])
    # Walk: one second, two steps; arms swing against the legs, the knee bends as a leg swings back.
    w = [0, 0.25, 0.5, 0.75, 1.0]
    swing = [0, 28, 0, -28, 0]
    common.clip_keys(o["LegL"], "Walk", [(t, (a, 0, 0)) for t, a in zip(w, swing)])
    common.clip_keys(o["LegR"], "Walk", [(t, (-a, 0, 0)) for t, a in zip(w, swing)])
    common.clip_keys(o["ShinL"], "Walk", [(t, (-k, 0, 0)) for t, k in zip(w, [30, 5, 10, 45, 30])])
    common.clip_keys(o["ShinR"], "Walk", [(t, (-k, 0, 0)) for t, k in zip(w, [10, 45, 30, 5, 10])])
    common.clip_keys(o["ArmL"], "Walk", [(t, (-a * 0.8, 0, 0)) for t, a in zip(w, swing)])
    common.clip_keys(o["ArmR"], "Walk", [(t, (a * 0.8, 0, 0)) for t, a in zip(w, swing)])
    common.clip_moves(o["Hips"], "Walk", [(t, (0, 0, hip_z + d * s)) for t, d in zip(w, [0.03, 0, 0.03, 0, 0.03])])
    common.clip_keys(o["Torso"], "Walk", [(t, (4, 0, r)) for t, r in zip(w, [0, 4, 0, -4, 0])])
    # Idle: two seconds of breathing, a slight sway and a glance aside; the legs stand still.
    i = [0, 0.5, 1.0, 1.5, 2.0]
    common.clip_keys(o["Torso"], "Idle", [(t, (a, 0, 0)) for t, a in zip(i, [0, 2, 0, 2, 0])])
    common.clip_keys(o["Head"], "Idle", [(t, (0, 0, a)) for t, a in zip(i, [0, 6, 10, 4, 0])])
    common.clip_keys(o["ArmL"], "Idle", [(t, (0, a, 0)) for t, a in zip(i, [0, -3, 0, -3, 0])])
    common.clip_keys(o["ArmR"], "Idle", [(t, (0, a, 0)) for t, a in zip(i, [0, 3, 0, 3, 0])])
    common.clip_moves(o["Hips"], "Idle", [(t, (0, 0, hip_z + d * s)) for t, d in zip(i, [0, 0.005, 0, 0.005, 0])])
    for n in ("Hips", "LegL", "LegR", "ShinL", "ShinR"):
        common.clip_keys(o[n], "Idle", [(0, (0, 0, 0)), (2, (0, 0, 0))])
