#!/usr/bin/env bash
# The demo refuses a command line it cannot follow: status 2 and the usage text, before
# any window opens.
#   common_dialogs_demo_usage_test.sh DEMO
set -u
demo=$1
status=0
for args in --no-such-option "--frames 0" "--frames ten" --screenshot "--echo-events --open"; do
  # shellcheck disable=SC2086  # the row's arguments are words
  out=$("$demo" $args 2>&1)
  code=$?
  if [ "$code" != 2 ] || ! grep -q "^usage: common_dialogs_demo" <<<"$out"; then
    echo "common_dialogs_demo usage: '$args' ended with $code: $out" >&2
    status=1
  fi
done
exit $status
