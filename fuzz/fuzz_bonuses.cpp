// The bonuses file as the depot reads it, every kind then selected, applied and played on a
// fixture board of a game field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/BonusesHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckBonusesInput(data, size).empty())) std::abort();
  return 0;
}
