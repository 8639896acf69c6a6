#include "SplashPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace zant::tools {

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kInk = 0x0B0F1E;  // the dark rim every shape of the pictures wears
constexpr uint32_t kGoldLight = 0xF6DE9A, kGoldDark = 0xB07C2A;
// The key colours: the seal's face and the disc inside the title's letter.
constexpr uint32_t kLogoFace = 0x2B79A6;
constexpr uint32_t kTitleFace = 0x9C3D78;
// Where each key is read, inside its flat area and clear of what is drawn over it.
constexpr int kLogoKeyX = 430, kLogoKeyY = 280;
constexpr int kTitleKeyX = 512, kTitleKeyY = 250;

Rgba Gold(float x, float y, float cx, float cy, float span) {
  return Mix(FromRgb(kGoldLight), FromRgb(kGoldDark), std::clamp((x - cx + y - cy) / span + 0.5f, 0.0f, 1.0f));
}

// The screen part: colour by row (and column) over the whole width.
void PaintGround(Canvas& c, const std::function<Rgba(float, float)>& colour) {
  c.Paint(Boxed(0, 0, static_cast<float>(kSplashPictureSize), static_cast<float>(kSplashScreenHeight),
                [](float, float) { return 1.0f; }),
          colour);
}

// A cut gem: a diamond with a lit upper facet.
void DrawGem(Canvas& c, float cx, float cy, float r, uint32_t colour) {
  c.Paint(Polygon({cx, cy - r - 3, cx + r + 3, cy, cx, cy + r + 3, cx - r - 3, cy}), FromRgb(kInk));
  c.Paint(Polygon({cx, cy - r, cx + r, cy, cx, cy + r, cx - r, cy}), FromRgb(colour));
  c.Paint(Polygon({cx, cy - r, cx + r * 0.5f, cy - r * 0.5f, cx, cy, cx - r * 0.5f, cy - r * 0.5f}),
          FromRgb(0xFFFFFF, 0.35f));
}

// The studio's logo: a gold seal on a night-blue ground, a quill across its face and
// three gems beneath.
void DrawLogo(Canvas& c) {
  const float cx = 512.0f, cy = 340.0f;
  PaintGround(c, [cx, cy](float x, float y) {
    const float t = std::min(1.0f, std::hypot(x - cx, (y - cy) * 1.3f) / 700.0f);
    return Mix(FromRgb(0x1A2A52), FromRgb(0x060A16), t);
  });
  // A soft halo behind the seal.
  c.Paint(Disc(cx, cy, 260.0f), [cx, cy](float x, float y) {
    const float t = std::min(1.0f, std::hypot(x - cx, y - cy) / 260.0f);
    return FromRgb(0x6A8CD0, 0.22f * (1.0f - t) * (1.0f - t));
  });
  // Rim, gold ring with studs, inner rim, flat face.
  c.Paint(Disc(cx, cy, 184.0f), FromRgb(kInk));
  c.Paint(Disc(cx, cy, 178.0f), [=](float x, float y) { return Gold(x, y, cx, cy, 300.0f); });
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * kPi / 8.0f;
    c.Paint(Disc(cx + 163.0f * std::cos(a), cy + 163.0f * std::sin(a), 5.0f), FromRgb(0xFFF6D8));
  }
  c.Paint(Disc(cx, cy, 150.0f), FromRgb(0x3A2410));
  c.Paint(Disc(cx, cy, 146.0f), FromRgb(kLogoFace));
  // The quill: a vane along the shaft from its nib (lower left) to its tip (upper right).
  const float nx = 408.0f, ny = 452.0f, tx = 622.0f, ty = 214.0f;
  const float dx = tx - nx, dy = ty - ny, len = std::hypot(dx, dy);
  const float ux = dx / len, uy = dy / len, vx = -uy, vy = ux;
  // One side from the nib's end to the tip (the wider), the other back again.
  std::vector<float> vane;
  const auto edge = [&](int i, float width) {
    const float t = 0.22f + 0.78f * static_cast<float>(i) / 16.0f;
    const float w = width * std::sin(kPi * std::min(1.0f, (t - 0.22f) / 0.78f)) * (1.1f - 0.3f * t);
    vane.push_back(nx + dx * t + vx * w);
    vane.push_back(ny + dy * t + vy * w);
  };
  for (int i = 0; i <= 16; ++i) edge(i, 38.0f);
  for (int i = 16; i >= 0; --i) edge(i, -30.0f);
  c.Paint(Polygon(vane), FromRgb(0xF4EEDC));
  // Barbs: thin strokes across the vane.
  for (int i = 1; i < 12; ++i) {
    const float t = 0.3f + 0.6f * static_cast<float>(i) / 12.0f;
    const float bx = nx + dx * t, by = ny + dy * t;
    c.Paint(Segment(bx, by, bx + (vx * 26.0f + ux * 14.0f), by + (vy * 26.0f + uy * 14.0f), 1.2f), FromRgb(0xC8BEA4));
  }
  c.Paint(Segment(nx + dx * 0.08f, ny + dy * 0.08f, tx, ty, 4.0f), FromRgb(0xB8A888));
  c.Paint(Polygon({nx, ny, nx + dx * 0.1f + vx * 6.0f, ny + dy * 0.1f + vy * 6.0f, nx + dx * 0.1f - vx * 6.0f,
                   ny + dy * 0.1f - vy * 6.0f}),
          FromRgb(0x1A1C28));
  // A gold rule and the three gems beneath the seal.
  c.Paint(Segment(372.0f, 574.0f, 652.0f, 574.0f, 3.0f), FromRgb(kGoldDark));
  DrawGem(c, 452.0f, 620.0f, 24.0f, 0xD8344A);
  DrawGem(c, 512.0f, 620.0f, 24.0f, 0x3A6FE0);
  DrawGem(c, 572.0f, 620.0f, 24.0f, 0xF0B030);
}

