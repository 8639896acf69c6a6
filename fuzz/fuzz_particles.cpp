// An emitter file: opened, every emitter loaded and stepped a few times, atlases built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/platform/particles/ParticleFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckParticleFileInput(data, size))) std::abort();
  return 0;
}
