#!/usr/bin/env python3
"""Writes the graphics test pattern's textures (our own, computed) as PNG files.

usage: make_pattern_textures.py <out-folder>

checker.png      64x64, 8-pixel cells, every cell a colour of its own, opaque
picture.png      300x200, a gradient with a one-pixel white frame, opaque
cutout.png       32x32, left half opaque blue, right half red with alpha 0
"""
import os
import struct
import sys
import zlib


def write_png(path, width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def checker():
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            cx, cy = x // 8, y // 8
            row += [32 * cx + 16, 32 * cy + 16, 255 - 16 * (cx + cy), 255]
        rows.append(row)
    return rows


def picture():
    rows = []
    for y in range(200):
        row = []
        for x in range(300):
            if x in (0, 299) or y in (0, 199):
                row += [255, 255, 255, 255]
            else:
                row += [x * 255 // 299, y * 255 // 199, 96, 255]
        rows.append(row)
    return rows


def cutout():
    return [[0, 0, 255, 255] * 16 + [255, 0, 0, 0] * 16 for _ in range(32)]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "checker.png"), 64, 64, checker())
    write_png(os.path.join(out, "picture.png"), 300, 200, picture())
    write_png(os.path.join(out, "cutout.png"), 32, 32, cutout())
    return 0


if __name__ == "__main__":
    sys.exit(main())
