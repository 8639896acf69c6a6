// The arithmetic of the graphics device's screen: the back-buffer formats it names, the
// letterbox that keeps the logical aspect ratio, the 2D projection, and the search for a
// full-screen mode. Pure functions, so each rule can be checked on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"
#include "platform/graphics/DeviceTypes.h"

namespace zant::kernel_impl {

// The format's place in the engine's table: 5 A8R8G8B8, 4 X8R8G8B8, 3 A1R5G5B5,
// 2 X1R5G5B5, 1 R5G6B5, 0 anything else ("UNKNOWN").
int FormatIndex(uint32_t format);
const char* FormatName(uint32_t format);
// 32 for an index of 4 or more, else 16.
int FormatBits(uint32_t format);

// Maps the logical screen onto the back buffer; offsets in logical units.
struct Letterbox {
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
};

// The record for a back buffer of width × height and the logical screen; equal aspect
// ratios leave `record` as it was.
void ComputeLetterbox(int width, int height, int logical_width, int logical_height, Letterbox& record);
// Scaling(scale_x, scale_y, 1) × Translation(offset_x, offset_y, 0).
core::matrix LetterboxWorld(const Letterbox& letterbox);
// Logical origin at the top-left corner, pixel centres on whole coordinates.
core::matrix ScreenProjection(int width, int height);

struct FullscreenChoice {
  bool found = false;
  bool resized = false;  // the second pass chose: the window's full-screen size must follow
  platform::DisplayMode mode;
};

// Pass 1 looks for the wanted size exactly (the richest format wins); pass 2, only when
// pass 1 found nothing, takes the least distorted mode. With 16 bits wanted, 32-bit modes
// are skipped. Each candidate is logged.
FullscreenChoice SearchFullscreenMode(const std::vector<platform::DisplayMode>& modes, int width, int height,
                                      bool want_16_bits);

}  // namespace zant::kernel_impl
