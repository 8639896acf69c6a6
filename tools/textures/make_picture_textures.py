#!/usr/bin/env python3
"""Writes the picture demo's textures (our own, computed) as PNG files.

usage: make_picture_textures.py <out-folder>

gradient.png     16x768, opaque, a vertical gradient (each row one colour, so a sprite stretched sideways
                 over the 1024x768 screen shows row y at screen row y)
red.png          32x32, opaque flat red
blue.png         32x32, opaque flat blue
green.png        32x32, opaque flat green
disc.png         128x128, a warm soft disc: opaque at the centre, alpha falling evenly to 0 at radius 60
cloud.png        128x32, a pale strip: opaque rows 8 to 23, alpha falling to 0 towards the top and bottom edges
"""
import math
import os
import sys

from make_pattern_textures import write_png

RED = (220, 40, 40)
BLUE = (40, 60, 230)
GREEN = (60, 200, 90)
DISC = (255, 225, 150)
CLOUD = (236, 240, 250)


def flat(size, rgb):
    return [[*rgb, 255] * size for _ in range(size)]


def gradient():
    rows = []
    for y in range(768):
        rgb = (30 + 60 * y // 767, 60 + 70 * y // 767, 100 + 80 * y // 767)
        rows.append([*rgb, 255] * 16)
    return rows


def disc():
    rows = []
    for y in range(128):
        row = []
        for x in range(128):
            r = math.hypot(x + 0.5 - 64, y + 0.5 - 64)
            alpha = max(0, min(255, round(255 * (1 - r / 60))))
            row += [*DISC, alpha]
        rows.append(row)
    return rows


def cloud():
    rows = []
    for y in range(32):
        if 8 <= y <= 23:
            alpha = 255
        elif y < 8:
            alpha = 32 * y
        else:
            alpha = 32 * (31 - y)
        rows.append([*CLOUD, alpha] * 128)
    return rows


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "gradient.png"), 16, 768, gradient())
    write_png(os.path.join(out, "red.png"), 32, 32, flat(32, RED))
    write_png(os.path.join(out, "blue.png"), 32, 32, flat(32, BLUE))
    write_png(os.path.join(out, "green.png"), 32, 32, flat(32, GREEN))
    write_png(os.path.join(out, "disc.png"), 128, 128, disc())
    write_png(os.path.join(out, "cloud.png"), 128, 32, cloud())
    return 0


if __name__ == "__main__":
    sys.exit(main())
