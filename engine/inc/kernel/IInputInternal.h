// Input devices' per-frame operations for the frame loop (kernel::input_internal).
#pragma once

namespace zant {

class IInputInternal {
public:
  // Called on activation: for 100 ms a failing keyboard poll releases the held keys.
  virtual void Reacquire() = 0;
  // Polls the devices once, at the start of every frame; edges are relative to the
  // previous call. Hands over the characters typed since.
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;

  virtual ~IInputInternal() = default;
};

}  // namespace zant
