/*
 * Writes into a fixed block, tracking the used size apart from the capacity. A write that would
 * pass the capacity is cut short, and the returned count tells how much was stored.
 */
#include "kernel/file_system/impl/CWriteMemory.h"

#include <cstring>

#include "core/failure.h"
#include "kernel/file_system/impl/StreamPosition.h"

namespace zant::kernel_impl {

CWriteMemory::CWriteMemory(void* data, unsigned size, unsigned capacity)
    : _data(data), _size(size), _capacity(capacity) {}

bool CWriteMemory::Seek(long offset, int origin) {
  if (!_data) return false;
  int64_t target = 0;
  if (!SeekTarget(_position, _size, offset, origin, &target))
    ZANT_CRASH("CWriteMemory::Seek(): invalid value sys::seek_at encountered.");
  _position = ClampedPosition(target);
  return target >= 0;
}

unsigned CWriteMemory::Write(const void* source, unsigned count) {
  if (!_data) return 0;
  // Prevents a gap of unwritten bytes after a seek past the used size.
  if (_position > _size) _position = _size;
  // A size given above the capacity never lets a write start past the block.
  if (_position >= _capacity) return 0;
  const unsigned end = StreamEnd(_position, count, _capacity);
  const unsigned written = end - _position;
  std::memcpy(static_cast<char*>(_data) + _position, source, written);
  _position = end;
  // Overwriting earlier bytes leaves the size alone; only a write ending beyond it raises it.
  if (end > _size) _size = end;
  return written;
}

}  // namespace zant::kernel_impl
