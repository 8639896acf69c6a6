#include "BorderSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"

namespace zant::tools {

namespace {

constexpr uint32_t kBorderGold = 0xD2A64C;
constexpr uint32_t kBorderGoldDark = 0x6E4E1C;
constexpr float kRailLeft = 11.0f, kRailRight = 153.0f;  // inside the part a narrow band shows
constexpr float kMedallionX = 82.0f;
constexpr float kMedallionFace = 24.0f;  // the flat face's radius
constexpr float kMedallionYs[] = {128.0f, 384.0f, 640.0f};
constexpr int kKeyMedallion = 1;

struct BorderLook {
  const char* alias;
  uint32_t face;   // the medallions' face: the key colour
  uint32_t field;  // the ground behind the lattice
};

// Distance to the nearest line of a diamond trellis of the given period.
float TrellisDistance(float x, float y, float period) {
  const float u = std::fmod(std::fabs(x + y), period), v = std::fmod(std::fabs(x - y + 4096.0f), period);
  const float du = std::min(u, period - u), dv = std::min(v, period - v);
  return std::min(du, dv) / std::sqrt(2.0f);
}

float LozengeCoverage(float px, float py, float cx, float cy, float rx, float ry) {
  const float d = std::fabs(px - cx) / rx + std::fabs(py - cy) / ry;
  return std::clamp((1.0f - d) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f);
}

void DrawBorder(Canvas& c, const BorderLook& look) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // The ground: a deep field, darker towards top and bottom.
  c.Paint([](float, float) { return 1.0f; },
          [&](float, float y) {
            const float t = std::fabs(y / h - 0.5f) * 2.0f;
            return Mix(FromRgb(look.field), FromRgb(0x0C1020), t * t * 0.6f);
          });
  // A faint trellis over it.
  c.Paint([&](float x, float y) { return std::clamp(1.2f - TrellisDistance(x, y, 48.0f), 0.0f, 1.0f); },
          FromRgb(0xFFFFFF, 0.08f));
  // Two gold rails with a dark edge, and a thin one further out for wide bands.
  for (float rail : {kRailLeft, kRailRight}) {
    c.Paint([&](float x, float) { return std::clamp(3.5f - std::fabs(x - rail), 0.0f, 1.0f); },
            FromRgb(kBorderGoldDark));
    c.Paint([&](float x, float) { return std::clamp(2.0f - std::fabs(x - rail), 0.0f, 1.0f); },
            [&](float, float y) {
              return Mix(FromRgb(kBorderGold), FromRgb(0xF4DC9A), 0.5f + 0.5f * std::sin(y * 0.05f));
            });
  }
  c.Paint([&](float x, float) { return std::clamp(1.0f - std::fabs(x - (w - 12.0f)), 0.0f, 1.0f); },
          FromRgb(kBorderGold, 0.6f));
  // A chain of lozenges between the medallions, on a gold stem.
  c.Paint([&](float x, float) { return std::clamp(1.5f - std::fabs(x - kMedallionX), 0.0f, 1.0f); },
          FromRgb(kBorderGold, 0.8f));
  for (float y = 0.0f; y <= h; y += 32.0f) {
    const bool near_medallion = std::any_of(std::begin(kMedallionYs), std::end(kMedallionYs),
                                            [y](float m) { return std::fabs(y - m) < 44.0f; });
    if (near_medallion) continue;
    c.Paint([&](float px, float py) { return LozengeCoverage(px, py, kMedallionX, y, 10.0f, 14.0f); },
            FromRgb(kBorderGoldDark));
    c.Paint([&](float px, float py) { return LozengeCoverage(px, py, kMedallionX, y, 7.0f, 11.0f); },
            FromRgb(kBorderGold));
  }
  // The medallions: a dark rim, a gold ring with eight studs, and a flat face.
  for (float my : kMedallionYs) {
    c.Paint([&](float x, float y) { return CircleCoverage(x, y, kMedallionX, my, 38.0f); }, FromRgb(kBorderGoldDark));
    c.Paint([&](float x, float y) { return CircleCoverage(x, y, kMedallionX, my, 35.0f); },
            [&](float x, float y) {
              return Mix(FromRgb(0xF4DC9A), FromRgb(kBorderGold),
                         std::clamp((x - kMedallionX + y - my) / 50.0f + 0.5f, 0.0f, 1.0f));
            });
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
      const float sx = kMedallionX + 30.0f * std::cos(a), sy = my + 30.0f * std::sin(a);
      c.Paint([&](float x, float y) { return CircleCoverage(x, y, sx, sy, 2.5f); }, FromRgb(0xFFF4D0));
    }
    c.Paint([&](float x, float y) { return CircleCoverage(x, y, kMedallionX, my, kMedallionFace + 2.0f); },
            FromRgb(kBorderGoldDark));
    c.Paint([&](float x, float y) { return CircleCoverage(x, y, kMedallionX, my, kMedallionFace); },
            FromRgb(look.face));
  }
}

}  // namespace

void AddBorderSheet(GuiContent& content) {
  const BorderLook looks[] = {{"border_left", 0xB0303C, 0x1C2444}, {"border_right", 0x2E8F62, 0x1E2A40}};
  Canvas sheet(kBorderWidth * 2, kBorderHeight);
  std::string script = "<?xml version=\"1.0\"?>\n";
  script += "<!-- Written by tools/make_gui_atlas (build target content-regen); do not edit. -->\n";
  script += "<ResourceScript>\n  <Texture alias=\"borders\" file=\"Textures/borders.png\">\n";
  for (int i = 0; i < 2; ++i) {
    Canvas band(kBorderWidth, kBorderHeight);
    DrawBorder(band, looks[i]);
    sheet.Blit(band, 0, 0, kBorderWidth, kBorderHeight, i * kBorderWidth, 0);
    content.keys.push_back(
        {looks[i].alias, looks[i].face, static_cast<int>(kMedallionX), static_cast<int>(kMedallionYs[kKeyMedallion])});
    script += "    <Sprite alias=\"" + std::string(looks[i].alias) + "\" rect=\"" + std::to_string(i * kBorderWidth) +
              " 0 " + std::to_string(kBorderWidth) + " " + std::to_string(kBorderHeight) + "\"/>\n";
  }
  script += "  </Texture>\n</ResourceScript>\n";
  content.files.push_back({"Textures/borders.png", sheet.ToImage(), {}});
  content.files.push_back({"Settings/Generated/border_sprites.xml", {}, script});
}

}  // namespace zant::tools
