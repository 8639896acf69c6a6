#!/usr/bin/env python3
"""Writes the GUI controls' test atlas (our own, computed) as one PNG file.

usage: make_gui_atlas.py <out.png>

A 128x64 atlas of flat-colour pieces, each at least 8x8 with a clear gutter of 2 pixels
around it, so linear filtering never bleeds a neighbour into a sampled pixel. Pieces,
as x y width height:

  2  2  8  8  panel corner top-left      red     FF0000
 12  2  8  8  panel corner top-right     green   00FF00
 22  2  8  8  panel corner bottom-left   blue    0000FF
 32  2  8  8  panel corner bottom-right  yellow  FFFF00
 42  2  8  8  panel border top           cyan    00FFFF
 52  2  8  8  panel border bottom        magenta FF00FF
 62  2  8  8  panel border left          orange  FF8000
 72  2  8  8  panel border right         purple  800080
 82  2 16 16  panel glass                grey    808080
  2 22 16 16  glyph normal               blue    0000FF
 22 22 16 16  glyph hover                green   00FF00
 42 22 16 16  glyph pressed              red     FF0000
 62 22 16 16  picture                    white   FFFFFF
 82 22 16 16  track bar thumb            yellow  FFFF00
102 22 16 16  track bar arrow            cyan    00FFFF
  2 42 16 16  track bar back             dark    404040
 22 42 16 16  track bar filled part      sky     4080FF
 42 42 16 16  progress bar               azure   00C0FF
 62 42 16 16  swatch                     orange  FF8000
"""
import os
import sys

from make_pattern_textures import write_png

WIDTH, HEIGHT = 128, 64

PIECES = [
    (2, 2, 8, 8, (255, 0, 0)),
    (12, 2, 8, 8, (0, 255, 0)),
    (22, 2, 8, 8, (0, 0, 255)),
    (32, 2, 8, 8, (255, 255, 0)),
    (42, 2, 8, 8, (0, 255, 255)),
    (52, 2, 8, 8, (255, 0, 255)),
    (62, 2, 8, 8, (255, 128, 0)),
    (72, 2, 8, 8, (128, 0, 128)),
    (82, 2, 16, 16, (128, 128, 128)),
    (2, 22, 16, 16, (0, 0, 255)),
    (22, 22, 16, 16, (0, 255, 0)),
    (42, 22, 16, 16, (255, 0, 0)),
    (62, 22, 16, 16, (255, 255, 255)),
    (82, 22, 16, 16, (255, 255, 0)),
    (102, 22, 16, 16, (0, 255, 255)),
    (2, 42, 16, 16, (64, 64, 64)),
    (22, 42, 16, 16, (64, 128, 255)),
    (42, 42, 16, 16, (0, 192, 255)),
    (62, 42, 16, 16, (255, 128, 0)),
]


def atlas():
    rows = [[0, 0, 0, 0] * WIDTH for _ in range(HEIGHT)]
    for x0, y0, w, h, rgb in PIECES:
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                rows[y][x * 4:x * 4 + 4] = [*rgb, 255]
    return rows


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    folder = os.path.dirname(sys.argv[1])
    if folder:
        os.makedirs(folder, exist_ok=True)
    write_png(sys.argv[1], WIDTH, HEIGHT, atlas())
    return 0


if __name__ == "__main__":
    sys.exit(main())
