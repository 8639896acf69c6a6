#include "core/spline_path.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/failure.h"
#include "core/math.h"
#include "core/math/segment_search.h"

namespace zant::core {

namespace {

constexpr float kMinTolerance = 0.001f;

float Distance(const vec2& a, const vec2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

spline_path::spline_path(const std::vector<vec2>& points, curve_method method, float tolerance) {
  SetPoints(points, method, tolerance);
}

void spline_path::SetPoints(const std::vector<vec2>& points, curve_method method, float tolerance) {
  _points = points;
  _offset = vec2();
  _scale = vec2(1.0f, 1.0f);
  _angle = 0.0f;
  _base = points.empty() ? vec2() : points.front();
  _method = method;
  _tolerance = std::max(kMinTolerance, tolerance);
  Rebuild();
}

void spline_path::SetTransform(const vec2& offset, const vec2& scale, float angle) {
  _offset = offset;
  _scale = scale;
  _angle = angle;
  Rebuild();
}

void spline_path::Rebuild() {
  _segments.clear();
  _segment_count = 0;
  _length = 0.0f;
  _segment = 0;
  _segment_start = _segment_end = 0.0f;
  if (_points.empty()) {
    _curve_x = curve(_base.x);
    _curve_y = curve(_base.y);
    return;
  }

  float cos_a = 1.0f, sin_a = 0.0f;
  if (_angle != 0.0f) {
    cos_a = std::cos(_angle * kDegreesToRadians);
    sin_a = std::sin(_angle * kDegreesToRadians);
  }
  const vec2 pivot = _points.front() + _offset;

  // The curves run over the length along the polyline of the transformed points.
  std::vector<float> lengths, xs, ys;
  float length = 0.0f;
  vec2 previous;
  for (const vec2& point : _points) {
    vec2 p((point.x - pivot.x) * _scale.x, (point.y - pivot.y) * _scale.y);
    if (_angle != 0.0f) p = vec2(p.x * cos_a - p.y * sin_a, p.x * sin_a + p.y * cos_a);
    p = p + _base;
    if (!lengths.empty()) {
      // A point that adds no length would give the curves two equal keys.
      const float next = length + Distance(previous, p);
      if (next == length) continue;
      length = next;
    }
    lengths.push_back(length);
    xs.push_back(p.x);
    ys.push_back(p.y);
    previous = p;
  }

  if (!std::isfinite(length)) {
    core::ReportWarning("Path of %d points has no finite length; it stays at its first point.",
                        static_cast<int>(_points.size()));
    _curve_x = curve(xs.front());
    _curve_y = curve(ys.front());
    return;
  }
  if (length == 0.0f) {
    _curve_x = curve(xs.front());
    _curve_y = curve(ys.front());
    return;
  }
  _curve_x.Build(lengths, xs, _method);
  _curve_y.Build(lengths, ys, _method);
  Reparameterise(length);
}

// Walks the curves in short equal steps of their parameter u and measures the chord of
// each step. Where the chords stay within the tolerance of each other the speed is
// nearly even, so length maps linearly to u; a new stretch begins where they do not.
void spline_path::Reparameterise(float total) {
  const float step = std::clamp(total / 100.0f, 2.0f, 8.0f);
  float start_u = 0.0f, start_length = 0.0f;  // where the open stretch begins
  float previous_u = 0.0f, previous_length = 0.0f;
  vec2 previous_point = Evaluate(0.0f);
  float shortest = FLT_MAX, longest = 0.0f;
  float u = 0.0f;
  for (int i = 1; u < total; ++i) {
    u = static_cast<float>(i) * step;
    const vec2 point = Evaluate(u);
    const float chord = Distance(previous_point, point);
    shortest = std::min(shortest, chord);
    longest = std::max(longest, chord);
    if (2.0f * (longest - shortest) > _tolerance * (longest + shortest)) {
      CloseSegment(start_length, start_u, previous_length, previous_u);
      start_u = previous_u;
      start_length = previous_length;
      shortest = longest = chord;
    }
    previous_length += chord;
    previous_u = u;
    previous_point = point;
  }
  // The last step went beyond the end; take off the length it covered there (as a
  // length: counting it in steps of u would slow the end of a curved path).
  _length = previous_length - Distance(Evaluate(total), previous_point);
  CloseSegment(start_length, start_u, _length, total);
  _segment_count = static_cast<int>(_segments.size());
  SelectSegment(0);
}

void spline_path::CloseSegment(float start_length, float start_u, float end_length, float end_u) {
  segment closed{start_length, 0.0f, end_u};
  // A stretch without length (the path turned back on itself within one step) maps
  // to its end rather than dividing by zero.
  if (end_length > start_length) {
    closed.factor = (end_u - start_u) / (end_length - start_length);
    closed.offset = start_u - start_length * closed.factor;
  }
  _segments.push_back(closed);
}

void spline_path::SelectSegment(int index) {
  _segment = index;
  _segment_start = _segments[index].start;
  _segment_end = index + 1 < _segment_count ? _segments[index + 1].start : _length;
}

vec2 spline_path::GetPoint(float t) {
  if (_segments.empty()) return Evaluate(0.0f);
  const float d = _length * t;
  const auto key = [this](int i) { return i < _segment_count ? _segments[i].start : _length; };
  const int found = FindSegment(key, _segment_count - 1, _segment, _segment_start, _segment_end, d);
  if (found != _segment) SelectSegment(found);
  const segment& s = _segments[_segment];
  return Evaluate(d * s.factor + s.offset);
}

}  // namespace zant::core
