/*
 * Passes writes, seeks and flushes to a disk file; if it did not open, they answer 0 or false.
 */
#include "kernel/file_system/impl/CWriteFile.h"

#include <algorithm>

#include "os/os.h"

namespace zant::kernel_impl {

// "wb" empties an existing file; with "ab" each write lands at the end, whatever Seek did before.
CWriteFile::CWriteFile(const char* path, bool append) { _file = os::io->OpenFile(path, append ? "ab" : "wb"); }

CWriteFile::~CWriteFile() {
  if (_file) os::io->CloseFile(_file);
}

// Measured by seeking to the end, after which the old position is restored.
unsigned CWriteFile::GetSize() {
  if (!_file) return 0;
  const long position = os::io->Tell(_file);
  os::io->Seek(_file, 0, 2);
  const long size = os::io->Tell(_file);
  os::io->Seek(_file, std::max(0L, position), 0);
  return static_cast<unsigned>(std::max(0L, size));
}

unsigned CWriteFile::GetPosition() {
  if (!_file) return 0;
  return static_cast<unsigned>(std::max(0L, os::io->Tell(_file)));
}

bool CWriteFile::Seek(long offset, int origin) { return _file && os::io->Seek(_file, offset, origin); }

unsigned CWriteFile::Write(const void* source, unsigned count) {
  if (!_file) return 0;
  return os::io->WriteFile(source, 1, count, _file);
}

bool CWriteFile::Flush() { return _file && os::io->Flush(_file); }

}  // namespace zant::kernel_impl
