// A pak archive image: mounted, then every entry its directory names read in full.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/engine/kernel/file_system/PakMutation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::ExercisePakImage(data, size).empty())) std::abort();
  return 0;
}
