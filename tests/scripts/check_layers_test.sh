#!/usr/bin/env bash
# The layer check on small trees of its own: one forbidden include per rule, alone in an
# otherwise clean tree, must fail the check and be named with its line; the clean tree,
# which holds every kind of include the order allows, must pass. The cases run side by
# side, each in a tree of its own.
# Usage: check_layers_test.sh CHECK_SCRIPT WORK_DIR
set -uo pipefail
check=$1
work=$2
rm -rf "$work"

put() {  # TREE FILE LINE...
  local tree=$1 file=$2
  shift 2
  mkdir -p "$tree/${file%/*}"
  printf '%s\n' "$@" >"$tree/$file"
}

clean_tree() {
  local t=$1
  put "$t" engine/inc/core/point.h '#pragma once'
  put "$t" engine/src/core/math/math.cpp '#include "core/point.h"' '#include <cmath>' '// #include "kernel/kernel.h"'
  put "$t" engine/inc/os/os.h '#include "core/point.h"'
  put "$t" engine/src/os/services/impl/CPosixFiles.h '#include "os/os.h"' '#include "platform/os/IFiles.h"'
  put "$t" engine/inc/kernel/kernel.h '#include "os/os.h"' '#include "kernel/KernelDesc.h"'
  put "$t" engine/inc/kernel/KernelDesc.h '#pragma once'
  put "$t" engine/src/kernel/Kernel.cpp '#include "kernel/kernel.h"' '#include "os/services/impl/CPosixFiles.h"' \
    '#include "kernel/KernelFactory.h"'
  put "$t" engine/src/kernel/KernelFactory.h '#include "platform/window/IDisplay.h"'
  put "$t" engine/inc/xml/CXmlNode.h '#include "kernel/kernel.h"'
  put "$t" engine/inc/objects/CSprite.h '#include "xml/CXmlNode.h"' '#include "resources/ISpriteCache.h"'
  put "$t" engine/src/objects/CSprite.cpp '#include "objects/CSprite.h"' '#include "systems/engine.h"' \
    '#include "ContentReads.h"'
  put "$t" engine/src/objects/ContentReads.h '#pragma once'
  put "$t" engine/inc/resources/ISpriteCache.h '#include "objects/CSprite.h"'
  put "$t" engine/src/resources/caches/impl/CGuiCache.h '#include "utils/gui_parsers/GuiReaders.h"'
  put "$t" engine/src/utils/gui_parsers/GuiReaders.h '#include "resources/ISpriteCache.h"'
  put "$t" engine/inc/systems/engine.h '#include "gui/AWidget.h"'
  put "$t" engine/src/systems/cursor/impl/CCursorSystem.h '#include "objects/CSprite.h"' \
    '#include "resources/caches/impl/CGuiCache.h"' '#include "platform/particles/IParticles.h"'
  put "$t" engine/inc/gui/AWidget.h '#include "systems/engine.h"'
  put "$t" engine/inc/EngineDesc.h '#include "kernel/KernelDesc.h"' '#include "systems/engine.h"'
  put "$t" engine/src/systems/Engine.cpp '#include "EngineDesc.h"'
  put "$t" tests/support/Fake.h '#include "systems/cursor/impl/CCursorSystem.h"'
  # The game: its own headers, beside the file or from game-code/src, and engine/inc.
  put "$t" game-code/src/scenes/game/depots/depot.h '#include "kernel/kernel.h"' '#include "xml/CXmlNode.h"'
  put "$t" game-code/src/scenes/game/depots/depot.cpp '#include "depot.h"' '#include <map>'
  put "$t" game-code/src/scenes/game/gamefield/field.h '#include "scenes/game/depots/depot.h"'
  put "$t" game-code/src/scenes/game/gamefield/field.cpp '#include "field.h"' '#include "../depots/depot.h"'
  put "$t" game-code/src/controls/fader.cpp '#include "objects/CSprite.h"' '#include "scenes/game/gamefield/field.h"'
  put "$t" platform/window/CWindow.cpp '#include "platform/window/IDisplay.h"' '#include "core/point.h"'
}

# Prints nothing when the case behaved, else why not.
clean_case() {
  output=$(bash "$check" "$work/clean" 2>&1) || echo "FAIL: a clean tree failed the check: $output"
}
forbidden_case() {  # TREE FILE LINE
  cp -R "$work/clean" "$1"
  put "$1" "$2" '#pragma once' "$3"
  if output=$(bash "$check" "$1" 2>&1); then
    echo "FAIL: '$3' in $2 passed the check"
  elif ! grep -q "^$2:2: " <<<"$output"; then
    echo "FAIL: '$3' in $2 failed the check without naming $2:2: $output"
  fi
}

# Every case starts from a copy of the clean tree, made once.
clean_tree "$work/clean"
clean_case >"$work.0" &
n=0
# file|line
while IFS='|' read -r file line; do
  n=$((n + 1))
  forbidden_case "$work/case$n" "$file" "$line" >"$work.$n" &
done <<'CASES'
engine/src/core/text/format.cpp|#include "kernel/kernel.h"
engine/inc/core/spline.h|  #  include "os/os.h"
engine/src/core/failure/failure.cpp|#include "platform/os/IFiles.h"
engine/src/kernel/log/SafeLog.cpp|#include "systems/engine.h"
engine/inc/kernel/Kernel.h|#include "EngineDesc.h"
engine/inc/os/IRun.h|#include "xml/CXmlNode.h"
engine/src/xml/CXmlFile.cpp|#include "objects/CSprite.h"
engine/inc/objects/CLabel.h|#include "systems/cursor/impl/CCursorSystem.h"
engine/src/objects/CLabel.cpp|#include "systems/cursor/impl/CCursorSystem.h"
engine/src/resources/caches/impl/CFontCache.cpp|#include "systems/cursor/impl/CCursorSystem.h"
engine/src/os/services/impl/CPosixRun.cpp|#include "kernel/KernelFactory.h"
engine/src/gui/AWidget.cpp|#include "tests/support/Fake.h"
engine/src/systems/loop/impl/CLoopSystem.cpp|#include "tools/common/DemoPaths.h"
engine/src/widgets/CButton.cpp|#include "core/point.h"
engine/src/objects/CSpriteFx.cpp|#include "scenes/game/depots/depot.h"
engine/inc/gui/AGameWidget.h|#include "game-code/src/controls/fader.h"
platform/window/CGameWindow.cpp|#include "scenes/game/gamefield/field.h"
game-code/src/controls/fader_ex.cpp|#include "kernel/KernelFactory.h"
game-code/src/controls/fader_gl.cpp|#include "platform/window/IDisplay.h"
game-code/src/user/record.cpp|#include "tests/support/Fake.h"
game-code/src/scenes/game/depots/level.cpp|#include "scenes/game/gamefield/field.h"
game-code/src/scenes/game/depots/chips.h|#include "../gamefield/field.h"
CASES
wait

failures=$(cat "$work".[0-9]*)
rm -f "$work".[0-9]*
if [ -n "$failures" ]; then
  printf '%s\n' "$failures"
  exit 1
fi
echo "layer check: every case behaved"
