// Input devices as a whole (kernel::input): did anything go down this frame, is anything
// held. Read after the frame's BeginFrame; main thread only.
#pragma once

namespace zant {

class IInput {
public:
  // A mouse button or a key went down this frame.
  virtual bool IsAnyPressed() const = 0;
  // A mouse button or a key is held.
  virtual bool IsAnyDown() const = 0;

  virtual ~IInput() = default;
};

}  // namespace zant
