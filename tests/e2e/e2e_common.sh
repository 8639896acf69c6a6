# Shell pieces every whole-program test shares; sourced after the script has set `out`
# (its output folder), `with_xvfb`, `caption` (the window's title) and defined `fail`.
# Every wait is bounded.

e2e_common_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Outside: runs the calling script again under a private Xvfb of `screen` (WxHxD) with a
# fresh home, runtime and data folders inside $out, and exits with its status (saying
# "NAME e2e: passed" when it passed). Inside that run it returns at once. Variables the
# script exports before the call (an audio driver) reach the inner run.
e2e_reexec_under_xvfb() {  # name screen script [args...]
  [ "${ZANT_E2E_INSIDE:-}" = "" ] || return 0
  local name=$1 screen=$2
  shift 2
  rm -rf "$out"
  mkdir -p "$out/home" "$out/runtime"
  chmod 700 "$out/runtime"
  export HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
  export ZANT_NO_MESSAGE_BOX=1
  unset SDL_VIDEODRIVER
  ZANT_E2E_INSIDE=1 ZANT_XVFB_SCREEN=$screen "$with_xvfb" bash "$@"
  echo "$name e2e: passed; screenshots in $out"
  exit 0
}

demo_pid=
demo_status=

# Sleeps SECONDS without starting a process: a timed read of a pipe this shell holds both
# ends of, so nothing ever arrives. On a loaded machine a `sleep` started at every turn
# of a poll costs more than the poll. A shell where the pipe cannot be made sleeps.
e2e_nap_fd=
e2e_nap() {  # seconds
  # (The braces keep the quieted stderr from outliving the exec.)
  if [ -z "$e2e_nap_fd" ]; then { exec {e2e_nap_fd}<> <(:); } 2>/dev/null || e2e_nap_fd=none; fi
  if [ "$e2e_nap_fd" = none ]; then
    sleep "$1"
  else
    read -r -t "$1" -u "$e2e_nap_fd" _ || true
  fi
}

