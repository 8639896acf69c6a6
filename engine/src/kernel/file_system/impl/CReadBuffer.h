// Read stream over a reference-counted buffer, which it keeps alive.
#pragma once

#include "core/buffer.h"
#include "core/referrable.h"
#include "kernel/IReadData.h"

namespace zant::kernel_impl {

// Several streams may share one buffer, each with its own position; the bytes themselves are not
// copied. A null buffer behaves as an empty stream.
class CReadBuffer : public IReadData, public core::referrable {
public:
  explicit CReadBuffer(const core::ref_ptr<core::buffer>& buffer);

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  // The pointer is the buffer's own storage, so reallocating the buffer makes it stale.
  const void* GetData() override { return _buffer ? _buffer->GetData() : nullptr; }
  unsigned GetSize() override { return _buffer ? _buffer->GetSize() : 0; }
  unsigned GetPosition() override { return _position; }
  void Cache(bool) override {}
  bool Seek(long offset, int origin) override;
  unsigned Read(void* destination, unsigned count) override;

private:
  core::ref_ptr<core::buffer> _buffer;
  // May lie beyond GetSize() after the buffer shrinks.
  unsigned _position = 0;
};

}  // namespace zant::kernel_impl
