#include "IntroSheet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace zant::tools {

// A namespace of its own: the tool builds as one unit, beside other pictures' helpers.
namespace intro_art {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kInk = 0x0B0F1E;
constexpr uint32_t kGoldLight = 0xF6DE9A, kGoldDark = 0xA8742A;
constexpr int kMatInset = 16;  // the mat runs from here to the window's bevel

// The key colours, each the flat face of one shape of its sprite.
constexpr uint32_t kIntroMat = 0x1E5F63;      // the intro frame's teal mat
constexpr uint32_t kOutroMat = 0x6B2A45;      // the outro frame's claret mat
constexpr uint32_t kHarbourSail = 0xEAD7A4;   // the ship's mainsail
constexpr uint32_t kBuildersWall = 0xC2603A;  // the new house's wall
constexpr uint32_t kCityDome = 0x3E9A74;      // the town hall's copper dome
constexpr uint32_t kNightMoon = 0xD8E2F0;     // the moon over the fireworks
constexpr uint32_t kIntroBand = 0x2F6FB0;     // the intro ribbon's band
constexpr uint32_t kOutroBand = 0xB0342F;     // the outro ribbon's band

using Look = std::function<Rgba(float, float)>;

Coverage Whole() {
  return [](float, float) { return 1.0f; };
}

Coverage Rect(float x, float y, float w, float h) {
  return Boxed(x, y, x + w, y + h, [](float, float) { return 1.0f; });
}

Coverage Rounded(float x, float y, float w, float h, float r) {
  return Boxed(x - 1, y - 1, x + w + 1, y + h + 1,
               [=](float px, float py) { return RoundRectCoverage(px, py, x, y, w, h, r); });
}

Look Gold(float cx, float cy, float span) {
  return [=](float x, float y) {
    return Mix(FromRgb(kGoldLight), FromRgb(kGoldDark), std::clamp((x - cx + y - cy) / span + 0.5f, 0.0f, 1.0f));
  };
}

// A vertical gradient through stops at fractions of the height.
Look Sky(float top, float bottom, std::vector<std::pair<float, uint32_t>> stops) {
  return [=](float, float y) {
    const float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
    for (size_t i = 1; i < stops.size(); ++i)
      if (t <= stops[i].first)
        return Mix(FromRgb(stops[i - 1].second), FromRgb(stops[i].second),
                   (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
    return FromRgb(stops.back().second);
  };
}

// Lit windows in a block, picked by a fixed pattern so the picture never changes.
void Windows(Canvas& c, float x, float top, float w, float bottom, uint32_t lit, int seed) {
  for (float wy = top + 10; wy + 10 < bottom - 6; wy += 20)
    for (float wx = x + 8; wx + 7 < x + w - 5; wx += 15)
      if ((static_cast<int>(wx) * 7 + static_cast<int>(wy) * 3 + seed) % 5 < 2)
        c.Paint(Rect(wx, wy, 7, 9), FromRgb(lit));
}

// A frame: a dark edge, a gold rim with a gem at each corner, the flat mat (its key) and a
// bevelled window onto a night field that shows while no story picture stands in it.
void DrawFrame(Canvas& c, uint32_t mat, uint32_t gem) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Paint(Rounded(0, 0, w, h, 18), FromRgb(kInk));
  c.Paint(Rounded(4, 4, w - 8, h - 8, 15), Gold(w / 2, h / 2, w + h));
  // A dotted bead along the middle of the rim.
  for (float x = 30; x < w - 24; x += 16) {
    c.Paint(Disc(x, 9.5f, 1.6f), FromRgb(0xFFF4D0));
    c.Paint(Disc(x, h - 9.5f, 1.6f), FromRgb(0x6E4E1C));
  }
  for (float y = 30; y < h - 24; y += 16) {
    c.Paint(Disc(9.5f, y, 1.6f), FromRgb(0xFFF4D0));
    c.Paint(Disc(w - 9.5f, y, 1.6f), FromRgb(0x6E4E1C));
  }
  const float m = kMatInset;
  c.Paint(Rounded(m - 2, m - 2, w - 2 * m + 4, h - 2 * m + 4, 6), FromRgb(0x2A1A0C));
  c.Paint(Rounded(m, m, w - 2 * m, h - 2 * m, 5), FromRgb(mat));
  const float i = kIntroWindowInset;
  c.Paint(Rect(i - 4, i - 4, w - 2 * i + 8, h - 2 * i + 8), Gold(w / 2, h / 2, w));
  c.Paint(Rect(i - 1, i - 1, w - 2 * i + 2, h - 2 * i + 2), FromRgb(kInk));
  c.Paint(Rect(i, i, w - 2 * i, h - 2 * i), Sky(i, h - i, {{0.0f, 0x121A36}, {1.0f, 0x05080F}}));
  for (float gx : {10.0f, w - 10.0f})
    for (float gy : {10.0f, h - 10.0f}) {
      c.Paint(Disc(gx, gy, 8.5f), FromRgb(kInk));
      c.Paint(Disc(gx, gy, 6.5f), FromRgb(gem));
      c.Paint(Disc(gx - 2, gy - 2, 2.0f), FromRgb(0xFFFFFF, 0.6f));
    }
}

// The intro's first picture: a ship coming into a small harbour at dawn.
void DrawHarbour(Canvas& c) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float horizon = 250.0f;
  c.Paint(Whole(), Sky(0, horizon, {{0.0f, 0x24366A}, {0.55f, 0x7A5A8C}, {1.0f, 0xF2A866}}));
  c.Paint(Disc(400, horizon, 90), [](float x, float y) {
    const float t = std::min(1.0f, std::hypot(x - 400.0f, y - 250.0f) / 90.0f);
    return FromRgb(0xFFE2A0, 0.5f * (1.0f - t));
  });
  c.Paint(Disc(400, horizon, 34), FromRgb(0xFFD98A));
  c.Paint(Rect(0, horizon, w, h - horizon), Sky(horizon, h, {{0.0f, 0x2E6A92}, {1.0f, 0x0C2440}}));
  // The sun's path on the water and a few lit ripples.
  for (int i = 0; i < 14; ++i) {
    const float y = horizon + 6 + static_cast<float>(i * i) * 0.8f, half = 30.0f - static_cast<float>(i) * 1.5f;
    c.Paint(Segment(400 - half, y, 400 + half, y, 1.2f), FromRgb(0xFFD9A0, 0.7f - 0.04f * static_cast<float>(i)));
  }
  for (int i = 0; i < 9; ++i) {
    const float x = 40.0f + static_cast<float>((i * 137) % 500), y = 280.0f + static_cast<float>((i * 53) % 100);
    c.Paint(Segment(x, y, x + 24, y, 1.0f), FromRgb(0x9CC4E0, 0.5f));
  }
  // A far headland and the pier on the right.
  c.Paint(Polygon({0, horizon + 1, 0, 210, 60, 196, 130, 214, 190, horizon + 1}), FromRgb(0x3A3458));
  c.Paint(Rect(440, 300, 136, 14), FromRgb(0x4A3220));
  for (float px = 452; px < w; px += 30) c.Paint(Rect(px, 314, 8, 60), FromRgb(0x2E1E12));
  c.Paint(Rect(500, 250, 60, 50), FromRgb(0x5A3A26));
  c.Paint(Polygon({494, 250, 530, 222, 566, 250}), FromRgb(0x7A2E22));
  // The ship: hull, mast, mainsail (the key) and jib.
  c.Paint(Polygon({150, 300, 360, 300, 336, 336, 176, 336}), FromRgb(kInk));
  c.Paint(Polygon({156, 302, 354, 302, 332, 332, 180, 332}), FromRgb(0x6A4024));
  c.Paint(Segment(156, 310, 352, 310, 1.5f), FromRgb(0xC8964E));
  c.Paint(Segment(246, 300, 246, 100, 3.0f), FromRgb(0x3A2614));
  c.Paint(Polygon({250, 112, 346, 292, 250, 292}), FromRgb(kInk));
  c.Paint(Polygon({252, 120, 340, 288, 252, 288}), FromRgb(kHarbourSail));
  c.Paint(Polygon({240, 120, 176, 288, 240, 288}), FromRgb(0xC9B88C));
  c.Paint(Polygon({244, 96, 268, 104, 244, 112}), FromRgb(0xD8344A));
  // Gulls.
  const float gulls[][2] = {{90, 90}, {128, 70}, {470, 120}, {500, 140}};
  for (const auto& g : gulls) {
    c.Paint(Segment(g[0] - 9, g[1] - 3, g[0], g[1], 1.3f), FromRgb(0x1A1C2A));
    c.Paint(Segment(g[0], g[1], g[0] + 9, g[1] - 3, 1.3f), FromRgb(0x1A1C2A));
  }
}

// The intro's second picture: the first house of the town going up under a crane.
void DrawBuilders(Canvas& c) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Paint(Whole(), Sky(0, h, {{0.0f, 0x6FA8DC}, {0.7f, 0xCFE6F2}, {1.0f, 0xCFE6F2}}));
  c.Paint(Disc(90, 70, 26), FromRgb(0xFFF2C0));
  const float clouds[][2] = {{180, 64}, {420, 48}};
  for (const auto& cl : clouds)
    for (int i = 0; i < 4; ++i)
      c.Paint(Disc(cl[0] + static_cast<float>(i) * 18, cl[1] + (i % 2 ? -6.0f : 2.0f), 16), FromRgb(0xFFFFFF, 0.9f));
  // Hills and the ground.
  c.Paint(Boxed(0, 200, w, h, [w](float x, float y) { return y > 250 - 40 * std::sin(x / w * kPi) ? 1.0f : 0.0f; }),
          FromRgb(0x6FA85A));
  c.Paint(Boxed(0, 300, w, h, [](float x, float y) { return y > 334 - 10 * std::sin(x / 60) ? 1.0f : 0.0f; }),
          FromRgb(0x4C8A3E));
  // A finished cottage on the left and a few trees.
  c.Paint(Rect(60, 270, 90, 62), FromRgb(0xE8D8B0));
  c.Paint(Polygon({52, 272, 105, 232, 158, 272}), FromRgb(0x8A2E22));
  c.Paint(Rect(96, 298, 18, 34), FromRgb(0x5A3A22));
  for (float tx : {30.0f, 190.0f, 540.0f}) {
    c.Paint(Rect(tx - 3, 300, 6, 32), FromRgb(0x5A3A22));
    c.Paint(Disc(tx, 290, 18), FromRgb(0x2E6A2E));
  }
  // The new house: its wall (the key), window holes, a door and bare roof beams.
  c.Paint(Rect(296, 186, 178, 148), FromRgb(kInk));
  c.Paint(Rect(300, 190, 170, 144), FromRgb(kBuildersWall));
  for (float wx : {342.0f, 404.0f}) c.Paint(Rect(wx, 214, 30, 36), FromRgb(0x2A1A14));
  c.Paint(Rect(372, 276, 30, 58), FromRgb(0x2A1A14));
  for (int i = 0; i <= 6; ++i) {
    const float bx = 300 + static_cast<float>(i) * 170 / 6;
    c.Paint(Segment(bx, 190, 385, 120, 2.0f), FromRgb(0x8A6A3E));
  }
  c.Paint(Segment(296, 190, 474, 190, 2.5f), FromRgb(0x8A6A3E));
  // Scaffolding on the right of the house.
  for (float sx : {482.0f, 512.0f}) c.Paint(Segment(sx, 334, sx, 170, 2.0f), FromRgb(0x9A7A48));
  for (float sy : {300.0f, 250.0f, 200.0f}) c.Paint(Segment(476, sy, 518, sy, 2.0f), FromRgb(0x9A7A48));
  // The crane lifting a block of stone.
  c.Paint(Segment(220, 334, 220, 60, 4.0f), FromRgb(0xE0B030));
  c.Paint(Segment(180, 64, 440, 64, 3.5f), FromRgb(0xE0B030));
  c.Paint(Segment(220, 40, 180, 64, 2.0f), FromRgb(0xC09020));
  c.Paint(Segment(220, 40, 440, 64, 1.5f), FromRgb(0xC09020));
  c.Paint(Segment(400, 64, 400, 120, 1.0f), FromRgb(0x2A2A2A));
  c.Paint(Rect(386, 120, 28, 20), FromRgb(0x9A9AA6));
  c.Paint(Rect(170, 64, 22, 18), FromRgb(0x5A5A66));
}