# Microseconds since the epoch, into e2e_now_us (no process started).
e2e_now() {
  e2e_now_us=${EPOCHREALTIME//[!0-9]/}
}

# A demo still running when the script ends is killed.
cleanup() {
  if [ -n "$demo_pid" ]; then
    kill -KILL "$demo_pid" 2>/dev/null
    # Its status is the kill's; under errexit it would end the cleanup here.
    wait "$demo_pid" 2>/dev/null || true
  fi
  [ -z "${out:-}" ] || rm -rf "$out/.pixels"
  return 0
}
trap cleanup EXIT

# Waits at most $1 seconds for the demo to end and sets demo_status; a demo still
# running then is killed and the test fails. Not in a subshell: only this shell can
# wait for the demo.
wait_demo() {  # seconds
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$demo_pid" 2>/dev/null || break
    e2e_nap 0.1
  done
  if kill -0 "$demo_pid" 2>/dev/null; then
    kill -KILL "$demo_pid" 2>/dev/null
    wait "$demo_pid" 2>/dev/null || true
    demo_pid=
    fail "the demo did not end within $1 s"
  fi
  demo_status=0
  wait "$demo_pid" || demo_status=$?
  demo_pid=
}

# The demo's window id, or nothing within 30 s (a loaded machine maps it late). Asked
# every 50 ms: xdotool's own --sync asks only every half second.
find_window() {
  local e2e_now_us end found
  e2e_now
  end=$((e2e_now_us + 30000000))
  while :; do
    found=$(xdotool search --name "$caption" 2>/dev/null) || true
    if [ -n "$found" ]; then
      echo "${found%%$'\n'*}"
      return 0
    fi
    e2e_now
    [ "$e2e_now_us" -lt "$end" ] || return 0
    e2e_nap 0.05
  done
}

# ImageMagick's words for a pixel as R,G,B: an sRGB triple, or a grey level (it says
# "gray(N)" for an image whose every pixel is grey, a black window among them); anything
# else unchanged.
rgb_words() {
  sed -E -e 's/^srgba?\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/' -e 's/^graya?\(([0-9]+)[,)].*/\1,\1,\1/'
}

# Pixel probes read one decode of each image: its first probe has ImageMagick write the
# image's raw RGB bytes into $out/.pixels/, and every later probe of it reads three bytes
# there. Starting ImageMagick costs far more than a decode, and a check asks many pixels
# of one screenshot. Probes run in command substitutions, so what is known of a decode
# lives in files, not variables: the image's size, change time and inode beside its
# bytes, so a screenshot taken again into the same file is decoded again. The newest few
# decodes are kept (a 1024x768 one is 2.4 MB); the folder goes at exit.
e2e_decoded() {  # image: sets e2e_raw (the bytes), e2e_raw_w and e2e_raw_h; fails when it cannot
  [ -n "${out:-}" ] || return 1
  local dir="$out/.pixels" key name stamp seen size kept oldest file
  key=$(stat -L -c '%s %.9Y %.9Z %i' -- "$1" 2>/dev/null) || return 1
  # ImageMagick reads % and [ in a file name it writes as its own syntax.
  name=${1//\//_}
  [[ "${#name}" -le 200 && "$name" != *[%[]* ]] || return 1
  e2e_raw="$dir/$name.rgb"
  stamp="$dir/$name.key"
  if [ -f "$stamp" ] && [ -f "$e2e_raw" ]; then
    { read -r seen && read -r e2e_raw_w e2e_raw_h; } <"$stamp" || seen=
    [ "$seen" != "$key" ] || return 0
  fi
  mkdir -p "$dir" || return 1
  rm -f "$stamp"
  while :; do
    kept=0 oldest=
    for file in "$dir"/*.rgb; do
      [ -f "$file" ] && [ "$file" != "$e2e_raw" ] || continue
      kept=$((kept + 1))
      if [ -z "$oldest" ] || [ "$file" -ot "$oldest" ]; then oldest=$file; fi
    done
    [ "$kept" -ge 4 ] || break
    rm -f "$oldest" "${oldest%.rgb}.key"
  done
  size=$(convert "$1" -alpha off -depth 8 -write "rgb:$e2e_raw" -format '%w %h' info: 2>/dev/null) || return 1
  [[ "$size" =~ ^([0-9]+)\ ([0-9]+)$ ]] || return 1
  e2e_raw_w=${BASH_REMATCH[1]} e2e_raw_h=${BASH_REMATCH[2]}
  printf '%s\n%s\n' "$key" "$size" >"$stamp"
}

# R,G,B of one pixel of an image, or ImageMagick's own words when it is not a colour.
# A point off the image answers the nearest edge pixel, as ImageMagick does.
pixel() {  # image x y
  local x=$2 y=$3 r g b e2e_raw e2e_raw_w e2e_raw_h
  if [[ "$x" =~ ^-?[0-9]+$ && "$y" =~ ^-?[0-9]+$ ]] && e2e_decoded "$1"; then
    if ((x < 0)); then x=0; elif ((x >= e2e_raw_w)); then x=$((e2e_raw_w - 1)); fi
    if ((y < 0)); then y=0; elif ((y >= e2e_raw_h)); then y=$((e2e_raw_h - 1)); fi
    read -r r g b < <(od -An -tu1 -v -j $(((y * e2e_raw_w + x) * 3)) -N3 -- "$e2e_raw" 2>/dev/null) || true
    if [[ "${r:-},${g:-},${b:-}" =~ ^[0-9]+,[0-9]+,[0-9]+$ ]]; then
      echo "$r,$g,$b"
      return 0
    fi
  fi
  # Whatever the raw path cannot answer, ImageMagick answers in its own words.
  convert "$1" -format "%[pixel:p{$2,$3}]" info: | rgb_words
}

within() {  # value expected tolerance
  local d=$(($1 > $2 ? $1 - $2 : $2 - $1))
  [ "$d" -le "$3" ]
}

# Whether pixel (x, y) of an image matches r,g,b within a tolerance.
matches() {  # image x y r g b tolerance
  local got gr gg gb
  got=$(pixel "$1" "$2" "$3") || return 1
  IFS=, read -r gr gg gb <<<"$got"
  [[ "$gr$gg$gb" =~ ^[0-9]+$ ]] || return 1
  within "$gr" "$4" "$7" && within "$gg" "$5" "$7" && within "$gb" "$6" "$7"
}

# Waits until the demo has printed the whole line at least N times (into $stdout_file);
# fails saying so when the bound runs out or the demo ends first.
e2e_wait_count() {  # line count seconds
  local end=$((SECONDS + $3)) n
  # The demo's output file may not exist yet (the background start opens it): that counts
  # as no line, not as an error that would end the wait at once.
  while n=$(grep -cx -- "$1" "$stdout_file" 2>/dev/null); [ "${n:-0}" -lt "$2" ]; do
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before printing '$1' $2 time(s)"
    [ "$SECONDS" -lt "$end" ] || fail "'$1' was not printed $2 time(s) within $3 s"
    e2e_nap 0.02
  done
}

# Holds the key down until the demo prints the line once more, then lets it go: the demo
# has seen the press in one of its frames, however loaded the machine.
e2e_press_until() {  # key line seconds
  local before
  before=$(grep -cx -- "$2" "$stdout_file" || true)
  xdotool keydown "$1"
  e2e_wait_count "$2" $((before + 1)) "$3"
  xdotool keyup "$1"
}

# A press and a release of the left button where the pointer is, each edge held until the
# demo prints it ("mouse_down button=0", "mouse_up button=0": the GUI demos' echo): a
# program reads its input once a frame and misses a press that comes and goes between two
# reads, however long a fixed pause on a loaded machine.
e2e_click_seen() {  # seconds
  local downs ups
  downs=$(grep -cx -- 'mouse_down button=0' "$stdout_file" || true)
  ups=$(grep -cx -- 'mouse_up button=0' "$stdout_file" || true)
  xdotool mousedown 1
  e2e_wait_count 'mouse_down button=0' $((downs + 1)) "$1"
  xdotool mouseup 1
  e2e_wait_count 'mouse_up button=0' $((ups + 1)) "$1"
}

# Screenshots of $window into $out/NAME.png until CHECK (a command that gets the image's
# path as its last argument) passes, at most SECONDS; prints the image's path. When the
# bound runs out the last screenshot stays for the caller's own checks to explain, and
# a line on stderr says so.
e2e_shot_until() {  # name seconds check...
  local image="$out/$1.png" end=$((SECONDS + $2))
  shift 2
  while :; do
    timeout 20 import -window "$window" "$image" || fail "import could not capture the window"
    "$@" "$image" && break
    if [ "$SECONDS" -ge "$end" ]; then
      echo "e2e: $(basename "$image") did not show what was awaited within the bound" >&2
      break
    fi
    e2e_nap 0.05
  done
  echo "$image"
}

# Whether a window shows anything but black, asked every 50 ms by one process that reads
# the window's pixels straight from the server (no image file, no decode), until it does,
# the process PID has ended or SECONDS have passed: status 0, 3 and 4. Any other status:
# the question could not be asked this way. Given a point, a tolerance and colours
# ("x y tol r,g,b..."), it waits instead until that pixel of the window is one of the
# colours within the tolerance on every channel: status 10 for the first colour, 11 for the
# second, and so on; 3 and 4 as before. It prints "watching" once it reads the pixels. A
# pixel a screenshot would take too long to catch.
e2e_drawn_poller='
import ctypes as C, os, sys, time
window, pid, seconds = int(sys.argv[1], 0), int(sys.argv[2]), float(sys.argv[3])
point = [int(v) for v in sys.argv[4:7]]
colours = [[int(v) for v in c.split(",")] for c in sys.argv[7:]]
x = C.CDLL("libX11.so.6")
class Image(C.Structure):
    _fields_ = [(n, C.c_int) for n in ("width", "height", "xoffset", "format")] + [("data", C.c_void_p)] + \
        [(n, C.c_int) for n in ("byte_order", "unit", "bit_order", "pad", "depth", "bytes_per_line", "bits_per_pixel")] + \
        [(n, C.c_ulong) for n in ("red_mask", "green_mask", "blue_mask")]
x.XOpenDisplay.restype = C.c_void_p
x.XOpenDisplay.argtypes = [C.c_char_p]
x.XGetGeometry.argtypes = [C.c_void_p, C.c_ulong, C.POINTER(C.c_ulong)] + [C.POINTER(C.c_int)] * 2 + [C.POINTER(C.c_uint)] * 4
x.XGetImage.restype = C.POINTER(Image)
x.XGetImage.argtypes = [C.c_void_p, C.c_ulong, C.c_int, C.c_int, C.c_uint, C.c_uint, C.c_ulong, C.c_int]
x.XDestroyImage.argtypes = [C.POINTER(Image)]
# A window not viewable yet, or gone, is an X error: it answers "not drawn", not an exit.
on_error = C.CFUNCTYPE(C.c_int, C.c_void_p, C.c_void_p)(lambda display, event: 0)
x.XSetErrorHandler(on_error)
display = x.XOpenDisplay(None)
if not display:
    sys.exit(2)

def channel(pixel, mask):
    shift = (mask & -mask).bit_length() - 1
    return ((pixel & mask) >> shift) * 255 // max(mask >> shift, 1)

# The index of the colour the point shows, or None.
def seen():
    image = x.XGetImage(display, window, point[0], point[1], 1, 1, 0xFFFFFFFF, 2)
    if not image:
        return None
    try:
        i = image.contents
        size = i.bits_per_pixel // 8
        pixel = int.from_bytes(C.string_at(i.data, size), "little" if i.byte_order == 0 else "big")
        rgb = [channel(pixel, m) for m in (i.red_mask, i.green_mask, i.blue_mask)]
        return next((n for n, c in enumerate(colours) if all(abs(a - b) <= point[2] for a, b in zip(rgb, c))), None)
    finally:
        x.XDestroyImage(image)

def drawn():
    root, at, size = C.c_ulong(), [C.c_int() for _ in range(2)], [C.c_uint() for _ in range(4)]
    if not x.XGetGeometry(display, window, C.byref(root), *map(C.byref, at + size)):
        return False
    image = x.XGetImage(display, window, 0, 0, size[0].value, size[1].value, 0xFFFFFFFF, 2)
    if not image:
        return False
    try:
        i = image.contents
        pixels = bytearray(C.string_at(i.data, i.bytes_per_line * i.height))
        if i.bits_per_pixel == 32:
            # The byte of each pixel that holds no colour (X leaves it unspecified) is cleared.
            mask = i.red_mask | i.green_mask | i.blue_mask
            for byte in range(4):
                shift = 8 * (byte if i.byte_order == 0 else 3 - byte)
                if not (mask >> shift) & 0xFF:
                    pixels[byte::4] = bytes(len(pixels[byte::4]))
        return pixels != bytes(len(pixels))
    finally:
        x.XDestroyImage(image)

def running():
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except OSError:
        return False

end = time.monotonic() + seconds
if colours:
    print("watching", flush=True)
while True:
    if colours:
        found = seen()
        if found is not None:
            sys.exit(10 + found)
    elif drawn():
        sys.exit(0)
    if not running():
        sys.exit(3)
    if time.monotonic() >= end:
        sys.exit(4)
    time.sleep(0.05)
'

# e2e_shot_until run in this shell with `e2e_noted` before its check, so the verdict of the
# last check stays: sets `shot` (the image) and `shot_ok` (0 when the check passed), and a
# failed wait need not be checked twice.
e2e_shot_noted() {  # name seconds e2e_noted check...
  local name=$1
  shot_ok=1
  e2e_shot_until "$@" >/dev/null
  shot=$out/$name.png
}
e2e_noted() {  # check... image: the check, its verdict kept in shot_ok
  shot_ok=0
  "$@" || shot_ok=1
  return "$shot_ok"
}

# Waits until the window shows anything but black (the demo has presented a frame), at
# most SECONDS.
e2e_wait_drawn() {  # seconds
  local status=0 end brightest
  python3 -c "$e2e_drawn_poller" "$window" "$demo_pid" "$1" 2>/dev/null || status=$?
  case $status in
    0) return 0 ;;
    3) fail "the demo ended before it drew a frame" ;;
    4) fail "the window showed no frame within $1 s" ;;
  esac
  # No python or no libX11 to ask with: ImageMagick answers from a capture (bounded: it
  # waits for ever on a window that has gone).
  end=$((SECONDS + $1))
  while :; do
    brightest=$(timeout 10 convert "x:$window" -format '%[fx:maxima>0?1:0]' info: 2>/dev/null) || brightest=0
    [ "$brightest" = 1 ] && return 0
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before it drew a frame"
    [ "$SECONDS" -lt "$end" ] || fail "the window showed no frame within $1 s"
    e2e_nap 0.1
  done
}

# Ends the running demo one way and fails unless it ends with status 0 within BOUND
# milliseconds: escape (the key held until the demo has ended), close (the close
# button's request, through $close_request) or term (SIGTERM). Sets demo_exit_ms. Not
# in a subshell: only this shell can wait for the demo.
e2e_end_within() {  # escape|close|term bound_ms
  local how=$1 bound=$2 start e2e_now_us
  if [ "$how" = escape ]; then
    timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
  fi
  e2e_now
  start=$e2e_now_us
  case $how in
    escape) xdotool keydown Escape ;;
    close) "$close_request" "$window" || fail "the close request could not be sent" ;;
    term) kill -TERM "$demo_pid" ;;
    *) fail "no way to end a demo called '$how'" ;;
  esac
  while kill -0 "$demo_pid" 2>/dev/null; do
    e2e_now
    demo_exit_ms=$(((e2e_now_us - start) / 1000))
    if [ "$demo_exit_ms" -gt "$bound" ]; then
      [ "$how" != escape ] || xdotool keyup Escape
      fail "$how did not end the demo within $bound ms"
    fi
    e2e_nap 0.01
  done
  e2e_now
  demo_exit_ms=$(((e2e_now_us - start) / 1000))
  [ "$how" != escape ] || xdotool keyup Escape
  [ "$demo_exit_ms" -le "$bound" ] || fail "$how ended the demo only after $demo_exit_ms ms, not within $bound ms"
  demo_status=0
  wait "$demo_pid" || demo_status=$?
  demo_pid=
  [ "$demo_status" = 0 ] || fail "$how ended the demo with status $demo_status"
}

# One printing of the whole line, as e2e_wait_count waits for it.
wait_line() {  # line seconds
  e2e_wait_count "$1" 1 "$2"
}

# Screenshot of $window into $out/NAME.png; prints its path. (import waits for ever on a
# window that has gone, hence the bound.)
shot() {  # name
  timeout 20 import -window "$window" "$out/$1.png" || fail "import could not capture the window"
  echo "$out/$1.png"
}

# left top right bottom of a control, from the demo's last "bounds id=ID" line.
bounds() {  # id
  local line
  line=$(grep "^bounds id=$1 " "$stdout_file" | tail -n1) || fail "no bounds line for $1"
  echo "${line#"bounds id=$1 "}"
}

# Fails naming WHAT unless the image's pixel is the colour within the tolerance.
expect_pixel() {  # image x y r g b tolerance what
  matches "$1" "$2" "$3" "$4" "$5" "$6" "$7" ||
    fail "$8: pixel ($2, $3) of $(basename "$1") is $(pixel "$1" "$2" "$3"), not $4,$5,$6"
}

# Waits until the HTML log holds TEXT (tags and &nbsp; dropped), at most SECONDS; fails
# saying so when the bound runs out or the program ends first. For programs that print
# nothing on stdout (the game).
e2e_wait_log() {  # log_file text seconds
  local end=$((SECONDS + $3))
  until sed -e 's/<[^>]*>/ /g' -e 's/&nbsp;/ /g' "$1" 2>/dev/null | grep -qF -- "$2"; do
    kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before its log said '$2'"
    [ "$SECONDS" -lt "$end" ] || fail "the log did not say '$2' within $3 s"
    e2e_nap 0.05
  done
}

# Which of the queries (one a line; tests/e2e/pixel_queries.py says them) an image does
# not answer, one line each; nothing when it answers all. One decode of the image.
e2e_pixels_missing() {  # image queries
  convert "$1" -alpha off -depth 8 ppm:- | python3 "$e2e_common_dir/pixel_queries.py" "$2"
}
