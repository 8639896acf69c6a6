// Write stream into a disk file opened through os::io ("ab" when appending, else "wb").
#pragma once

#include <cstdio>

#include "core/referrable.h"
#include "kernel/IWriteData.h"

namespace zant::kernel_impl {

class CWriteFile : public IWriteData, public core::referrable {
public:
  CWriteFile(const char* path, bool append);
  ~CWriteFile() override;

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  bool IsOpen() const { return _file != nullptr; }

  unsigned GetSize() override;
  unsigned GetPosition() override;
  bool Seek(long offset, int origin) override;
  unsigned Write(const void* source, unsigned count) override;
  bool Flush() override;

private:
  std::FILE* _file = nullptr;
};

}  // namespace zant::kernel_impl
