// A two-dimensional path through points, walked by length: GetPoint(t) answers the
// point at fraction t of the way, so an object moves along it at an even speed. The
// points may be scaled and rotated about a pivot; like curve, it keeps the segment it
// found last for the next query.
#pragma once

#include <vector>

#include "core/curve.h"
#include "core/vec2.h"

namespace zant::core {

class spline_path {
public:
  spline_path() = default;
  spline_path(const std::vector<vec2>& points, curve_method method, float tolerance = 0.05f);

  // Resets the transform. The tolerance (at least 0.001) is how much the speed may vary
  // within one stretch of the length table.
  void SetPoints(const std::vector<vec2>& points, curve_method method, float tolerance = 0.05f);

  // Scales (per axis) and then rotates (degrees) the points about the first point moved
  // by offset; that pivot stays where the first point was.
  void SetTransform(const vec2& offset, const vec2& scale, float angle);

  vec2 GetPoint(float t);
  float GetLength() const { return _length; }

private:
  // Maps a stretch of length to the curves' parameter: u = length * factor + offset.
  struct segment {
    float start;  // length at the stretch's start
    float factor;
    float offset;
  };

  void Rebuild();
  void Reparameterise(float total);
  void CloseSegment(float start_length, float start_u, float end_length, float end_u);
  void SelectSegment(int index);
  vec2 Evaluate(float u) { return {_curve_x.GetValue(u), _curve_y.GetValue(u)}; }

  std::vector<vec2> _points;
  vec2 _offset;
  vec2 _scale{1.0f, 1.0f};
  float _angle = 0.0f;
  vec2 _base;
  curve_method _method = LinearMethod;
  float _tolerance = 0.05f;
  std::vector<segment> _segments;
  curve _curve_x;
  curve _curve_y;
  float _length = 0.0f;
  int _segment_count = 0;
  int _segment = 0;
  float _segment_start = 0.0f;
  float _segment_end = 0.0f;
};

}  // namespace zant::core
