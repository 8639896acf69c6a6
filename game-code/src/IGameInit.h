// The start-up work that a scene paces under its progress bar: it asks for the number
// of steps once, then runs them one by one, in order.
#pragma once

class IGameInit {
public:
  virtual int GetInitStepCount() = 0;
  // Numbers outside 0 .. count - 1 do nothing.
  virtual void InitStep(int step) = 0;

protected:
  virtual ~IGameInit() = default;
};
