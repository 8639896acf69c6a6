// Read stream over a memory block; the release function (may be null) gets the block
// when the stream is destroyed.
#pragma once

#include "core/referrable.h"
#include "kernel/IFileSystem.h"
#include "kernel/IReadData.h"

namespace zant::kernel_impl {

class CReadMemory : public IReadData, public core::referrable {
public:
  CReadMemory(const void* data, unsigned size, read_release release);
  ~CReadMemory() override;

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  const void* GetData() override { return _data; }
  unsigned GetSize() override { return _size; }
  unsigned GetPosition() override { return _position; }
  void Cache(bool) override {}
  bool Seek(long offset, int origin) override;
  unsigned Read(void* destination, unsigned count) override;

private:
  const void* _data;
  unsigned _size;
  unsigned _position = 0;
  read_release _release;
};

}  // namespace zant::kernel_impl
