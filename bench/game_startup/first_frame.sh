#!/usr/bin/env bash
# The game program's time to its first drawn frame (the first splash item fading in from
# black) and its CPU share over 2 s of that item, beside engine_smoke at its overlay:
# figures without a target (the machine's load moves them). The shipped item stands 1.5 s:
# give it a program whose first item stands longer than the span (a copy beside a pak
# whose splash list says so). Run it under a display:
#   scripts/with-xvfb.sh bench/game_startup/first_frame.sh build/quillomar \
#     build/engine_smoke build/engine_smoke.pak
# Usage: first_frame.sh QUILLOMAR ENGINE_SMOKE SMOKE_PAK
set -uo pipefail

game=$1
smoke=$2
smoke_pak=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/zant-first-frame.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime ZANT_NO_MESSAGE_BOX=1 SDL_AUDIODRIVER=dummy

now() { date +%s.%N; }

# Seconds from the start until the window shows anything but black; empty when it never did.
first_frame() {  # caption pid start
  local window brightest
  for _ in $(seq 600); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -n1)
    if [ -n "$window" ]; then
      brightest=$(import -window "$window" png:- 2>/dev/null | convert - -format '%[fx:maxima>0?1:0]' info: 2>/dev/null)
      [ "$brightest" = 1 ] && { awk -v a="$3" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; return 0; }
    fi
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

cpu_share() {  # pid seconds
  local hz t0 t1 w0 w1
  hz=$(getconf CLK_TCK)
  t0=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
  w0=$(now)
  sleep "$2"
  t1=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
  w1=$(now)
  awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" 'BEGIN { printf "%.1f", 100 * (t1 - t0) / hz / (w1 - w0) }'
}

measure() {  # name caption settle_seconds command...
  local name=$1 caption=$2 settle=$3 start pid first share
  shift 3
  start=$(now)
  "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  if ! first=$(first_frame "$caption" "$pid" "$start"); then
    echo "first_frame: $name drew no frame" >&2
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
  fi
  sleep "$settle"
  share=$(cpu_share "$pid" 2)
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$name: first drawn frame after $first s; CPU share over 2 s: $share % of a core"
}

status=0
# The item has faded in within half a second of its first frame.
measure "quillomar (its first splash item)" '^Quillomar$' 0.5 "$game" || status=1
measure "engine_smoke (its overlay)" '^zant engine smoke$' 0.5 "$smoke" --pak "$smoke_pak" || status=1
exit $status