// The outro's first picture: the finished town at sunset, the town hall's dome in the
// middle.
void DrawCity(Canvas& c) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Paint(Whole(), Sky(0, 300, {{0.0f, 0x2E2452}, {0.6f, 0x9A4A6A}, {1.0f, 0xF08A50}}));
  c.Paint(Disc(470, 270, 40), FromRgb(0xFFC070));
  c.Paint(Rect(0, 330, w, h - 330), Sky(330, h, {{0.0f, 0x3A2A48}, {1.0f, 0x161020}}));
  struct Block {
    float x, w, h;
  };
  const Block blocks[] = {{0, 60, 120},   {58, 48, 160},  {104, 70, 110}, {172, 46, 190}, {400, 56, 170},
                          {454, 64, 124}, {516, 60, 150}, {150, 30, 80},  {360, 44, 100}};
  for (const Block& b : blocks) {
    c.Paint(Rect(b.x, 340 - b.h, b.w, b.h + 2), FromRgb(0x2A2238));
    c.Paint(Polygon({b.x - 3, 340 - b.h, b.x + b.w / 2, 340 - b.h - b.w * 0.35f, b.x + b.w + 3, 340 - b.h}),
            FromRgb(0x2A2238));
    Windows(c, b.x, 340 - b.h, b.w, 340, 0xFFD27A, static_cast<int>(b.x));
  }
  // The town hall with its columns and the copper dome (the key).
  c.Paint(Rect(220, 196, 136, 146), FromRgb(0x3A3048));
  for (float cx = 232; cx < 350; cx += 22) c.Paint(Rect(cx, 232, 8, 96), FromRgb(0xB8A890));
  c.Paint(Rect(214, 218, 148, 12), FromRgb(0xB8A890));
  c.Paint(Boxed(214, 126, 362, 200, [](float x, float y) { return CircleCoverage(x, y, 288, 200, 68); }),
          FromRgb(kInk));
  c.Paint(Boxed(216, 126, 360, 200, [](float x, float y) { return CircleCoverage(x, y, 288, 200, 64); }),
          FromRgb(kCityDome));
  c.Paint(Rect(214, 196, 148, 8), FromRgb(kInk));
  c.Paint(Segment(288, 132, 288, 100, 2.0f), FromRgb(kGoldDark));
  c.Paint(Polygon({290, 100, 314, 106, 290, 112}), FromRgb(0xD8344A));
  // The harbour wall along the water and the lamps on it.
  c.Paint(Rect(0, 340, w, 8), FromRgb(0x5A4A5A));
  for (float lx = 30; lx < w; lx += 90) {
    c.Paint(Segment(lx, 340, lx, 318, 1.2f), FromRgb(0x1A1620));
    c.Paint(Disc(lx, 316, 3), FromRgb(0xFFE2A0));
    c.Paint(Segment(lx, 352, lx, 392, 2.0f), FromRgb(0xFFD27A, 0.25f));
  }
}

