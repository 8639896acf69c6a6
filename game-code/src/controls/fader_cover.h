// What the screen faders draw with: flat near-black quads (each channel 1, not 0) and the
// screen's size, and the reading of a layout's "fade" attribute.
#pragma once

#include <memory>

#include "core/vec2.h"

namespace zant {
class CSprite;
class CXmlNode;
}  // namespace zant

namespace fader_cover {

// The fader's colour, without alpha.
inline constexpr unsigned kRgb = 0x010101u;

// A quad without texture, which draws flat in its vertex colour.
std::shared_ptr<zant::CSprite> MakeBand(float x, float y, float width, float height, int alpha);
// Alpha clamped to 0..255 and written into every vertex, the colour kept at kRgb.
void Paint(zant::CSprite& sprite, int alpha);
// The graphics' width and height; (0, 0) without graphics.
zant::core::vec2 ScreenSize();
// "fade" (a fraction, default 0) as an alpha: clamped to 0..1, × 255 truncated; one that
// is not finite is warned of and reads 0.
int ReadFade(const zant::CXmlNode& node);
int ClampAlpha(int alpha);

}  // namespace fader_cover
