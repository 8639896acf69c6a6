// The render role: draw for this frame.
#pragma once

namespace zant {

class IRenderable {
public:
  virtual void Render() = 0;

  virtual ~IRenderable() = default;
};

}  // namespace zant
