/*
 * Reads a shared buffer through a position of its own. The buffer's size is asked for on every
 * call, so a buffer resized between calls is read with its current length.
 */
#include "kernel/file_system/impl/CReadBuffer.h"

#include <cstring>

#include "core/failure.h"
#include "kernel/file_system/impl/StreamPosition.h"

namespace zant::kernel_impl {

CReadBuffer::CReadBuffer(const core::ref_ptr<core::buffer>& buffer) : _buffer(buffer) {}

bool CReadBuffer::Seek(long offset, int origin) {
  if (!_buffer) return false;
  int64_t target = 0;
  if (!SeekTarget(_position, _buffer->GetSize(), offset, origin, &target))
    ZANT_CRASH("CReadBuffer::Seek(): invalid value sys::seek_at encountered.");
  _position = ClampedPosition(target);
  // A target before the start answers false, yet the clamped position has already been stored.
  return target >= 0;
}

unsigned CReadBuffer::Read(void* destination, unsigned count) {
  // Seeking past the end is allowed; reading there gives 0 bytes.
  if (!_buffer || _position >= _buffer->GetSize()) return 0;
  const unsigned end = StreamEnd(_position, count, _buffer->GetSize());
  const unsigned copied = end - _position;
  std::memcpy(destination, _buffer->GetData() + _position, copied);
  _position = end;
  return copied;
}

}  // namespace zant::kernel_impl
