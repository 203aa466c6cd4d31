#!/usr/bin/env python3
"""Prints each model's size, triangles, nodes (with their origins in the game's frame) and
bounds, and the clips it holds, to compare with docs/models.md.

The game's frame is x right, y up, z forward: a file's (x, y, z) is (x, y, -z) there.
Usage: check.py [FILE.glb ...]   (default: every file of assets/models)
"""
import glob
import gzip
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models"))


def read_glb(path):
    data = open(path, "rb").read()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2 or length != len(data):
        raise ValueError(path + ": not a glTF 2 binary")
    n, kind = struct.unpack_from("<I4s", data, 12)
    if kind != b"JSON":
        raise ValueError(path + ": first chunk is not JSON")
    return json.loads(data[20:20 + n]), data


def quat_rotate(q, v):
    x, y, z, w = q
    # v + 2 w (q x v) + 2 q x (q x v)
    cx = y * v[2] - z * v[1]
    cy = z * v[0] - x * v[2]
    cz = x * v[1] - y * v[0]
    ccx = y * cz - z * cy
    ccy = z * cx - x * cz
    ccz = x * cy - y * cx
    return (v[0] + 2 * (w * cx + ccx), v[1] + 2 * (w * cy + ccy), v[2] + 2 * (w * cz + ccz))


def transform(node, p):
    s = node.get("scale", [1, 1, 1])
    p = (p[0] * s[0], p[1] * s[1], p[2] * s[2])
    if "rotation" in node:
        p = quat_rotate(node["rotation"], p)
    t = node.get("translation", [0, 0, 0])
    return (p[0] + t[0], p[1] + t[1], p[2] + t[2])


def game(p):
    return (p[0], p[1], -p[2])


def fmt(p):
    return "(" + ", ".join("%.2f" % (0.0 if abs(c) < 5e-3 else c) for c in p) + ")"


def check(path):
    doc, raw = read_glb(path)
    nodes = doc.get("nodes", [])
    parents = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            parents[c] = i
    tris_total = 0
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    lines = []

    def chain(i):
        out = []
        while i is not None:
            out.append(nodes[i])
            i = parents.get(i)
        return out

    for i, n in enumerate(nodes):
        tris = 0
        mats = []
        if "mesh" in n:
            mesh = doc["meshes"][n["mesh"]]
            for prim in mesh["primitives"]:
                count = doc["accessors"][prim["indices"]]["count"] if "indices" in prim else \
                    doc["accessors"][prim["attributes"]["POSITION"]]["count"]
                tris += count // 3
                mats.append(doc["materials"][prim["material"]]["name"] if "material" in prim else "-")
                acc = doc["accessors"][prim["attributes"]["POSITION"]]
                for corner in range(8):
                    p = [acc["max"][k] if corner >> k & 1 else acc["min"][k] for k in range(3)]
                    for m in chain(i):
                        p = transform(m, p)
                    g = game(p)
                    for k in range(3):
                        lo[k], hi[k] = min(lo[k], g[k]), max(hi[k], g[k])
        tris_total += tris
        origin = (0, 0, 0)
        for m in chain(i):
            origin = transform(m, origin)
        depth = len(chain(i)) - 1
        lines.append("    %s%-12s origin %s  %4d tris  %s" % ("  " * depth, n.get("name", "?"), fmt(game(origin)), tris,
                                                              " ".join(mats)))
    size = len(raw)
    packed = len(gzip.compress(raw, 9, mtime=0))
    print("%s: %d bytes (%d gzip), %d triangles, %d materials" % (os.path.basename(path), size, packed, tris_total,
                                                                  len(doc.get("materials", []))))
    print("  bounds %s .. %s  size %s" % (fmt(lo), fmt(hi), fmt([hi[k] - lo[k] for k in range(3)])))
    print("\n".join(lines))
    for a in doc.get("animations", []):
        times = [doc["accessors"][s["input"]].get("max", [0])[0] for s in a["samplers"]]
        print("  clip %-6s %.2f s, %d channels" % (a.get("name", "?"), max(times), len(a["channels"])))
    return size, packed


def main(argv):
    files = [f if os.path.exists(f) else os.path.join(MODELS, f) for f in argv] or \
        sorted(glob.glob(os.path.join(MODELS, "*.glb")))
    total = packed = 0
    for f in files:
        s, p = check(f)
        total += s
        packed += p
    print("total: %d files, %d bytes, %d gzip" % (len(files), total, packed))


if __name__ == "__main__":
    main(sys.argv[1:])
