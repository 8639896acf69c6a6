// RIFF WAVE with PCM 8 or 16 bits, mono or stereo, any rate. Every chunk is walked
// under bounds checks; the decoder never reads outside the buffer it is given.
#pragma once

#include <cstddef>

#include "platform/audio/PcmData.h"

namespace zant::platform {

// True when the data starts like a RIFF WAVE file (worth decoding as one).
bool LooksLikeWav(const void* data, size_t size);

// False for anything that is not a WAV this decoder reads (malformed, truncated,
// unsupported format); *out is left empty then.
bool DecodeWav(const void* data, size_t size, PcmData* out);

}  // namespace zant::platform
