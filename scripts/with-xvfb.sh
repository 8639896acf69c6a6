#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb (24-bit, GLX, cookie auth), stops
# the server afterwards whatever happens, and exits with the command's status.
# Usage: with-xvfb.sh COMMAND [ARGS...]   (ZANT_XVFB_SCREEN=WxHxD sets the screen)
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in Xvfb xauth; do
  command -v "$tool" >/dev/null || { echo "with-xvfb: $tool is not installed (scripts/install-deps.sh)" >&2; exit 2; }
done
screen=${ZANT_XVFB_SCREEN:-1280x1024x24}

work=$(mktemp -d "${TMPDIR:-/tmp}/zant-xvfb.XXXXXX")
# A pause without starting a process: a timed read of a pipe nobody writes.
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" _; }
xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill -TERM "$xvfb_pid" 2>/dev/null
    # Bounded: a server that ignores TERM for 5 s is killed.
    for _ in {1..500}; do kill -0 "$xvfb_pid" 2>/dev/null || break; nap 0.01; done
    kill -KILL "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
child=
# A signal goes on to the command, and the server stops once it has ended.
forward() {
  if [ -n "$child" ]; then kill -"$1" "$child" 2>/dev/null; else exit $((128 + $2)); fi
}
trap stop_xvfb EXIT
trap 'forward INT 2' INT
trap 'forward TERM 15' TERM

# The server reads every cookie in its file whatever display it names; clients then
# get an entry for the display the server chose.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$work/server-auth"
xauth -q -f "$work/server-auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# -displayfd: the server picks a free display and writes its number once it accepts
# clients, so nothing races on a guessed display. It writes into a pipe this script reads
# at once: the read returns the moment the number is there, or at the end of the file
# when the server dies first. -r: no key auto-repeat, so a key a test holds until the
# program has seen it types once however loaded the machine is.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" +extension GLX -nolisten tcp -noreset -r -auth "$work/server-auth" \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!

display=
read -r -t 10 display <"$work/display"
if [ -z "$display" ]; then
  echo "with-xvfb: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

export XAUTHORITY="$work/client-auth"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

# In the background, so a signal reaches the trap at once; stdin stays the caller's.
"$@" <&0 &
child=$!
while :; do
  wait "$child"
  status=$?
  # Above 128 the wait itself may have been cut short by a signal: wait again.
  if [ "$status" -gt 128 ] && kill -0 "$child" 2>/dev/null; then continue; fi
  break
done
exit "$status"
