// A write stream into memory, a buffer or a disk file. Reference counted and handed
// out by core::ref_ptr.
#pragma once

#include "core/referrable.h"
#include "kernel/SeekAt.h"

namespace zant {

class IWriteData : public core::IReferrable {
public:
  virtual unsigned GetSize() = 0;
  virtual unsigned GetPosition() = 0;
  virtual bool Seek(long offset, int origin) = 0;  // origin: sys::seek_at
  // Answers the bytes written.
  virtual unsigned Write(const void* source, unsigned count) = 0;
  virtual bool Flush() = 0;
};

using write_data_ptr = core::ref_ptr<IWriteData>;

}  // namespace zant
