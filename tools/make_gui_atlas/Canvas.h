// A float RGBA drawing surface for generated art: shapes are given as coverage
// functions (signed distances for the smooth ones) and blended over what is there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "PngWriter.h"

namespace zant::tools {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with full alpha.
Rgba FromRgb(uint32_t rgb, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);

class Canvas {
public:
  Canvas(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }

  // Paints colour(x, y) with the pixel's coverage in [0, 1] (pixel centres at +0.5).
  void Paint(const std::function<float(float, float)>& coverage, const std::function<Rgba(float, float)>& colour);
  void Paint(const std::function<float(float, float)>& coverage, const Rgba& colour);
  // Sets a rectangle to one colour, replacing what is there (key patches, flat fills).
  void Fill(int x, int y, int width, int height, const Rgba& colour);
  // Copies a rectangle of source to (x, y), replacing what is there.
  void Blit(const Canvas& source, int sx, int sy, int width, int height, int x, int y);

  Rgba At(int x, int y) const { return _pixels[static_cast<size_t>(y) * _width + x]; }
  BgraImage ToImage() const;

private:
  int _width;
  int _height;
  std::vector<Rgba> _pixels;
};

// Coverage helpers; all take pixel-centre coordinates.
// A rounded rectangle (x, y, w, h, corner radius) anti-aliased from its signed distance.
float RoundRectCoverage(float px, float py, float x, float y, float w, float h, float radius);
float CircleCoverage(float px, float py, float cx, float cy, float radius);
// A stroke of the given width between two points, with round ends.
float SegmentCoverage(float px, float py, float ax, float ay, float bx, float by, float width);
// A polygon, 4×4 samples per pixel.
float PolygonCoverage(float px, float py, const std::vector<float>& xy);

// Shapes for whole pictures: a full-size canvas paints every texel for each shape, so
// each is boxed to its bounds and cheap outside them.
using Coverage = std::function<float(float, float)>;
Coverage Boxed(float x0, float y0, float x1, float y1, Coverage shape);
Coverage Disc(float cx, float cy, float r);
Coverage Polygon(std::vector<float> xy);
Coverage Segment(float ax, float ay, float bx, float by, float width);

}  // namespace zant::tools
