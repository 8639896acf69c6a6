// A source of PCM frames that a playback pulls while it is mixed. Read and Seek run
// on the output thread under the mixer's lock, so they touch nothing but the source:
// no log, no engine code, no file but the source's own.
#pragma once

#include <cstdint>

namespace zant::platform {

class IAudioSource {
public:
  virtual ~IAudioSource() = default;
  virtual int Rate() const = 0;
  virtual int Channels() const = 0;  // the source's own: 1 or 2
  // Up to `frames` stereo frames scaled to -1..1 (a mono source gives each value to both
  // sides, which spares the mixer a pass); 0 at the end.
  virtual uint32_t Read(float* out, uint32_t frames) = 0;
  // False when the frame lies past the end or the source cannot seek.
  virtual bool Seek(uint64_t frame) = 0;
  // True when the source met data it could not decode (a damaged part it skipped, or one
  // that cut a read short) since it was last asked.
  virtual bool TakeDecodeError() = 0;
};

}  // namespace zant::platform
