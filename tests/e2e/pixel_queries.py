#!/usr/bin/env python3
# Which queries an image does not answer, one line each: one decode of the image (a
# binary PPM on standard input), every query read from it. A query, one a line of the
# first argument, is "x y r g b what..." (that pixel is that colour, within 2), "some x0
# y0 x1 y1 r g b tol what..." (some pixel of that rectangle, both corners included, is
# that colour within tol on every channel), "none ..." (no pixel of it is) or "band x0 y0
# x1 y1 half skip r g b tol what..." (some pixel within half of the segment from (x0, y0)
# to (x1, y1), farther than skip from both its ends, is that colour within tol) or "sides x
# y near far half r g b r g b tol what..." (at least three of the four boxes beside (x, y),
# from near to far along right, left, down and up and within half across, hold a pixel
# of either colour within tol: a ring round (x, y) that may be hidden on one side).
import re, sys
data = sys.stdin.buffer.read()
head = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
if not head:
    print("the image could not be decoded")
    sys.exit()
w, h, at = int(head.group(1)), int(head.group(2)), head.end()
def rgb(x, y):
    x, y = min(max(x, 0), w - 1), min(max(y, 0), h - 1)
    return data[at + (y * w + x) * 3 : at + (y * w + x) * 3 + 3]
for q in sys.argv[1].splitlines():
    f = q.split()
    if f and f[0] in ("some", "none"):
        x0, y0, x1, y1, r, g, b, tol = (int(v) for v in f[1:9])
        lo = [max(v - tol, 0) for v in (r, g, b)]
        hi = [min(v + tol, 255) for v in (r, g, b)]
        found = any(lo[0] <= p[0] <= hi[0] and lo[1] <= p[1] <= hi[1] and lo[2] <= p[2] <= hi[2]
                    for y in range(max(y0, 0), min(y1, h - 1) + 1)
                    for row in [data[at + (y * w + max(x0, 0)) * 3 : at + (y * w + min(x1, w - 1) + 1) * 3]]
                    for p in zip(row[0::3], row[1::3], row[2::3]))
        if f[0] == "some" and not found:
            print(" ".join(f[9:]), "nowhere in", x0, y0, x1, y1, "is", r, g, b, "within", tol)
        if f[0] == "none" and found:
            print(" ".join(f[9:]), "somewhere in", x0, y0, x1, y1, "is", r, g, b, "within", tol)
        continue
    if f and f[0] == "band":
        x0, y0, x1, y1, half, skip, r, g, b, tol = (int(v) for v in f[1:11])
        dx, dy = x1 - x0, y1 - y0
        length2 = max(dx * dx + dy * dy, 1)
        def on_band(x, y):
            t = min(max(((x - x0) * dx + (y - y0) * dy) / length2, 0.0), 1.0)
            return ((x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= half * half
                    and (x - x0) ** 2 + (y - y0) ** 2 > skip * skip
                    and (x - x1) ** 2 + (y - y1) ** 2 > skip * skip)
        lo = [max(v - tol, 0) for v in (r, g, b)]
        hi = [min(v + tol, 255) for v in (r, g, b)]
        left, right = max(min(x0, x1) - half, 0), min(max(x0, x1) + half, w - 1)
        # Every other pixel of every other row: a key colour is a flat area of 5 x 5 at least.
        found = any(True
                    for y in range(max(min(y0, y1) - half, 0), min(max(y0, y1) + half, h - 1) + 1, 2)
                    for row in [data[at + (y * w + left) * 3 : at + (y * w + right + 1) * 3]]
                    for x, p in enumerate(zip(row[0::6], row[1::6], row[2::6]))
                    if lo[0] <= p[0] <= hi[0] and lo[1] <= p[1] <= hi[1] and lo[2] <= p[2] <= hi[2]
                    and on_band(left + 2 * x, y))
        if not found:
            print(" ".join(f[11:]), "nowhere within", half, "of", x0, y0, "to", x1, y1, "is", r, g, b, "within", tol)
        continue
    if f and f[0] == "sides":
        x, y, near, far, half = (int(v) for v in f[1:6])
        colours = [[int(v) for v in f[6:9]], [int(v) for v in f[9:12]]]
        tol = int(f[12])
        def shows(x0, y0, x1, y1):
            return any(any(abs(p[0] - c[0]) <= tol and abs(p[1] - c[1]) <= tol and abs(p[2] - c[2]) <= tol
                           for c in colours)
                       for yy in range(max(y0, 0), min(y1, h - 1) + 1)
                       for row in [data[at + (yy * w + max(x0, 0)) * 3 : at + (yy * w + min(x1, w - 1) + 1) * 3]]
                       for p in zip(row[0::3], row[1::3], row[2::3]))
        boxes = {"right": (x + near, y - half, x + far, y + half), "left": (x - far, y - half, x - near, y + half),
                 "down": (x - half, y + near, x + half, y + far), "up": (x - half, y - far, x + half, y - near)}
        seen = [side for side, box in boxes.items() if shows(*box)]
        if len(seen) < 3:
            print(" ".join(f[13:]), "shows", " or ".join(" ".join(map(str, c)) for c in colours), "within", tol,
                  "on", len(seen), "of the four sides round", x, y, "(" + (" ".join(seen) or "none") + "), not three")
        continue
    x, y = int(f[0]), int(f[1])
    want = [int(v) for v in f[2:5]]
    got = rgb(x, y)
    if any(abs(a - b) > 2 for a, b in zip(got, want)):
        x, y = min(max(x, 0), w - 1), min(max(y, 0), h - 1)
        print(" ".join(f[5:]), "at", x, y, "is", ",".join(map(str, got)), "not", ",".join(map(str, want)))
