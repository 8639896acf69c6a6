// A two-dimensional path through points, walked by length: GetPoint(t) answers the
// point at fraction t of the way, so an object moves along it at an even speed. The
// points may be scaled and rotated about a pivot; like curve, it keeps the segment it
// found last for the next query.
//
// The built path (points, length table and the two curves' tables) never changes once
// built, so every path built from the same points, method, tolerance and transform
// shares one: thousands of effects walking one path read one table that stays in
// cache. Each path keeps its own current segments.
#pragma once

#include <memory>
#include <vector>

#include "core/curve.h"
#include "core/vec2.h"

namespace zant::core {

class spline_path {
public:
  // Maps a stretch of length to the curves' parameter: u = length * factor + offset.
  struct segment {
    float start;  // length at the stretch's start
    float factor;
    float offset;
  };
  struct built;

  spline_path();
  spline_path(const std::vector<vec2>& points, curve_method method, float tolerance = 0.05f);

  // Resets the transform. The tolerance (at least 0.001) is how much the speed may vary
  // within one stretch of the length table.
  void SetPoints(const std::vector<vec2>& points, curve_method method, float tolerance = 0.05f);

  // Scales (per axis) and then rotates (degrees) the points about the first point moved
  // by offset; that pivot stays where the first point was.
  void SetTransform(const vec2& offset, const vec2& scale, float angle);

  vec2 GetPoint(float t);
  float GetLength() const { return _length; }
  // The shared build; paths built alike answer the same one.
  const built* GetBuilt() const { return _built.get(); }

private:
  void Adopt(std::shared_ptr<const built> path);
  void SelectSegment(int index);
  vec2 Evaluate(float u);

  // Read by every query, side by side: the stretch, then the curves' cursors into the
  // shared build's tables.
  float _length = 0.0f;
  int _segment_count = 0;
  int _segment = 0;
  float _segment_start = 0.0f;
  float _segment_end = 0.0f;
  const segment* _segments = nullptr;  // into _built
  curve::cursor _at_x;
  curve::cursor _at_y;
  std::shared_ptr<const built> _built;
};

}  // namespace zant::core
