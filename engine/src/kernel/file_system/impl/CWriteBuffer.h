// Write stream into a reference-counted buffer, which grows to hold what is written.
#pragma once

#include "core/buffer.h"
#include "core/referrable.h"
#include "kernel/IWriteData.h"

namespace zant::kernel_impl {

// The buffer is shared, so its other holders see each write at once and any data pointer they keep
// may go stale when it grows.
class CWriteBuffer : public IWriteData, public core::referrable {
public:
  explicit CWriteBuffer(const core::ref_ptr<core::buffer>& buffer);

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  // The whole buffer's size, including content that was there before the stream.
  unsigned GetSize() override { return _buffer ? _buffer->GetSize() : 0; }
  unsigned GetPosition() override { return _position; }
  bool Seek(long offset, int origin) override;
  unsigned Write(const void* source, unsigned count) override;
  // Nothing is held back, so there is nothing to flush.
  bool Flush() override { return true; }

private:
  core::ref_ptr<core::buffer> _buffer;
  unsigned _position = 0;
};

}  // namespace zant::kernel_impl
