# Sourced by the game's e2e scripts that start from a prepared player.
# e2e_prepare_player DIR writes DIR/profiles.plain, the list (current player "Ann", one profile
# {"Ann", timed, "1.dat"}, written by hand), and DIR/1.plain, Ann's file: a new player given a
# uuid by a copy (the game keeps a non-nil one as it is), then her play mode (the int32 at
# offset 24) set to timed, as her profile says. The caller's `tool` runs zsave with the
# content's settings.
e2e_prepare_player() {
  local prep=$1
  mkdir -p "$prep"
  python3 - "$prep/profiles.plain" <<'PY'
import struct, sys
def text(s):
    return struct.pack("<I", len(s)) + s
body = (b"ZOLV" + text(b"serialization::archive") + bytes([7, 4, 4, 4, 8]) + struct.pack("<I", 1)
        + text(b"Ann") + b"\0\0" + struct.pack("<II", 1, 0) + b"\0\0" + text(b"Ann") + struct.pack("<i", 1)
        + text(b"1.dat"))
assert len(body) == 78
open(sys.argv[1], "wb").write(body)
PY
  tool new "$prep/new.dat"
  tool copy "$prep/new.dat" "$prep/copied.dat"
  tool unscramble "$prep/copied.dat" "$prep/1.plain"
  printf '\001\000\000\000' | dd of="$prep/1.plain" bs=1 seek=24 conv=notrunc status=none
  tool check "$prep/1.plain"
}
