// An Ogg Theora clip: opened, then its first pictures decoded and converted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/engine/objects/video/VideoMutationHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckVideoInput(data, size) <= 20)) std::abort();
  return 0;
}
