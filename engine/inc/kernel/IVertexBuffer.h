// A vertex buffer of the graphics device (reference counted).
#pragma once

#include <cstdint>

#include "core/referrable.h"

namespace zant {

class IVertexBuffer : public core::IReferrable {
public:
  // count vertices from first; null without a device buffer or when the lock fails.
  virtual void* Lock(int first, int count, uint32_t flags) = 0;
  virtual void Unlock() = 0;
  virtual int GetCount() const = 0;
  virtual int GetStride() const = 0;
  virtual int GetFormat() const = 0;      // flexible vertex format
  virtual int GetLastResult() const = 0;  // 0 when the last lock succeeded
};

using vertex_buffer_ptr = core::ref_ptr<IVertexBuffer>;

}  // namespace zant
