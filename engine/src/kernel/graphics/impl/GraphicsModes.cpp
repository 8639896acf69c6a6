/*
 * Ranks back-buffer formats and builds on that rank: names, bit depths and the choice between
 * display modes all go through FormatIndex. The rest is geometry: ComputeLetterbox fills a record
 * that LetterboxWorld turns into a matrix, while ScreenProjection maps top-left based coordinates
 * to clip space. Nothing is kept between calls.
 */
#include "kernel/graphics/impl/GraphicsModes.h"

#include <cmath>

#include "kernel/SafeLog.h"

namespace zant::kernel_impl {

namespace {

using namespace platform;

constexpr int kLogColourCandidate = 6;

}  // namespace

// The order carries meaning: FormatName indexes its table with it, FormatBits splits at 4, and the
// mode search prefers the higher number.
int FormatIndex(uint32_t format) {
  switch (format) {
    case kFormatA8R8G8B8:
      return 5;
    case kFormatX8R8G8B8:
      return 4;
    case kFormatA1R5G5B5:
      return 3;
    case kFormatX1R5G5B5:
      return 2;
    case kFormatR5G6B5:
      return 1;
    default:
      return 0;
  }
}

const char* FormatName(uint32_t format) {
  static const char* const names[] = {"UNKNOWN", "R5G6B5", "X1R5G5B5", "A1R5G5B5", "X8R8G8B8", "A8R8G8B8"};
  return names[FormatIndex(format)];
}

int FormatBits(uint32_t format) { return FormatIndex(format) >= 4 ? 32 : 16; }

// For 1920 x 1080 and a logical 800 x 600, r_c is 0.5625 and r is 0.75, so scale_x is 0.75, zoom
// 1.8 and offset_x 100: the picture covers logical x 100 to 700.
void ComputeLetterbox(int width, int height, int logical_width, int logical_height, Letterbox& record) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float lw = static_cast<float>(logical_width);
  const float lh = static_cast<float>(logical_height);
  const float r_c = h / w;
  const float r = lh / lw;
  if (r_c < r) {  // the back buffer is wider: bars left and right
    const float zoom = h / lh;
    record.scale_y = 1.0f;
    record.scale_x = r_c / r;
    record.offset_y = 0.0f;
    // The bracket is one bar's width in pixels; scale_x / zoom equals lw / w, which turns it into
    // logical units.
    record.offset_x = ((w - zoom * lw) * 0.5f * record.scale_x) / zoom;
  } else if (r < r_c) {  // taller: bars above and below
    const float zoom = w / lw;
    record.scale_x = 1.0f;
    record.scale_y = r / r_c;
    record.offset_x = 0.0f;
    record.offset_y = ((h - zoom * lh) * 0.5f * record.scale_y) / zoom;
  }
}

core::matrix LetterboxWorld(const Letterbox& letterbox) {
  // Scaling comes first, so the offsets are not scaled again.
  return core::matrix::Scaling(letterbox.scale_x, letterbox.scale_y, 1.0f) *
         core::matrix::Translation(letterbox.offset_x, letterbox.offset_y, 0.0f);
}

core::matrix ScreenProjection(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Flips y before the shift: with a height of 600, y = 0 becomes 600.5 and x = 0 becomes -0.5.
  return core::matrix::Scaling(1.0f, -1.0f, 1.0f) * core::matrix::Translation(-0.5f, h + 0.5f, 0.0f) *
         core::matrix::OrthoOffCenterLH(0.0f, w, 0.0f, h, 0.0f, 1.0f);
}

FullscreenChoice SearchFullscreenMode(const std::vector<DisplayMode>& modes, int width, int height, bool want_16_bits) {
  auto skipped = [&](const DisplayMode& mode) { return want_16_bits && FormatIndex(mode.format) > 3; };

  FullscreenChoice choice;
  for (const DisplayMode& mode : modes) {
    if (skipped(mode) || mode.width != width || mode.height != height) continue;
    log::Custom(kLogColourCandidate, false, "Appropriate fullscreen mode: %d x %d x %s, refresh rate %d.", mode.width,
                mode.height, FormatName(mode.format), mode.refresh_rate);
    // The first of equal formats stays.
    if (!choice.found || FormatIndex(mode.format) > FormatIndex(choice.mode.format)) {
      choice.found = true;
      choice.mode = mode;
    }
  }
  if (choice.found) return choice;

  const float wanted_w = static_cast<float>(width);
  const float wanted_h = static_cast<float>(height);
  const float aspect = wanted_w / wanted_h;
  float best = 2.0f;
  for (const DisplayMode& mode : modes) {
    if (skipped(mode)) continue;
    const float w = static_cast<float>(mode.width);
    const float h = static_cast<float>(mode.height);
    // Shape weighs three times as much as either size error. For a wanted 800 x 600, 1024 x 768
    // scores about 0.146 and 1280 x 720 scores 0.625, so the first wins.
    const float distortion =
        std::fabs(aspect - w / h) + std::fabs(1.0f - wanted_w / w) / 3.0f + std::fabs(1.0f - wanted_h / h) / 3.0f;
    log::Custom(kLogColourCandidate, false,
                "Check fullscreen mode: %d x %d x %s, refresh rate %d, distortion value %5.3f...", mode.width,
                mode.height, FormatName(mode.format), mode.refresh_rate, static_cast<double>(distortion));
    // A mode above 1 is refused even if nothing else is left. Ties keep the earlier mode, whatever
    // its format.
    if (distortion <= 1.0f && distortion < best) {
      best = distortion;
      choice.found = true;
      choice.resized = true;
      choice.mode = mode;
    }
  }
  return choice;
}

}  // namespace zant::kernel_impl
