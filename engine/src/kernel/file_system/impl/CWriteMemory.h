// Write stream into a caller-owned memory block of fixed capacity.
#pragma once

#include "core/referrable.h"
#include "kernel/IWriteData.h"

namespace zant::kernel_impl {

// The block is neither copied nor freed, so the caller has to keep it alive while the stream is in
// use.
class CWriteMemory : public IWriteData, public core::referrable {
public:
  CWriteMemory(void* data, unsigned size, unsigned capacity);

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  unsigned GetSize() override { return _size; }
  unsigned GetPosition() override { return _position; }
  bool Seek(long offset, int origin) override;
  unsigned Write(const void* source, unsigned count) override;
  bool Flush() override { return true; }

private:
  void* _data;
  // Bytes in use, counting those present at the start; it never shrinks.
  unsigned _size;
  // Fixed limit for the end of a write.
  unsigned _capacity;
  unsigned _position = 0;
};

}  // namespace zant::kernel_impl
