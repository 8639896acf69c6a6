// A PNG or JPEG image: header, then decode with and without padding and mip chain.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/platform/graphics/image/fuzz/ImageMutationHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckImageInput(data, size))) std::abort();
  return 0;
}
