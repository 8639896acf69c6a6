/*
 * Draws anti-aliased shapes into a grid of float RGBA pixels and converts the result to an 8-bit
 * BGRA image. A shape is a function from a point to a coverage between 0 and 1; Paint samples it
 * at pixel centres and blends a colour over what is there, so the order of calls decides what lies
 * on top. Fill and Blit overwrite pixels instead. Colours stay unpremultiplied floats until
 * ToImage, so layers add no 8-bit rounding.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace zant::tools {

namespace {

float ClampUnit(float v) { return std::min(1.0f, std::max(0.0f, v)); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(ClampUnit(v) * 255.0f)); }

// Even-odd rule: each edge crossed by a ray running right from the point flips the result. j
// trails i, starting at the last point, which closes the outline.
bool InsidePolygon(float px, float py, const std::vector<float>& xy) {
  bool inside = false;
  const size_t n = xy.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    // The first test is true only if the ends lie on different sides of py, so horizontal edges
    // are skipped and yj - yi is never zero in the division.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

Rgba FromRgb(uint32_t rgb, float alpha) {
  return {static_cast<float>(rgb >> 16 & 0xFF) / 255.0f, static_cast<float>(rgb >> 8 & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// t is not clamped; values outside 0 to 1 extrapolate.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

void Canvas::Paint(const std::function<float(float, float)>& coverage,
                   const std::function<Rgba(float, float)>& colour) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float c = ClampUnit(coverage(px, py));
      if (c <= 0.0f) continue;
      const Rgba src = colour(px, py);
      const float sa = src.a * c;
      Rgba& dst = _pixels[static_cast<size_t>(y) * _width + x];
      const float out_a = sa + dst.a * (1.0f - sa);
      // A fully transparent source over an empty pixel would otherwise divide by zero below.
      if (out_a <= 0.0f) continue;
      // Dividing by out_a keeps the colour unpremultiplied: white at half coverage on an empty
      // pixel gives 1 * 0.5 / 0.5 = 1 with alpha 0.5, so soft edges don't darken.
      dst.r = (src.r * sa + dst.r * dst.a * (1.0f - sa)) / out_a;
      dst.g = (src.g * sa + dst.g * dst.a * (1.0f - sa)) / out_a;
      dst.b = (src.b * sa + dst.b * dst.a * (1.0f - sa)) / out_a;
      dst.a = out_a;
    }
  }
}

void Canvas::Paint(const std::function<float(float, float)>& coverage, const Rgba& colour) {
  Paint(coverage, [&colour](float, float) { return colour; });
}

// Replaces alpha too, so a transparent colour erases. The rectangle is clipped to the canvas.
void Canvas::Fill(int x, int y, int width, int height, const Rgba& colour) {
  for (int row = std::max(0, y); row < std::min(_height, y + height); ++row)
    for (int col = std::max(0, x); col < std::min(_width, x + width); ++col)
      _pixels[static_cast<size_t>(row) * _width + col] = colour;
}

// Copies without blending, so transparent source pixels also replace what was there. Only the
// destination is clipped here.
void Canvas::Blit(const Canvas& source, int sx, int sy, int width, int height, int x, int y) {
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      if (x + col < 0 || y + row < 0 || x + col >= _width || y + row >= _height) continue;
      _pixels[static_cast<size_t>(y + row) * _width + x + col] = source.At(sx + col, sy + row);
    }
}

BgraImage Canvas::ToImage() const {
  BgraImage image{_width, _height, {}};
  image.bgra.reserve(_pixels.size() * 4);
  for (const Rgba& p : _pixels) {
    // Fully transparent texels carry no colour, so the sheet compresses and compares
    // the same whatever was drawn at zero coverage.
    const bool clear = ToByte(p.a) == 0;
    image.bgra.push_back(clear ? 0 : ToByte(p.b));
    image.bgra.push_back(clear ? 0 : ToByte(p.g));
    image.bgra.push_back(clear ? 0 : ToByte(p.r));
    image.bgra.push_back(ToByte(p.a));
  }
  return image;
}

float RoundRectCoverage(float px, float py, float x, float y, float w, float h, float radius) {
  const float hx = w * 0.5f, hy = h * 0.5f;
  // Capped at half the shorter side, so a large radius gives fully rounded ends.
  const float r = std::min(radius, std::min(hx, hy));
  const float qx = std::fabs(px - (x + hx)) - (hx - r);
  const float qy = std::fabs(py - (y + hy)) - (hy - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  const float inside = std::min(std::max(qx, qy), 0.0f);
  // The bracket is the signed distance to the outline, negative inside. For a 20 x 10 box at 0,0
  // with radius 3, the point (20, 5) has qx = 3 and qy = -2, so the distance is 0 and the coverage
  // 0.5.
  return ClampUnit(0.5f - (outside + inside - r));
}

// Coverage falls over one pixel across the edge: with radius 10 it is 1 at distance 9.5, 0.5 at 10
// and 0 at 10.5.
float CircleCoverage(float px, float py, float cx, float cy, float radius) {
  return ClampUnit(0.5f - (std::hypot(px - cx, py - cy) - radius));
}

float SegmentCoverage(float px, float py, float ax, float ay, float bx, float by, float width) {
  const float dx = bx - ax, dy = by - ay;
  const float length2 = dx * dx + dy * dy;
  // Clamping t to the segment rounds its ends; a segment of zero length becomes a disc.
  const float t = length2 > 0 ? ClampUnit(((px - ax) * dx + (py - ay) * dy) / length2) : 0.0f;
  return ClampUnit(0.5f - (std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - width * 0.5f));
}

// Counts hits on a 4 x 4 grid of samples inside the pixel, so coverage moves in steps of 1/16.
float PolygonCoverage(float px, float py, const std::vector<float>& xy) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      if (InsidePolygon(px - 0.5f + (static_cast<float>(sx) + 0.5f) / 4.0f,
                        py - 0.5f + (static_cast<float>(sy) + 0.5f) / 4.0f, xy))
        ++hits;
  return static_cast<float>(hits) / 16.0f;
}

// Skips the shape's own maths outside the box, which must hold everything the shape covers or it
// is cut off. The shape is captured by value, so the result can outlive the caller's.
Coverage Boxed(float x0, float y0, float x1, float y1, Coverage shape) {
  return [=](float x, float y) { return x < x0 || y < y0 || x > x1 || y > y1 ? 0.0f : shape(x, y); };
}

Coverage Disc(float cx, float cy, float r) {
  return Boxed(cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
               [=](float x, float y) { return CircleCoverage(x, y, cx, cy, r); });
}

// Takes x, y pairs and needs at least one, since the bounds start from the first point.
Coverage Polygon(std::vector<float> xy) {
  float x0 = xy[0], y0 = xy[1], x1 = xy[0], y1 = xy[1];
  for (size_t i = 0; i < xy.size(); i += 2) {
    x0 = std::min(x0, xy[i]), x1 = std::max(x1, xy[i]);
    y0 = std::min(y0, xy[i + 1]), y1 = std::max(y1, xy[i + 1]);
  }
  return Boxed(x0 - 1, y0 - 1, x1 + 1, y1 + 1, [xy](float x, float y) { return PolygonCoverage(x, y, xy); });
}

Coverage Segment(float ax, float ay, float bx, float by, float width) {
  return Boxed(std::min(ax, bx) - width, std::min(ay, by) - width, std::max(ax, bx) + width, std::max(ay, by) + width,
               [=](float x, float y) { return SegmentCoverage(x, y, ax, ay, bx, by, width); });
}

}  // namespace zant::tools
