#!/usr/bin/env python3
"""Writes the particles demo's textures (our own, computed) as PNG files.

usage: make_demo_textures.py <out-folder>

backdrop.png     64x64, opaque, one flat blue-grey, so a blend over it can be computed exactly
grey.png         32x32, opaque, flat mid grey; the demo draws it half transparent
(The cursor arrow is drawn by tools/make_gui_atlas.)
"""
import os
import sys

from make_pattern_textures import write_png

BACKDROP = (40, 56, 88)
GREY = (160, 160, 160)

def flat(size, rgb):
    return [[*rgb, 255] * size for _ in range(size)]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "backdrop.png"), 64, 64, flat(64, BACKDROP))
    write_png(os.path.join(out, "grey.png"), 32, 32, flat(32, GREY))
    return 0


if __name__ == "__main__":
    sys.exit(main())
