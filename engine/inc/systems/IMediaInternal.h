// The frame loop's side of the media system (engine::media_internal).
#pragma once

namespace zant {

class IMediaInternal {
public:
  // Once a frame: advances fades and holds, drops stopped musics, plays the queue.
  virtual void Update() = 0;
  virtual ~IMediaInternal() = default;
};

}  // namespace zant
