// A texture on its own: it owns itself, lives while it is referenced, and is one of the
// chain of textures the device walks when it goes.
#pragma once

#include "core/object_chain.h"
#include "core/referrable.h"
#include "kernel/graphics/impl/CDx9IncTexture.h"

namespace zant::kernel_impl {

class CDx9Texture final : public CDx9IncTexture, public core::object_chain<CDx9Texture>, public core::referrable {
public:
  CDx9Texture() = default;

  // The texture is its own owner: its references are its own count.
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
};

}  // namespace zant::kernel_impl