// The title card: the letter of the game's name over a town at dusk, and a framed window
// on the sea where the clip plays.
void DrawTitle(Canvas& c) {
  const float horizon = 520.0f;
  PaintGround(c, [horizon](float, float y) {
    if (y >= horizon) return Mix(FromRgb(0x1C2748), FromRgb(0x0A0F22), (y - horizon) / (kSplashScreenHeight - horizon));
    const float t = y / horizon;
    return t < 0.55f ? Mix(FromRgb(0x0E1534), FromRgb(0x40306E), t / 0.55f)
                     : Mix(FromRgb(0x40306E), FromRgb(0xE8885A), (t - 0.55f) / 0.45f);
  });
  // A few stars high up.
  const float stars[][2] = {{90, 60}, {210, 130}, {330, 40}, {700, 70}, {820, 150}, {940, 50}, {160, 230}, {880, 260}};
  for (const auto& s : stars) c.Paint(Disc(s[0], s[1], 1.6f), FromRgb(0xFFF4D8, 0.9f));
  // The town: blocks, roofs and a domed tower against the glow, lit windows in some.
  c.Paint(
      Boxed(0, horizon - 30, 1024, horizon + 1, [horizon](float, float y) { return y > horizon - 24 ? 1.0f : 0.0f; }),
      FromRgb(0x171C34));
  struct Block {
    float x, w, h;
    bool roof;
  };
  const Block blocks[] = {{20, 70, 60, true},    {96, 54, 96, false}, {156, 80, 70, true},   {244, 46, 118, false},
                          {296, 90, 64, true},   {660, 84, 72, true}, {750, 58, 110, false}, {814, 56, 88, true},
                          {876, 40, 150, false}, {936, 74, 66, true}};
  for (const Block& b : blocks) {
    c.Paint(Boxed(b.x, horizon - b.h, b.x + b.w, horizon + 1, [](float, float) { return 1.0f; }), FromRgb(0x141A30));
    if (b.roof)
      c.Paint(
          Polygon({b.x - 4, horizon - b.h, b.x + b.w / 2, horizon - b.h - b.w * 0.4f, b.x + b.w + 4, horizon - b.h}),
          FromRgb(0x141A30));
    for (float wy = horizon - b.h + 14; wy < horizon - 12; wy += 22)
      for (float wx = b.x + 10; wx + 8 < b.x + b.w - 6; wx += 18)
        if (static_cast<int>(wx * 7 + wy * 3) % 5 < 2)
          c.Paint(Boxed(wx, wy, wx + 8, wy + 10, [](float, float) { return 1.0f; }), FromRgb(0xFFD27A));
  }
  c.Paint(Boxed(891, horizon - 210, 901, horizon - 150, [](float, float) { return 1.0f; }), FromRgb(0x141A30));
  c.Paint(Disc(896, horizon - 214, 14), FromRgb(0x141A30));
  // The letter: a gold ring, a flat disc inside, and a tapering swash across its foot.
  const float cx = static_cast<float>(kTitleKeyX), cy = static_cast<float>(kTitleKeyY);
  const auto gold = [=](float x, float y) { return Gold(x, y, cx, cy, 320.0f); };
  c.Paint(Disc(cx, cy, 158.0f), FromRgb(kInk));
  c.Paint(Disc(cx, cy, 152.0f), gold);
  c.Paint(Disc(cx, cy, 106.0f), FromRgb(kInk));
  c.Paint(Disc(cx, cy, 100.0f), FromRgb(kTitleFace));
  c.Paint(Polygon({cx - 4, cy + 112, cx + 46, cy + 70, cx + 222, cy + 196, cx + 20, cy + 142}), FromRgb(kInk));
  c.Paint(Polygon({cx + 4, cy + 112, cx + 46, cy + 78, cx + 208, cy + 190, cx + 24, cy + 134}),
          [=](float x, float y) { return Gold(x, y, cx + 90, cy + 120, 260.0f); });
  // Gems on either side of the letter.
  DrawGem(c, cx - 250, cy - 10, 30.0f, 0xD8344A);
  DrawGem(c, cx + 250, cy - 10, 30.0f, 0xF0B030);
  // The window on the sea: a gold frame round the clip's place, dark inside.
  const float fx = kSplashClipX, fy = kSplashClipY, fw = kSplashClipW, fh = kSplashClipH;
  c.Paint(Boxed(fx - 16, fy - 16, fx + fw + 16, fy + fh + 16,
                [=](float x, float y) { return RoundRectCoverage(x, y, fx - 14, fy - 14, fw + 28, fh + 28, 10); }),
          FromRgb(kInk));
  c.Paint(Boxed(fx - 12, fy - 12, fx + fw + 12, fy + fh + 12,
                [=](float x, float y) { return RoundRectCoverage(x, y, fx - 10, fy - 10, fw + 20, fh + 20, 8); }),
          [=](float x, float y) { return Gold(x, y, fx + fw / 2, fy + fh / 2, 360.0f); });
  c.Paint(Boxed(fx - 2, fy - 2, fx + fw + 2, fy + fh + 2,
                [=](float x, float y) { return RoundRectCoverage(x, y, fx - 1, fy - 1, fw + 2, fh + 2, 2); }),
          FromRgb(0x0A0E1C));
}

void AddPicture(GuiContent& content, const char* alias, const char* file, const std::function<void(Canvas&)>& draw,
                uint32_t key, int key_x, int key_y) {
  Canvas picture(kSplashPictureSize, kSplashPictureSize);
  draw(picture);
  content.files.push_back({file, picture.ToImage(), {}});
  content.keys.push_back({alias, key, key_x, key_y});
  content.key_pictures[alias] = file;
}

}  // namespace

void AddSplashPictures(GuiContent& content) {
  AddPicture(content, "splash_logo", kSplashLogoFile, &DrawLogo, kLogoFace, kLogoKeyX, kLogoKeyY);
  AddPicture(content, "splash_title", kSplashTitleFile, &DrawTitle, kTitleFace, kTitleKeyX, kTitleKeyY);
}

}  // namespace zant::tools
