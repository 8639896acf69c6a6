#!/usr/bin/env python3
"""Packs the typed text form of a player's-file fixture into its bytes, from the documented
encodings alone (pre, u8/u32/i32/i64/f32 with xN, bool, str, uuid, text, hex; '#' comments).
usage: save_fixture_pack.py FIXTURE OUT"""
import shlex
import struct
import sys

FORMATS = {"u8": "<B", "u32": "<I", "i32": "<i", "i64": "<q", "f32": "<f", "bool": "<B"}


def pack_line(words):
    kind, args = words[0], words[1:]
    if kind == "pre":
        return bytes([int(args[0]), int(args[1])])
    if kind in FORMATS:
        times = 1
        if len(args) == 2 and args[1].startswith("x"):
            times = int(args[1][1:])
        elif len(args) != 1:
            raise ValueError("one value and an optional xN")
        value = float(args[0]) if kind == "f32" else int(args[0], 0)
        return struct.pack(FORMATS[kind], value) * times
    if kind == "str":
        text = args[0].encode()
        return struct.pack("<I", len(text)) + text
    if kind == "uuid":
        raw = bytes.fromhex(args[0].replace("-", ""))
        if len(raw) != 16:
            raise ValueError("a uuid has 16 bytes")
        return raw
    if kind == "text":
        return args[0].encode()
    if kind == "hex":
        return bytes(int(a, 16) for a in args)
    raise ValueError("unknown kind " + kind)


def main():
    out = bytearray()
    with open(sys.argv[1], encoding="utf-8") as fixture:
        for number, line in enumerate(fixture, 1):
            words = shlex.split(line, comments=True)
            if not words:
                continue
            try:
                out += pack_line(words)
            except (ValueError, IndexError) as error:
                sys.exit("%s:%d: %s" % (sys.argv[1], number, error))
    with open(sys.argv[2], "wb") as target:
        target.write(out)


if __name__ == "__main__":
    main()
