#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: apt-get runs only when something is missing.
# Without root or sudo a missing package is an error, never a skipped step.
# Usage: install-deps.sh [--stamp FILE] [--recheck] [--fuzz]
#   --stamp FILE  skip the check while FILE holds this package list's key; write it
#                 after a check that found (or installed) everything
#   --recheck     check even when the stamp matches; exit 1 when nothing was missing,
#                 so a failed build that a missing package did not cause stays failed
#   --fuzz        accepted for older callers; clang is always in the list now
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache mold
  # the sanitizer build's compiler, with its ASan, UBSan and libFuzzer runtimes
  clang libclang-rt-dev
  # libraries the engine links
  libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri libegl-dev libpugixml-dev zlib1g-dev libpng-dev libjpeg-dev
  libogg-dev libtheora-dev libvorbis-dev libxmp-dev libirrlicht-dev libboost-dev
  libcurl4-openssl-dev libfreetype-dev fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils sox clang-format python3
  # locale sources, to test number reading under a decimal-comma locale
  locales
)

stamp=
recheck=0
while [ $# -gt 0 ]; do
  case $1 in
    --stamp) stamp=$2; shift 2 ;;
    --recheck) recheck=1; shift ;;
    --fuzz) shift ;;
    *) echo "usage: $0 [--stamp FILE] [--recheck] [--fuzz]" >&2; exit 2 ;;
  esac
done

key=$(printf '%s\n' "${packages[@]}" | sha256sum | cut -d' ' -f1)
if [ -n "$stamp" ] && [ "$recheck" -eq 0 ] && [ "$(cat "$stamp" 2>/dev/null)" = "$key" ]; then
  exit 0
fi

# One query for the whole list; a package dpkg has never heard of prints nothing.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
present=$(sed -n 's/ installed$//p' <<<"$installed")
mapfile -t missing < <(printf '%s\n' "${packages[@]}" | grep -vxF -e "" ${present:+-e "$present"} || true)

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif [ "$recheck" -eq 1 ]; then
  [ -n "$stamp" ] && mkdir -p "$(dirname "$stamp")" && echo "$key" >"$stamp"
  exit 1
fi

if [ -n "$stamp" ]; then
  mkdir -p "$(dirname "$stamp")"
  echo "$key" >"$stamp"
fi
