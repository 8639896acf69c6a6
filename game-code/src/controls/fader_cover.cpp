/*
 * Supplies the flat quads that cover the screen and the numbers needed to place and shade them.
 * MakeBand leaves the colour to Paint, and Paint passes its alpha through ClampAlpha, so no caller
 * can spill bits into the colour.
 */
#include "controls/fader_cover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/rect.h"
#include "kernel/IGraphics.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "xml/CXmlNode.h"

namespace fader_cover {

std::shared_ptr<zant::CSprite> MakeBand(float x, float y, float width, float height, int alpha) {
  auto sprite = std::make_shared<zant::CSprite>(zant::texture_ptr(), zant::core::rect(0.0f, 0.0f, 1.0f, 1.0f), x, y,
                                                width, height, 0.0f);
  Paint(*sprite, alpha);
  return sprite;
}

// The cast to unsigned comes before the shift, since an alpha of 128 or more would reach the sign
// bit of an int. Alpha 255 gives 0xFF010101.
void Paint(zant::CSprite& sprite, int alpha) { sprite.SetColor(static_cast<uint32_t>(ClampAlpha(alpha)) << 24 | kRgb); }

zant::core::vec2 ScreenSize() {
  if (!zant::kernel::graphics.IsAlive()) return {};
  return {static_cast<float>(zant::kernel::graphics->GetWidth()),
          static_cast<float>(zant::kernel::graphics->GetHeight())};
}

int ReadFade(const zant::CXmlNode& node) {
  const float fade = node.GetAttributeFloat("fade", 0.0f);
  if (!std::isfinite(fade)) {
    zant::log::Warning("Fader %s: fade '%s' is not a finite number; the fader starts clear.",
                       node.GetAttribute("id").c_str(), node.GetAttribute("fade").c_str());
    return 0;
  }
  // Truncated, not rounded: 0.5 gives 127.5 and so 127.
  return static_cast<int>(std::clamp(fade, 0.0f, 1.0f) * 255.0f);
}

int ClampAlpha(int alpha) { return std::clamp(alpha, 0, 255); }

}  // namespace fader_cover
