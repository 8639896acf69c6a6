#!/usr/bin/env python3
"""Writes the 3D demo's textures (our own, computed) as PNG files.

usage: make_objects3d_textures.py <out-folder>

scroll_pattern.png  1024x512: the part the scroll shows (512x256) in four flat quarters, magenta
                    everywhere else, so a wrong texture-coordinate scale shows at once
scroll_clear.png    16x16, wholly transparent: the scroll's overlay layer
checker.png         64x64, two grey 32-pixel cells each way, the sprite the scroll unrolls over
backdrop.png        64x64, flat blue-grey
marker.png          32x32, flat green: the sprite drawn after the 3D objects
The colours are the ones tests/e2e/objects3d_demo/Objects3dArt.h names.
"""
import os
import sys

from make_pattern_textures import write_png

QUARTERS = [(0xD0, 0x30, 0x28), (0x28, 0xB0, 0x48), (0x30, 0x50, 0xD8), (0xE8, 0xC8, 0x20)]
MAGENTA = (0xFF, 0x00, 0xFF)
DARK = (0x40, 0x48, 0x50)
LIGHT = (0x98, 0xA0, 0xA8)
BACKDROP = (0x40, 0x60, 0x80)
MARKER = (0x20, 0xC0, 0x40)


def pattern_row(y):
    row = []
    for x in range(1024):
        if x >= 512 or y >= 256:
            rgb = MAGENTA
        else:
            rgb = QUARTERS[(0 if x < 256 else 1) + (0 if y < 128 else 2)]
        row += [*rgb, 255]
    return row


def flat(size, rgb, alpha=255):
    return [[*rgb, alpha] * size for _ in range(size)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "scroll_pattern.png"), 1024, 512, [pattern_row(y) for y in range(512)])
    write_png(os.path.join(out, "scroll_clear.png"), 16, 16, flat(16, (0, 0, 0), 0))
    checker = [sum(([*(DARK if (x // 32 + y // 32) % 2 == 0 else LIGHT), 255] for x in range(64)), [])
               for y in range(64)]
    write_png(os.path.join(out, "checker.png"), 64, 64, checker)
    write_png(os.path.join(out, "backdrop.png"), 64, 64, flat(64, BACKDROP))
    write_png(os.path.join(out, "marker.png"), 32, 32, flat(32, MARKER))


if __name__ == "__main__":
    main()
