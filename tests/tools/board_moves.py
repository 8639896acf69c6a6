#!/usr/bin/env python3
"""Counts the moves of a board as `zgamedata level` and `play` print it, independently of
the game's code: every swap of two right or lower neighbours (chips of different types,
neither locked) that leaves a window of three matchable chips of one type (a multi ball
takes any type, a prize ball breaks a line). Reads the board from stdin."""
import re
import sys

MULTI = {21}
PRIZE = {30, 31, 32}
LINE = 3


def parse(lines):
    grid = []
    for line in lines:
        row = []
        for token in line.split():
            chip = re.search(r"c(\d+)", token)
            inactive = token.endswith("i")
            locked = chip is not None and re.search(r"c\d+[lL]", token) is not None
            row.append((int(chip.group(1)) if chip and not inactive else None, locked))
        grid.append(row)
    return grid


def has_line(types, width, height):
    def window(cells):
        kinds = [types[c] for c in cells]
        if any(k is None or k in PRIZE for k in kinds):
            return False
        return len({k for k in kinds if k not in MULTI}) <= 1

    for y in range(height):
        for x in range(width):
            if x + LINE <= width and window([y * width + x + i for i in range(LINE)]):
                return True
            if y + LINE <= height and window([(y + i) * width + x for i in range(LINE)]):
                return True
    return False


def main():
    grid = parse([l for l in sys.stdin.read().splitlines() if l.strip()])
    height, width = len(grid), len(grid[0])
    types = [cell[0] for row in grid for cell in row]
    locked = [cell[1] for row in grid for cell in row]
    moves = 0
    for i in range(width * height):
        for n in ([i + 1] if (i + 1) % width else []) + ([i + width] if i + width < width * height else []):
            if types[i] is None or types[n] is None or locked[i] or locked[n] or types[i] == types[n]:
                continue
            swapped = list(types)
            swapped[i], swapped[n] = swapped[n], swapped[i]
            if has_line(swapped, width, height):
                moves += 1
    print(moves)


main()
