#!/usr/bin/env python3
"""Writes the page's icons to web/ (icon-192.png, icon-512.png, favicon.png): a bus seen from the
front, orange on the page's dark background, drawn inside the middle 80 % so that a launcher's
round or rounded mask cuts none of it (the manifest calls them "any maskable"). Plain Python:
shapes sampled 4 x 4 per pixel for smooth edges, written as RGBA PNG."""
import os
import struct
import sys
import zlib

BACKGROUND = (0x11, 0x16, 0x1C)
BODY = (0xF0, 0xA0, 0x20)
GLASS = (0x2A, 0x33, 0x3D)
LIGHT = (0xFF, 0xF4, 0xD0)
TYRE = (0x08, 0x0A, 0x0D)


def rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """The picture on a unit square, (0, 0) top left; None is the background."""
    if rounded(x, y, 0.30, 0.70, 0.40, 0.86, 0.03) or rounded(x, y, 0.60, 0.70, 0.70, 0.86, 0.03):
        return TYRE
    if (x - 0.34) ** 2 + (y - 0.64) ** 2 <= 0.035 ** 2 or (x - 0.66) ** 2 + (y - 0.64) ** 2 <= 0.035 ** 2:
        return LIGHT
    if rounded(x, y, 0.29, 0.24, 0.71, 0.52, 0.04):
        return GLASS
    if rounded(x, y, 0.40, 0.165, 0.60, 0.205, 0.015):
        return GLASS  # the route sign
    if rounded(x, y, 0.22, 0.13, 0.78, 0.76, 0.08):
        return BODY
    return None


def png(path, size):
    rows = []
    n = 4
    for py in range(size):
        row = bytearray(b"\x00")
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size) or BACKGROUND
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(round(a / (n * n)) for a in acc) + b"\xff"
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        f.write(chunk(b"IEND", b""))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web")
    for name, size in (("icon-192.png", 192), ("icon-512.png", 512), ("favicon.png", 48)):
        png(os.path.join(out, name), size)
    return 0


if __name__ == "__main__":
    sys.exit(main())
