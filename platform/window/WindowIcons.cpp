#include "platform/window/WindowIcons.h"

namespace zant::platform {
namespace {

// A gold tile with a dark border and a lighter centre: drawn here, so the program needs
// no image file and no decoder to show it.
IconImage GameIcon() {
  constexpr int kSize = 32;
  constexpr uint32_t kBorder = 0xFF3A2A10;
  constexpr uint32_t kTile = 0xFFE0A020;
  constexpr uint32_t kCentre = 0xFFFFE080;
  IconImage icon{kSize, kSize, std::vector<uint32_t>(kSize * kSize, kTile)};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool border = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
      const bool centre = x >= 10 && y >= 10 && x < kSize - 10 && y < kSize - 10;
      if (border)
        icon.argb[y * kSize + x] = kBorder;
      else if (centre)
        icon.argb[y * kSize + x] = kCentre;
    }
  }
  return icon;
}

}  // namespace

bool FindWindowIcon(int id, IconImage& icon) {
  if (id != kGameIconId) return false;
  static const IconImage game_icon = GameIcon();
  icon = game_icon;
  return true;
}

}  // namespace zant::platform
