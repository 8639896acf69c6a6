// Every file the engine and the game read (kernel::fs): an entry of the mounted archive
// when it holds the name, else the disk file relative to the current folder. Writing
// goes to the disk only. Failures are logged warnings and null streams.
#pragma once

#include "core/buffer.h"
#include "core/referrable.h"
#include "kernel/IReadData.h"
#include "kernel/IWriteData.h"

namespace zant {

// Called with the data pointer when a memory read stream is destroyed.
using read_release = void (*)(const void* data);

class IFileSystem {
public:
  virtual bool IsFileExist(const char* name) = 0;
  virtual bool IsFilePacked(const char* name) = 0;
  // Empties or creates a disk file; refused for a packed name.
  virtual bool ResetFile(const char* name) = 0;
  virtual read_data_ptr ReadFile(const char* name) = 0;
  virtual read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>& buffer) = 0;
  virtual read_data_ptr ReadMemory(const void* data, unsigned size, read_release release) = 0;
  // Creates or empties the disk file ("ab" when appending); refused for a packed name.
  virtual write_data_ptr WriteFile(const char* name, bool append = false) = 0;
  virtual write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>& buffer) = 0;
  virtual write_data_ptr WriteMemory(void* data, unsigned size, unsigned capacity) = 0;

  virtual ~IFileSystem() = default;
};

}  // namespace zant
