// 32-bit ARGB colours: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
#pragma once

#include <cstdint>

namespace zant::core {

constexpr uint32_t GetAlpha(uint32_t c) { return c >> 24; }
constexpr uint32_t GetRed(uint32_t c) { return (c >> 16) & 0xFF; }
constexpr uint32_t GetGreen(uint32_t c) { return (c >> 8) & 0xFF; }
constexpr uint32_t GetBlue(uint32_t c) { return c & 0xFF; }

constexpr uint32_t SetAlpha(uint32_t c, uint32_t a) { return (a << 24) | (c & 0xFFFFFF); }

// Channels are added, not masked: a channel above 255 carries into the next one.
constexpr uint32_t MakeColor(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) + (r << 16) + (g << 8) + b;
}

}  // namespace zant::core
