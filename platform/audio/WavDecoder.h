// RIFF WAVE as sound tools write it: integer PCM of 8 (unsigned), 16, 24 or 32 bits and
// IEEE float of 32 bits, plain or through WAVE_FORMAT_EXTENSIBLE, at any rate. More than
// two channels are mixed down to stereo. Every chunk is walked under bounds checks; the
// decoder never reads outside the buffer it is given.
#pragma once

#include <cstddef>

#include "platform/audio/PcmData.h"

namespace zant::platform {

// True when the data starts like a RIFF WAVE file (worth decoding as one).
bool LooksLikeWav(const void* data, size_t size);

// False for anything that is not a WAV this decoder reads (malformed, truncated,
// compressed or otherwise unsupported format); *out is left empty then.
bool DecodeWav(const void* data, size_t size, PcmData* out);

}  // namespace zant::platform
