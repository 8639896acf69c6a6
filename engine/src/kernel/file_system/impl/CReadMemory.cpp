/*
 * Reads a memory block through a position kept within the stream; the block is not copied, so it
 * has to stay valid as long as the stream lives.
 */
#include "kernel/file_system/impl/CReadMemory.h"

#include <cstring>

#include "core/failure.h"
#include "kernel/file_system/impl/StreamPosition.h"

namespace zant::kernel_impl {

CReadMemory::CReadMemory(const void* data, unsigned size, read_release release)
    : _data(data), _size(size), _release(release) {}

CReadMemory::~CReadMemory() {
  // Runs once, at destruction, which makes it the place where a block handed over by ReadEntry is
  // freed.
  if (_release) _release(_data);
}

bool CReadMemory::Seek(long offset, int origin) {
  if (!_data) return false;
  int64_t target = 0;
  if (!SeekTarget(_position, _size, offset, origin, &target))
    ZANT_CRASH("CReadMemory::Seek(): invalid value sys::seek_at encountered.");
  _position = ClampedPosition(target);
  // False for a target before the start, although the position has moved.
  return target >= 0;
}

unsigned CReadMemory::Read(void* destination, unsigned count) {
  if (!_data || _position >= _size) return 0;
  const unsigned end = StreamEnd(_position, count, _size);
  const unsigned copied = end - _position;
  std::memcpy(destination, static_cast<const char*>(_data) + _position, copied);
  _position = end;
  return copied;
}

}  // namespace zant::kernel_impl
