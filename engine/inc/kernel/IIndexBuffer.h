// A buffer of 16-bit indices of the graphics device (reference counted).
#pragma once

#include <cstdint>

#include "core/referrable.h"

namespace zant {

class IIndexBuffer : public core::IReferrable {
public:
  virtual void* Lock(int first, int count, uint32_t flags) = 0;
  virtual void Unlock() = 0;
  virtual int GetCount() const = 0;
  virtual int GetLastResult() const = 0;  // 0 when the last lock succeeded
};

using index_buffer_ptr = core::ref_ptr<IIndexBuffer>;

}  // namespace zant
