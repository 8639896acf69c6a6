// A render target: reference counted; its colour texture counts on the target.
#pragma once

#include "core/referrable.h"
#include "kernel/ITexture.h"

namespace zant {

class ITarget : public core::IReferrable {
public:
  virtual texture_ptr GetTexture() = 0;
};

using target_ptr = core::ref_ptr<ITarget>;

}  // namespace zant
