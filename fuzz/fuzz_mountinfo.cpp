// The mountinfo text of the mounted file systems.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/platform/os/fuzz/OsParserHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckMountInfoInput(data, size))) std::abort();
  return 0;
}
