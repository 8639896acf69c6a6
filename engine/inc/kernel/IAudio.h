// Audio: samples, musics, streams and channels (kernel::audio).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IAudio {
public:
  virtual ~IAudio() = default;
};

}  // namespace zant
