/*
 * Owns one calloc block at a time: a move hands over pointer and size and leaves the source empty,
 * so the block is freed once.
 */
#include "platform/graphics/ZeroedPixels.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace zant::platform {

ZeroedPixels::ZeroedPixels(size_t size) : _size(size) {
  if (size == 0) return;
  _bytes = static_cast<uint8_t*>(std::calloc(size, 1));
  if (_bytes == nullptr) throw std::bad_alloc();
}

// free accepts null, so empty and moved-from objects need no test.
ZeroedPixels::~ZeroedPixels() { std::free(_bytes); }

ZeroedPixels::ZeroedPixels(ZeroedPixels&& other) noexcept
    : _bytes(std::exchange(other._bytes, nullptr)), _size(std::exchange(other._size, 0)) {}

ZeroedPixels& ZeroedPixels::operator=(ZeroedPixels&& other) noexcept {
  if (this != &other) {
    std::free(_bytes);
    _bytes = std::exchange(other._bytes, nullptr);
    _size = std::exchange(other._size, 0);
  }
  return *this;
}

}  // namespace zant::platform
