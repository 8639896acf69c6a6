#!/usr/bin/env python3
"""Which headers the files of a build pay for.

Preprocesses every translation unit of BUILD_DIR/compile_commands.json (or those whose
path matches --match) with GCC's -H and prints:
  - the preprocessed lines per unit (average and the largest units);
  - the headers that cost most over the whole build: lines the header and everything it
    brings in add to each unit that includes it, summed over those units. Only a
    header's first entry into a unit counts, as the compiler reads it once.
Usage: header-cost.py [BUILD_DIR] [--match REGEX] [--top N] [--jobs N]
"""
import argparse
import collections
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def preprocess_args(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    while args and os.path.basename(args[0]) in ("ccache", "env") or (args and "=" in args[0]):
        args = args[1:]
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    return out + ["-E", "-H", "-o", "/dev/null"]


line_counts = {}


def lines_of(path):
    n = line_counts.get(path)
    if n is None:
        try:
            with open(path, "rb") as f:
                n = f.read().count(b"\n")
        except OSError:
            n = 0
        line_counts[path] = n
    return n


def analyse(entry):
    run = subprocess.run(preprocess_args(entry), cwd=entry["directory"], capture_output=True, text=True)
    tree = []  # (depth, path)
    for line in run.stderr.splitlines():
        m = re.match(r"^(\.+) (.*)$", line)
        if m:
            tree.append((len(m.group(1)), os.path.normpath(os.path.join(entry["directory"], m.group(2)))))
    # Transitive size of each header entry: its own lines plus its subtree's.
    costs = collections.Counter()
    stack = []  # [depth, path, total]
    def close(upto):
        while stack and stack[-1][0] >= upto:
            depth, path, total = stack.pop()
            costs[path] += total
            if stack:
                stack[-1][2] += total
    for depth, path in tree:
        close(depth)
        stack.append([depth, path, lines_of(path)])
    close(0)
    own = lines_of(entry["file"])
    return entry["file"], own + sum(lines_of(p) for _, p in tree), costs


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--match", default="")
    ap.add_argument("--top", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    opt = ap.parse_args()
    db = os.path.join(opt.build, "compile_commands.json")
    try:
        with open(db) as f:
            entries = json.load(f)
    except OSError as e:
        sys.exit(f"header-cost: cannot read {db}: {e}")
    pattern = re.compile(opt.match)
    entries = [e for e in entries if pattern.search(e["file"]) and e["file"].endswith((".cpp", ".cc", ".cxx"))]
    if not entries:
        sys.exit("header-cost: no translation unit matches")
    root = os.path.commonpath([e["file"] for e in entries])
    with ThreadPoolExecutor(opt.jobs) as pool:
        results = list(pool.map(analyse, entries))

    total = sum(r[1] for r in results)
    print(f"header-cost: {len(results)} units, {total / 1e6:.1f} million preprocessed lines, "
          f"{total / len(results):,.0f} lines a unit")
    print("largest units (preprocessed lines):")
    for path, n, _ in sorted(results, key=lambda r: -r[1])[:opt.top]:
        print(f"  {n:9,d}  {os.path.relpath(path, root)}")
    paid = collections.Counter()
    users = collections.Counter()
    for _, _, costs in results:
        for path, n in costs.items():
            paid[path] += n
            users[path] += 1
    print("headers by lines paid over the build (with what they include; units that include them):")
    for path, n in paid.most_common(opt.top):
        print(f"  {n / 1e6:7.2f} M  {users[path]:4d}  {path}")


if __name__ == "__main__":
    main()
