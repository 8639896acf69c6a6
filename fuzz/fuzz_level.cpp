// A level text as players' profiles keep them: parsed and checked, then loaded into the
// level depot, its cells asked for, and written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/LevelTextHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckLevelTextInput(data, size).empty())) std::abort();
  return 0;
}
