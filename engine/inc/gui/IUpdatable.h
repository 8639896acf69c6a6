// The update role: advance by dt seconds. False asks the driver to stop (the frame loop
// closes the window when its application answers false).
#pragma once

namespace zant {

class IUpdatable {
public:
  virtual bool Update(float dt) = 0;

  virtual ~IUpdatable() = default;
};

}  // namespace zant
