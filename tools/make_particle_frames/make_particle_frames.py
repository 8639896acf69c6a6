#!/usr/bin/env python3
"""Writes the particle frames (our own, computed) as PNG files. White-ish with alpha, so
the emitters' colour curves tint them; the same run always writes the same bytes.

usage: make_particle_frames.py <out-folder>

disc.png     32x32, a soft round glow: opaque centre fading smoothly to nothing at the rim
spark.png    16x16, a hot core with four thin rays
puff.png     64x64, a lumpy cloud of smoke, light grey, soft edged
star.png     32x32, a plump five-pointed star with a soft rim and a bright heart
"""
import math
import os
import sys

# The PNG writer of the texture scripts.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "textures"))
from make_pattern_textures import write_png  # noqa: E402


def to_byte(value):
    return max(0, min(255, int(round(value * 255))))


def smoothstep(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def centred(size, x, y):
    """Pixel centre relative to the image centre, in units of the radius."""
    half = size / 2
    return (x + 0.5 - half) / half, (y + 0.5 - half) / half


def frame(size, pixel):
    """A size x size frame; pixel(x, y, dx, dy, r) gives each pixel's RGBA bytes from its place
    (dx, dy relative to the centre in units of the radius, r their distance)."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = centred(size, x, y)
            row += pixel(x, y, dx, dy, math.hypot(dx, dy))
        rows.append(row)
    return rows


def disc():
    def pixel(x, y, dx, dy, r):
        alpha = (1 - smoothstep(0.0, 1.0, r)) ** 1.5
        return [255, 255, 255, to_byte(alpha)]

    return frame(32, pixel)


def spark():
    def pixel(x, y, dx, dy, r):
        core = max(0.0, 1 - r / 0.45) ** 2
        # Rays fall off along their length and are about one pixel wide.
        rays = max(math.exp(-(dy * 8) ** 2), math.exp(-(dx * 8) ** 2)) * max(0.0, 1 - r) ** 1.5
        alpha = min(1.0, core + 0.8 * rays)
        warm = 1 - 0.15 * min(1.0, r)  # the rims a touch darker, so the core reads hot
        return [255, to_byte(warm), to_byte(warm * 0.95), to_byte(alpha)]

    return frame(16, pixel)


def lattice(ix, iy, seed):
    """A fixed pseudo-random value in 0..1 for a lattice point (integer hashing only)."""
    h = (ix * 374761393 + iy * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 0xFFFF


def value_noise(x, y, seed):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = lattice(ix, iy, seed) * (1 - sx) + lattice(ix + 1, iy, seed) * sx
    bottom = lattice(ix, iy + 1, seed) * (1 - sx) + lattice(ix + 1, iy + 1, seed) * sx
    return top * (1 - sy) + bottom * sy


def puff():
    def pixel(x, y, dx, dy, r):
        noise = 0.6 * value_noise(x / 10, y / 10, 7) + 0.4 * value_noise(x / 5, y / 5, 11)
        # The noise bends the rim in and out, and thins the inside in patches.
        edge = 1 - smoothstep(0.45 + 0.35 * noise, 1.0, r + 0.15)
        alpha = edge * (0.55 + 0.45 * noise)
        shade = 0.82 + 0.18 * noise
        return [to_byte(shade), to_byte(shade), to_byte(shade), to_byte(alpha)]

    return frame(64, pixel)


def star():
    def pixel(x, y, dx, dy, r):
        # The rim's radius swings between the points (0.95) and the notches (0.5).
        angle = math.atan2(dx, -dy)
        swing = 0.5 + 0.5 * math.cos(5 * angle)
        rim = 0.5 + 0.45 * swing ** 1.5
        alpha = 1 - smoothstep(rim - 0.12, rim, r)
        heart = 1 - 0.2 * min(1.0, r / rim)
        return [255, to_byte(heart), to_byte(heart * 0.9), to_byte(alpha)]

    return frame(32, pixel)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "disc.png"), 32, 32, disc())
    write_png(os.path.join(out, "spark.png"), 16, 16, spark())
    write_png(os.path.join(out, "puff.png"), 64, 64, puff())
    write_png(os.path.join(out, "star.png"), 32, 32, star())
    return 0


if __name__ == "__main__":
    sys.exit(main())
