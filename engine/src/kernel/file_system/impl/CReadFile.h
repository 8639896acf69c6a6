// Read stream over a disk file opened through os::io, optionally cached whole in memory.
#pragma once

#include <cstdio>
#include <memory>

#include "core/referrable.h"
#include "kernel/IReadData.h"

namespace zant::kernel_impl {

// Owns the open file and closes it on destruction. A failed open leaves an object whose reads give
// 0, so check IsOpen() first.
class CReadFile : public IReadData, public core::referrable {
public:
  explicit CReadFile(const char* path);
  ~CReadFile() override;

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  bool IsOpen() const { return _file != nullptr; }
  bool IsCached() const { return _cache != nullptr; }

  // Loads the whole file into memory on first use.
  const void* GetData() override;
  unsigned GetSize() override { return static_cast<unsigned>(_size); }
  unsigned GetPosition() override;
  void Cache(bool keep) override;
  bool Seek(long offset, int origin) override;
  unsigned Read(void* destination, unsigned count) override;

private:
  std::FILE* _file = nullptr;
  // Stays 0 when the file did not open or could not be measured.
  long _size = 0;
  // Null until the whole file has been read successfully.
  std::unique_ptr<unsigned char[]> _cache;
};

}  // namespace zant::kernel_impl
