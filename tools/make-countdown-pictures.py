#!/usr/bin/env python3
"""Writes the coin course's count-down pictures (three, two, one, go) to assets/pictures:
block digits in a 5x7 grid, white with a dark outline, on a transparent square."""
import os
import struct
import sys
import zlib

GLYPHS = {
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "2": ["01110", "10001", "00001", "00110", "01000", "10000", "11111"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
}
SIZE = 256


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def picture(text, color):
    cells = 6 * len(text) - 1
    cell = min((SIZE - 24) // cells, (SIZE - 24) // 7)
    left = (SIZE - cell * cells) // 2
    top = (SIZE - cell * 7) // 2
    ink = [[False] * SIZE for _ in range(SIZE)]
    for i, ch in enumerate(text):
        for gy, line in enumerate(GLYPHS[ch]):
            for gx, bit in enumerate(line):
                if bit == "1":
                    x0, y0 = left + (i * 6 + gx) * cell, top + gy * cell
                    for y in range(y0, y0 + cell):
                        for x in range(x0, x0 + cell):
                            ink[y][x] = True
    outline = 6
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if ink[y][x]:
                row += color + [255]
            elif any(ink[yy][xx] for yy in range(max(0, y - outline), min(SIZE, y + outline + 1), 3)
                     for xx in range(max(0, x - outline), min(SIZE, x + outline + 1), 3)):
                row += [20, 20, 30, 230]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "pictures")
    os.makedirs(out, exist_ok=True)
    for name, text, color in [("count_three", "3", [255, 210, 60]), ("count_two", "2", [255, 160, 50]),
                              ("count_one", "1", [255, 90, 60]), ("count_go", "GO!", [90, 230, 90])]:
        png(os.path.join(out, name + ".png"), picture(text, color))


if __name__ == "__main__":
    main()
