/*
 * Writes into a shared buffer at a movable position, overwriting what is there and enlarging the
 * buffer when the write passes its end.
 */
#include "kernel/file_system/impl/CWriteBuffer.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "core/failure.h"
#include "kernel/file_system/impl/StreamPosition.h"

namespace zant::kernel_impl {

CWriteBuffer::CWriteBuffer(const core::ref_ptr<core::buffer>& buffer) : _buffer(buffer) {}

bool CWriteBuffer::Seek(long offset, int origin) {
  if (!_buffer) return false;
  int64_t target = 0;
  if (!SeekTarget(_position, _buffer->GetSize(), offset, origin, &target))
    ZANT_CRASH("CWriteBuffer::Seek(): invalid value sys::seek_at encountered.");
  _position = ClampedPosition(target);
  return target >= 0;
}

unsigned CWriteBuffer::Write(const void* source, unsigned count) {
  if (!_buffer) return 0;
  // Leaves no unwritten gap: with size 10 and position 15, a write of 4 bytes starts at 10 and
  // ends at 14.
  if (_position > _buffer->GetSize()) _position = _buffer->GetSize();
  // A buffer cannot grow past 32 bits; a wrapped end would resize it too small.
  const uint64_t end = uint64_t{_position} + count;
  if (end > std::numeric_limits<uint32_t>::max()) return 0;
  if (end > _buffer->GetSize()) _buffer->Resize(static_cast<uint32_t>(end), true);
  // A zero count may come with null pointers, which memcpy does not permit.
  if (count) std::memcpy(_buffer->GetData() + _position, source, count);
  _position = static_cast<unsigned>(end);
  return count;
}

}  // namespace zant::kernel_impl
