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

// A colour as four floats in 0..1, for fades between two colours.
struct fcolor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr fcolor() = default;
  constexpr fcolor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Each byte / 255.
  constexpr explicit fcolor(uint32_t argb)
      : r(GetRed(argb) / 255.0f), g(GetGreen(argb) / 255.0f), b(GetBlue(argb) / 255.0f), a(GetAlpha(argb) / 255.0f) {}
};

// Each channel x 255, truncated toward zero; channels are taken to lie in 0..1.
constexpr uint32_t ToArgb(const fcolor& c) {
  return (static_cast<uint32_t>(c.a * 255.0f) << 24) | (static_cast<uint32_t>(c.r * 255.0f) << 16) |
         (static_cast<uint32_t>(c.g * 255.0f) << 8) | static_cast<uint32_t>(c.b * 255.0f);
}

}  // namespace zant::core
