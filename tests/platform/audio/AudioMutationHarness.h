// The mixer's decoders over one damaged file, as plain functions so a fuzzer can drive
// them as well as the mixer's tests: the bytes are loaded as a sample, a memory stream
// and a module, and whatever loaded is played and mixed for a few blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zant::platform {
class IPlatformAudio;
}

namespace zant::test {

// Loads the bytes every way on audio, mixes five blocks of out->size() / 2 frames into
// out and frees what loaded. Reads outside a buffer are the sanitizers' to see.
void LoadEveryWayAndMix(platform::IPlatformAudio* audio, const uint8_t* data, size_t size, std::vector<float>* out);

// The same on a mixer of its own without a sound device; false when the mixer did not
// start.
bool CheckAudioInput(const uint8_t* data, size_t size);

}  // namespace zant::test
