// A WAV, Ogg Vorbis or module file: loaded as a sample, a memory stream and a module, then a few blocks mixed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/platform/audio/AudioMutationHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckAudioInput(data, size))) std::abort();
  return 0;
}