// The outro's second picture: fireworks over the town at night under the moon.
void DrawNight(Canvas& c) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Paint(Whole(), Sky(0, h, {{0.0f, 0x070A1E}, {0.8f, 0x1C2450}, {1.0f, 0x1C2450}}));
  const float stars[][2] = {{40, 30}, {120, 80}, {300, 26}, {380, 60}, {540, 40}, {20, 150}, {560, 170}};
  for (const auto& s : stars) c.Paint(Disc(s[0], s[1], 1.4f), FromRgb(0xFFF4D8, 0.9f));
  c.Paint(Disc(470, 80, 52), [](float x, float y) {
    const float t = std::min(1.0f, std::hypot(x - 470.0f, y - 80.0f) / 52.0f);
    return FromRgb(0xC0D0F0, 0.35f * (1.0f - t));
  });
  c.Paint(Disc(470, 80, 38), FromRgb(kNightMoon));
  // Three bursts: rays from a centre with a bright tip each.
  struct Burst {
    float x, y, r;
    uint32_t colour;
    int rays;
  };
  const Burst bursts[] = {{130, 130, 70, 0xFF5A6E, 18}, {300, 90, 56, 0x6AE0FF, 16}, {250, 210, 48, 0xFFD24A, 14}};
  for (const Burst& b : bursts)
    for (int i = 0; i < b.rays; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(b.rays);
      const float x0 = b.x + b.r * 0.3f * std::cos(a), y0 = b.y + b.r * 0.3f * std::sin(a);
      const float x1 = b.x + b.r * std::cos(a), y1 = b.y + b.r * std::sin(a);
      c.Paint(Segment(x0, y0, x1, y1, 1.4f), FromRgb(b.colour, 0.85f));
      c.Paint(Disc(x1, y1, 2.2f), FromRgb(0xFFFFFF, 0.9f));
    }
  // The town below, dark against the sky, and the water.
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i) * 48, bh = 40.0f + static_cast<float>((i * 37) % 60);
    c.Paint(Rect(x, 320 - bh, 46, bh + 2), FromRgb(0x0C0E1C));
    Windows(c, x, 320 - bh, 46, 320, 0xFFC860, i * 11);
  }
  c.Paint(Rect(0, 320, w, h - 320), Sky(320, h, {{0.0f, 0x141A38}, {1.0f, 0x05070F}}));
  for (const Burst& b : bursts)
    c.Paint(Segment(b.x - 12, 340 + b.y * 0.2f, b.x + 12, 340 + b.y * 0.2f, 1.5f), FromRgb(b.colour, 0.4f));
}

