/*
 * Reads a disk file, either directly or from a whole-file copy made by Cache. The file's own
 * position serves both ways, so the copy can be made or dropped between reads without losing the
 * place.
 */
#include "kernel/file_system/impl/CReadFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "os/os.h"

namespace zant::kernel_impl {

CReadFile::CReadFile(const char* path) {
  _file = os::io->OpenFile(path, "rb");
  if (!_file) return;
  // The size is measured once at opening; later growth of the file is not seen.
  if (os::io->Seek(_file, 0, 2)) _size = std::max(0L, os::io->Tell(_file));
  os::io->Seek(_file, 0, 0);
}

CReadFile::~CReadFile() {
  _cache.reset();
  if (_file) os::io->CloseFile(_file);
}

// Null means that the copy could not be made. The pointer lasts until Cache(false) or the
// destructor.
const void* CReadFile::GetData() {
  Cache(true);
  return _cache.get();
}

unsigned CReadFile::GetPosition() {
  if (!_file) return 0;
  return static_cast<unsigned>(std::max(0L, os::io->Tell(_file)));
}

void CReadFile::Cache(bool keep) {
  if (!keep) {
    _cache.reset();
    return;
  }
  if (!_file || _cache) return;
  // A file the 32-bit stream sizes cannot describe stays uncached.
  if (static_cast<unsigned long>(_size) > std::numeric_limits<unsigned>::max()) return;
  const unsigned size = static_cast<unsigned>(_size);
  // An empty file still gets one byte, so that its cache is non-null.
  std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[size ? size : 1]);
  if (!copy) return;
  const long position = os::io->Tell(_file);
  const bool read = os::io->Seek(_file, 0, 0) && os::io->ReadFile(copy.get(), 1, size, _file) == size;
  // Loading moved the file position; it is put back even when the read failed.
  os::io->Seek(_file, std::max(0L, position), 0);
  if (read) _cache = std::move(copy);
}

bool CReadFile::Seek(long offset, int origin) { return _file && os::io->Seek(_file, offset, origin); }

unsigned CReadFile::Read(void* destination, unsigned count) {
  if (!_file) return 0;
  if (!_cache) return os::io->ReadFile(destination, 1, count, _file);
  const long position = os::io->Tell(_file);
  if (position < 0 || position >= _size) return 0;
  const long end = static_cast<long>(std::min<int64_t>(int64_t{position} + count, _size));
  const unsigned copied = static_cast<unsigned>(end - position);
  std::memcpy(destination, _cache.get() + position, copied);
  // Moves the file along as a direct read would: with size 10, position 8 and count 5, two bytes
  // are copied and the position becomes 10.
  os::io->Seek(_file, end, 0);
  return copied;
}

}  // namespace zant::kernel_impl
