/*
 * Paints the demo's textures and checker in code and works out, from the same colour functions and
 * tables, which screen points must show which colour. The texel functions map a coordinate to
 * ARGB; texture filling, checker drawing and the outside probe call them, so picture and
 * expectation change together. The pyramid's probes come from a small lighting sum instead.
 * Nothing keeps state between calls.
 */
#include "Objects3dArt.h"

#include <algorithm>
#include <cmath>

#include "kernel/BatchTypes.h"
#include "kernel/IGraphics.h"

namespace zant::demo {

namespace {

int ArtRed(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int ArtGreen(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int ArtBlue(uint32_t c) { return static_cast<int>(c & 0xFF); }

// A null texel function fills with 0, fully transparent. Callers have to test the result, since a
// failed creation comes back as a null texture.
texture_ptr FilledTexture(IGraphics& graphics, int width, int height, uint32_t (*texel)(int, int)) {
  texture_ptr texture = graphics.CreateTexture(width, height);
  if (!texture) return texture;
  auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
  if (!pixels) return texture;
  // Rows step by the texture's own width, not the requested one, so a wider texture still gets
  // straight rows.
  const int pitch = texture->GetWidth();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * pitch + x] = texel ? texel(x, y) : 0u;
  texture->Unlock();
  return texture;
}

// Σ max(0, n·(−d)) of the two lights for a 45° face leaning along (nx, ny).
int PyramidFaceLevel(float nx, float ny, int diffuse) {
  const float h = std::sqrt(0.5f);
  const float n[3] = {nx * h, ny * h, -h};
  const float lights[2][3] = {{2.0f, 0.5f, 1.0f}, {-1.0f, -1.0f, 1.0f}};
  float sum = 0;
  for (const auto& d : lights) {
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    sum += std::max(0.0f, -(n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / length);
  }
  // Clamped after the material is applied. For the right face (1, 0) the first light gives 0 and
  // the second 1.414 / 1.732 = 0.816, so diffuse 255 yields 208 and diffuse 204 yields 167.
  return static_cast<int>(std::lround(255.0f * std::min(1.0f, sum * static_cast<float>(diffuse) / 255.0f)));
}

}  // namespace

uint32_t ScrollPatternTexel(int x, int y) {
  if (x >= kScrollWidth || y >= kScrollHeight) return kScrollMagenta;
  // The right half adds 1 and the bottom half 2: (300, 200) gives 3, the bottom-right colour.
  const int quarter = (x < kScrollWidth / 2 ? 0 : 1) + (y < kScrollHeight / 2 ? 0 : 2);
  return kScrollColours[quarter];
}

uint32_t CheckerTexel(int x, int y) {
  return ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0 ? kCheckerDark : kCheckerLight;
}

texture_ptr MakeScrollPattern(IGraphics& graphics) {
  return FilledTexture(graphics, kScrollTextureWidth, kScrollTextureHeight, ScrollPatternTexel);
}

texture_ptr MakeClearTexture(IGraphics& graphics, int width, int height) {
  return FilledTexture(graphics, width, height, nullptr);
}

void DrawChecker(IGraphics& graphics, int x, int y, int width, int height) {
  // Starts on the cell boundary at or before the corner and clips each cell to the rectangle: x =
  // 40 with width 30 draws 40 to 64 and 64 to 70.
  for (int cy = y - y % kCheckerCell; cy < y + height; cy += kCheckerCell)
    for (int cx = x - x % kCheckerCell; cx < x + width; cx += kCheckerCell) {
      const float left = static_cast<float>(std::max(cx, x)), top = static_cast<float>(std::max(cy, y));
      const float right = static_cast<float>(std::min(cx + kCheckerCell, x + width));
      const float bottom = static_cast<float>(std::min(cy + kCheckerCell, y + height));
      const uint32_t colour = CheckerTexel(cx, cy);
      SpriteQuad quad;
      quad.vertices[0] = {left, top, 0.0f, colour, 0.0f, 0.0f};
      quad.vertices[1] = {right, top, 0.0f, colour, 1.0f, 0.0f};
      quad.vertices[2] = {right, bottom, 0.0f, colour, 1.0f, 1.0f};
      quad.vertices[3] = {left, bottom, 0.0f, colour, 0.0f, 1.0f};
      graphics.DrawQuad(quad);
    }
}

ScrollRect FlatScrollRect(int screen_width, int screen_height) {
  // On 1024×768 this gives 256, 256, 768, 512; right and bottom are one past the last pixel.
  const int left = (screen_width - kScrollWidth) / 2, top = (screen_height - kScrollHeight) / 2;
  return {left, top, left + kScrollWidth, top + kScrollHeight};
}

std::vector<PatternProbe> FlatScrollProbes(int screen_width, int screen_height) {
  const ScrollRect rect = FlatScrollRect(screen_width, screen_height);
  const int qx[2] = {rect.left + kScrollWidth / 4, rect.left + 3 * kScrollWidth / 4};
  const int qy[2] = {rect.top + kScrollHeight / 4, rect.top + 3 * kScrollHeight / 4};
  static const char* const kNames[4] = {"scroll-1", "scroll-2", "scroll-3", "scroll-4"};
  std::vector<PatternProbe> probes;
  for (int i = 0; i < 4; ++i) {
    const uint32_t c = kScrollColours[i];
    probes.push_back({kNames[i], qx[i % 2], qy[i / 2], ArtRed(c), ArtGreen(c), ArtBlue(c), 3});
  }
  // Left of the scroll, at its middle height, in the middle of a checker cell.
  const int ox = rect.left - 12, oy = (rect.top + rect.bottom) / 2;
  // The cell's centre keeps the probe away from colour edges. With the scroll's left at 256, ox is
  // 244 and cx 240, still 16 pixels outside.
  const int cx = ox - ox % kCheckerCell + kCheckerCell / 2, cy = oy - oy % kCheckerCell + kCheckerCell / 2;
  const uint32_t c = CheckerTexel(cx, cy);
  probes.push_back({"checker-outside", cx, cy, ArtRed(c), ArtGreen(c), ArtBlue(c), 3});
  return probes;
}

// Screen y grows downwards while the normals' y points up, so the face with ny = 1 is probed above
// the centre. For size 256 at 16 the centre is 144 and d is 38.
std::vector<PatternProbe> PyramidProbes(int x, int y, int size, int diffuse) {
  const int cx = x + size / 2, cy = y + size / 2, d = size * 15 / 100;
  const int right = PyramidFaceLevel(1, 0, diffuse), left = PyramidFaceLevel(-1, 0, diffuse);
  const int up = PyramidFaceLevel(0, 1, diffuse), down = PyramidFaceLevel(0, -1, diffuse);
  return {{"pyramid-right", cx + d, cy, right, right, right, 3},
          {"pyramid-left", cx - d, cy, left, left, left, 3},
          {"pyramid-up", cx, cy - d, up, up, up, 3},
          {"pyramid-down", cx, cy + d, down, down, down, 3}};
}

}  // namespace zant::demo
