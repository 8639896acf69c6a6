#!/usr/bin/env python3
"""Writes the particles demo's textures (our own, computed) as PNG files.

usage: make_demo_textures.py <out-folder>

backdrop.png     64x64, opaque, one flat blue-grey, so a blend over it can be computed exactly
grey.png         32x32, opaque, flat mid grey; the demo draws it half transparent
cursor.png       32x32, an arrow with its tip at (1, 1): a flat magenta fill in a dark outline, the rest
                 transparent
"""
import os
import sys

from make_pattern_textures import write_png

BACKDROP = (40, 56, 88)
GREY = (160, 160, 160)
CURSOR_FILL = (240, 32, 200)
CURSOR_OUTLINE = (24, 0, 16)


def flat(size, rgb):
    return [[*rgb, 255] * size for _ in range(size)]


def inside_arrow(x, y):
    # A head from the tip down to row 20 that widens by 5 pixels every 8 rows, and a stem
    # below it to row 28.
    if 1 <= y <= 20:
        return 1 <= x <= 1 + (y - 1) * 5 // 8
    if 21 <= y <= 28:
        return 6 <= x <= 10
    return False


def cursor():
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            if inside_arrow(x, y):
                edge = any(not inside_arrow(x + dx, y + dy) for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
                row += list(CURSOR_OUTLINE if edge else CURSOR_FILL) + [255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "backdrop.png"), 64, 64, flat(64, BACKDROP))
    write_png(os.path.join(out, "grey.png"), 32, 32, flat(32, GREY))
    write_png(os.path.join(out, "cursor.png"), 32, 32, cursor())
    return 0


if __name__ == "__main__":
    sys.exit(main())