// A ribbon over the frame: folded ends, a flat band (the key) between two gold edges and a
// star at each end of the band.
void DrawRibbon(Canvas& c, uint32_t band) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Rgba fold = Mix(FromRgb(band), FromRgb(0x000000), 0.45f);
  c.Paint(Polygon({2, 22, 58, 22, 58, h - 6, 2, h - 6, 20, (22 + h - 6) / 2}), FromRgb(kInk));
  c.Paint(Polygon({5, 25, 56, 25, 56, h - 9, 5, h - 9, 22, (22 + h - 6) / 2}), fold);
  c.Paint(Polygon({w - 2, 22, w - 58, 22, w - 58, h - 6, w - 2, h - 6, w - 20, (22 + h - 6) / 2}), FromRgb(kInk));
  c.Paint(Polygon({w - 5, 25, w - 56, 25, w - 56, h - 9, w - 5, h - 9, w - 22, (22 + h - 6) / 2}), fold);
  c.Paint(Rect(38, 4, w - 76, h - 16), FromRgb(kInk));
  c.Paint(Rect(40, 6, w - 80, h - 20), Gold(w / 2, h / 2, w));
  c.Paint(Rect(40, 11, w - 80, h - 30), FromRgb(band));
  for (float sx : {60.0f, w - 60.0f}) {
    std::vector<float> star;
    for (int i = 0; i < 10; ++i) {
      const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5, r = i % 2 ? 4.0f : 10.0f;
      star.push_back(sx + r * std::cos(a));
      star.push_back(h / 2 - 5 + r * std::sin(a));
    }
    c.Paint(Polygon(star), Gold(sx, h / 2 - 5, 20));
  }
}

