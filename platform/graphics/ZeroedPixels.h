// A fixed block of pixel bytes that starts as zeros, taken zeroed from the allocator:
// memory fresh from the system is zero already and is not cleared again, so the pages of
// a large texture that nobody writes (an atlas's empty part, a padded image's margin) are
// never touched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zant::platform {

class ZeroedPixels {
public:
  ZeroedPixels() = default;
  // Throws std::bad_alloc when the memory cannot be had.
  explicit ZeroedPixels(size_t size);
  ~ZeroedPixels();
  ZeroedPixels(ZeroedPixels&& other) noexcept;
  ZeroedPixels& operator=(ZeroedPixels&& other) noexcept;
  ZeroedPixels(const ZeroedPixels&) = delete;
  ZeroedPixels& operator=(const ZeroedPixels&) = delete;

  uint8_t* data() { return _bytes; }
  const uint8_t* data() const { return _bytes; }
  size_t size() const { return _size; }

private:
  uint8_t* _bytes = nullptr;
  size_t _size = 0;
};

}  // namespace zant::platform
