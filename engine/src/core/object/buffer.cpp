/*
 * Owns a byte block that Resize enlarges when needed and otherwise reuses, so shrinking only
 * lowers the size and keeps the capacity.
 */
#include "core/buffer.h"

#include <algorithm>
#include <cstring>

namespace zant::core {

buffer::buffer(uint32_t size, uint32_t reserve) : _size(size), _capacity(std::max(size, reserve)) {
  if (_capacity) _data = new uint8_t[_capacity];
}

buffer::~buffer() { Clear(); }

uint8_t* buffer::Resize(uint32_t n, bool keep) {
  if (n > _capacity) {
    if (keep) {
      uint8_t* block = new uint8_t[n];
      if (_size) std::memcpy(block, _data, _size);
      delete[] _data;
      _data = block;
    } else {
      // Free first so the old and new blocks are never held together.
      delete[] _data;
      _data = nullptr;
      // Zeroed before allocating, so a throwing new leaves a valid empty buffer behind.
      _size = _capacity = 0;
      _data = new uint8_t[n];
    }
    _capacity = n;
  }
  _size = n;
  return _data;
}

void buffer::Clear() {
  delete[] _data;
  _data = nullptr;
  _size = 0;
  _capacity = 0;
}

}  // namespace zant::core
