// A read stream over memory, a buffer or a disk file. Reference counted and handed out
// by core::ref_ptr. A stream whose file or data is missing answers 0 or false to all.
#pragma once

#include "core/referrable.h"
#include "kernel/SeekAt.h"

namespace zant {

class IReadData : public core::IReferrable {
public:
  // The whole contents (a file stream caches the file first); null when unavailable.
  virtual const void* GetData() = 0;
  virtual unsigned GetSize() = 0;
  virtual unsigned GetPosition() = 0;
  // Keep (true) or drop (false) a whole-file copy in memory; nothing for memory streams.
  virtual void Cache(bool keep) = 0;
  virtual bool Seek(long offset, int origin) = 0;  // origin: sys::seek_at
  // Answers the bytes copied.
  virtual unsigned Read(void* destination, unsigned count) = 0;
};

using read_data_ptr = core::ref_ptr<IReadData>;

}  // namespace zant
