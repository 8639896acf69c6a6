// A resource script loaded into the texture, render-state, sprite, font and locale caches
// on the headless kernel, then every lookup it could answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/engine/resources/ResourceScriptHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckResourceScriptInput(data, size).empty())) std::abort();
  return 0;
}