struct IntroSprite {
  const char* alias;
  int w, h;
  std::function<void(Canvas&)> draw;
  uint32_t key;
  int key_x, key_y;
};

}  // namespace intro_art

void AddIntroSheet(GuiContent& content) {
  using namespace intro_art;
  constexpr int kClearSide = 8;
  const int corner = (kMatInset + kIntroWindowInset - 4) / 2;  // the middle of the mat's corner
  const std::vector<IntroSprite> sprites = {
      {"intro_frame", kIntroFrameW, kIntroFrameH, [](Canvas& c) { DrawFrame(c, kIntroMat, 0x3A6FE0); }, kIntroMat,
       corner, corner},
      {"outro_frame", kIntroFrameW, kIntroFrameH, [](Canvas& c) { DrawFrame(c, kOutroMat, 0xD8344A); }, kOutroMat,
       corner, corner},
      {"intro_harbour", kIntroStoryW, kIntroStoryH, &DrawHarbour, kHarbourSail, 272, 250},
      {"intro_builders", kIntroStoryW, kIntroStoryH, &DrawBuilders, kBuildersWall, 322, 300},
      {"outro_city", kIntroStoryW, kIntroStoryH, &DrawCity, kCityDome, 288, 165},
      {"outro_night", kIntroStoryW, kIntroStoryH, &DrawNight, kNightMoon, 470, 80},
      {"intro_ribbon", kIntroRibbonW, kIntroRibbonH, [](Canvas& c) { DrawRibbon(c, kIntroBand); }, kIntroBand,
       kIntroRibbonW / 2, 32},
      {"outro_ribbon", kIntroRibbonW, kIntroRibbonH, [](Canvas& c) { DrawRibbon(c, kOutroBand); }, kOutroBand,
       kIntroRibbonW / 2, 32},
  };
  std::vector<PackRect> rects;
  for (const IntroSprite& s : sprites) rects.push_back({0, 0, s.w, s.h});
  // The dialogs' click zone: a clear piece, stretched over the screen, that takes the
  // clicks on the pictures (pictures are no controls) and shows nothing.
  rects.push_back({0, 0, kClearSide, kClearSide});
  // The sizes above are chosen to fit: two frames and a story on the first shelf, the
  // other stories and a ribbon on the second, the last ribbon below.
  if (!ShelfPack(rects, kIntroSheetWidth, kIntroSheetHeight, kGuiGutter)) return;
  Canvas sheet(kIntroSheetWidth, kIntroSheetHeight);
  std::string script = "<?xml version=\"1.0\"?>\n";
  script += "<!-- Written by tools/make_gui_atlas (build target content-regen); do not edit. -->\n";
  script += "<ResourceScript>\n  <Texture alias=\"intro\" file=\"Textures/intro.png\">\n";
  for (size_t i = 0; i < sprites.size(); ++i) {
    const IntroSprite& s = sprites[i];
    Canvas piece(s.w, s.h);
    s.draw(piece);
    sheet.Blit(piece, 0, 0, s.w, s.h, rects[i].x, rects[i].y);
    content.keys.push_back({s.alias, s.key, s.key_x, s.key_y});
    script += "    <Sprite alias=\"" + std::string(s.alias) + "\" rect=\"" + std::to_string(rects[i].x) + " " +
              std::to_string(rects[i].y) + " " + std::to_string(s.w) + " " + std::to_string(s.h) + "\"/>\n";
  }
  const PackRect& clear = rects.back();
  script += "    <Sprite alias=\"intro_clear\" rect=\"" + std::to_string(clear.x) + " " + std::to_string(clear.y) +
            " " + std::to_string(kClearSide) + " " + std::to_string(kClearSide) + "\"/>\n";
  script += "  </Texture>\n</ResourceScript>\n";
  content.files.push_back({"Textures/intro.png", sheet.ToImage(), {}});
  content.files.push_back({"Settings/Generated/intro_sprites.xml", {}, script});
}

}  // namespace zant::tools
