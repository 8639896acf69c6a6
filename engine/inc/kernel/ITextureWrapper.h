// What a 3D scene library texture holds of the engine: the driver finds the engine texture
// behind a library texture through it.
#pragma once

#include "kernel/ITexture.h"

namespace zant {

class ITextureWrapper {
public:
  // A new reference to the engine texture; null without one.
  virtual texture_ptr GetEngineTexture() = 0;

protected:
  ~ITextureWrapper() = default;
};

}  // namespace zant
