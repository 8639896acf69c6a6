// The input role of whatever the frame loop, a scene or a container drives: one input
// step a frame, before the update.
#pragma once

namespace zant {

class IInputable {
public:
  virtual void ProcessInput(float dt) = 0;

  virtual ~IInputable() = default;
};

}  // namespace zant
