// The game's layout elements: every colour effect under Effects built on a sprite and run
// for 60 frames, every Sample read into a sample record and picked from; then the page's
// game controls and fireworks built and played for 60 frames with its keys; then the
// splash scene over the input read as its layout and list, run on the headless engine;
// then the intro dialog over the input read as its script; then the shared dialogs'
// registry over the input read as the common layouts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/GameLayoutHarness.h"
#include "tests/game/controls/GameControlsLayoutHarness.h"
#include "tests/game/scenes/common/CommonDialogsLayoutHarness.h"
#include "tests/game/scenes/common/IntroLayoutHarness.h"
#include "tests/game/scenes/splash/SplashLayoutHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckGameLayoutInput(data, size).empty())) std::abort();
  if (!(zant::test::CheckGameControlsLayoutInput(data, size).empty())) std::abort();
  if (!(zant::test::CheckSplashLayoutInput(data, size).empty())) std::abort();
  if (!(zant::test::CheckIntroLayoutInput(data, size).empty())) std::abort();
  if (!(zant::test::CheckCommonDialogsInput(data, size).empty())) std::abort();
  return 0;
}
