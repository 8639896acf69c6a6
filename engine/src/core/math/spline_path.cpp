#include "core/spline_path.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "core/failure.h"
#include "core/math.h"
#include "core/math/segment_search.h"

namespace zant::core {

struct spline_path::built {
  // What it was built from.
  std::vector<vec2> points;
  curve_method method = LinearMethod;
  float tolerance = 0.05f;
  vec2 offset;
  vec2 scale{1.0f, 1.0f};
  float angle = 0.0f;
  // What it answers with.
  std::vector<segment> segments;
  curve curve_x;
  curve curve_y;
  float length = 0.0f;
  bool infinite = false;
};

namespace {

constexpr float kMinTolerance = 0.001f;

using path_built = spline_path::built;
using path_segment = spline_path::segment;

float Distance(const vec2& a, const vec2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

vec2 EvaluatePathBuilt(path_built& path, float u) { return {path.curve_x.GetValue(u), path.curve_y.GetValue(u)}; }

void ClosePathSegment(path_built& path, float start_length, float start_u, float end_length, float end_u) {
  path_segment closed{start_length, 0.0f, end_u};
  // A stretch without length (the path turned back on itself within one step) maps
  // to its end rather than dividing by zero.
  if (end_length > start_length) {
    closed.factor = (end_u - start_u) / (end_length - start_length);
    closed.offset = start_u - start_length * closed.factor;
  }
  path.segments.push_back(closed);
}

// Walks the curves in short equal steps of their parameter u and measures the chord of
// each step. Where the chords stay within the tolerance of each other the speed is
// nearly even, so length maps linearly to u; a new stretch begins where they do not.
void ReparameterisePath(path_built& path, float total) {
  const float step = std::clamp(total / 100.0f, 2.0f, 8.0f);
  float start_u = 0.0f, start_length = 0.0f;  // where the open stretch begins
  float previous_u = 0.0f, previous_length = 0.0f;
  vec2 previous_point = EvaluatePathBuilt(path, 0.0f);
  float shortest = FLT_MAX, longest = 0.0f;
  float u = 0.0f;
  for (int i = 1; u < total; ++i) {
    u = static_cast<float>(i) * step;
    const vec2 point = EvaluatePathBuilt(path, u);
    const float chord = Distance(previous_point, point);
    shortest = std::min(shortest, chord);
    longest = std::max(longest, chord);
    if (2.0f * (longest - shortest) > path.tolerance * (longest + shortest)) {
      ClosePathSegment(path, start_length, start_u, previous_length, previous_u);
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
  path.length = previous_length - Distance(EvaluatePathBuilt(path, total), previous_point);
  ClosePathSegment(path, start_length, start_u, path.length, total);
}

void BuildPath(path_built& path) {
  const vec2 base = path.points.empty() ? vec2() : path.points.front();
  if (path.points.empty()) {
    path.curve_x = curve(base.x);
    path.curve_y = curve(base.y);
    return;
  }

  float cos_a = 1.0f, sin_a = 0.0f;
  if (path.angle != 0.0f) {
    cos_a = std::cos(path.angle * kDegreesToRadians);
    sin_a = std::sin(path.angle * kDegreesToRadians);
  }
  const vec2 pivot = path.points.front() + path.offset;

  // The curves run over the length along the polyline of the transformed points.
  std::vector<float> lengths, xs, ys;
  float length = 0.0f;
  vec2 previous;
  for (const vec2& point : path.points) {
    vec2 p((point.x - pivot.x) * path.scale.x, (point.y - pivot.y) * path.scale.y);
    if (path.angle != 0.0f) p = vec2(p.x * cos_a - p.y * sin_a, p.x * sin_a + p.y * cos_a);
    p = p + base;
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

  if (!std::isfinite(length) || length == 0.0f) {
    path.infinite = !std::isfinite(length);
    path.curve_x = curve(xs.front());
    path.curve_y = curve(ys.front());
    return;
  }
  path.curve_x.Build(lengths, xs, path.method);
  path.curve_y.Build(lengths, ys, path.method);
  ReparameterisePath(path, length);
}

// Bit for bit, so that -0 and 0 or two NaNs are told apart as the build would.
bool SamePathBits(const void* a, const void* b, size_t size) { return size == 0 || std::memcmp(a, b, size) == 0; }

bool SamePathInputs(const path_built& a, const path_built& b) {
  return a.method == b.method && a.points.size() == b.points.size() &&
         SamePathBits(&a.tolerance, &b.tolerance, sizeof(float)) && SamePathBits(&a.offset, &b.offset, sizeof(vec2)) &&
         SamePathBits(&a.scale, &b.scale, sizeof(vec2)) && SamePathBits(&a.angle, &b.angle, sizeof(float)) &&
         SamePathBits(a.points.data(), b.points.data(), a.points.size() * sizeof(vec2));
}

size_t HashPathBytes(size_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

size_t HashPathInputs(const path_built& path) {
  size_t hash = 14695981039346656037ull;
  hash = HashPathBytes(hash, &path.method, sizeof(path.method));
  hash = HashPathBytes(hash, &path.tolerance, sizeof(float));
  hash = HashPathBytes(hash, &path.offset, sizeof(vec2));
  hash = HashPathBytes(hash, &path.scale, sizeof(vec2));
  hash = HashPathBytes(hash, &path.angle, sizeof(float));
  return HashPathBytes(hash, path.points.data(), path.points.size() * sizeof(vec2));
}

// The paths alive now, by their inputs. An entry goes when the last path holding it
// does; dead entries are swept as the registry grows.
class path_registry {
public:
  std::shared_ptr<const path_built> Find(path_built&& inputs) {
    const size_t hash = HashPathInputs(inputs);
    const std::lock_guard<std::mutex> lock(_mutex);
    const auto range = _entries.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
      std::shared_ptr<const path_built> alive = it->second.lock();
      if (alive && SamePathInputs(*alive, inputs)) return alive;
    }
    auto path = std::make_shared<path_built>(std::move(inputs));
    BuildPath(*path);
    if (_entries.size() >= _sweep_at) Sweep();
    _entries.emplace(hash, path);
    return path;
  }

private:
  void Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) it = it->second.expired() ? _entries.erase(it) : ++it;
    _sweep_at = std::max<size_t>(64, 2 * _entries.size());
  }

  std::mutex _mutex;
  std::unordered_multimap<size_t, std::weak_ptr<const path_built>> _entries;
  size_t _sweep_at = 64;
};

// Never destroyed: a path may be built or dropped while statics are torn down.
path_registry& PathRegistry() {
  static path_registry* registry = new path_registry;
  return *registry;
}

}  // namespace

spline_path::spline_path() = default;

spline_path::spline_path(const std::vector<vec2>& points, curve_method method, float tolerance) {
  SetPoints(points, method, tolerance);
}

void spline_path::SetPoints(const std::vector<vec2>& points, curve_method method, float tolerance) {
  built inputs;
  inputs.points = points;
  inputs.method = method;
  inputs.tolerance = std::max(kMinTolerance, tolerance);
  Adopt(PathRegistry().Find(std::move(inputs)));
}

void spline_path::SetTransform(const vec2& offset, const vec2& scale, float angle) {
  built inputs;
  if (_built) {
    inputs.points = _built->points;
    inputs.method = _built->method;
    inputs.tolerance = _built->tolerance;
  }
  inputs.offset = offset;
  inputs.scale = scale;
  inputs.angle = angle;
  Adopt(PathRegistry().Find(std::move(inputs)));
}

void spline_path::Adopt(std::shared_ptr<const built> path) {
  _built = std::move(path);
  if (_built->infinite) {
    core::ReportWarning("Path of %d points has no finite length; it stays at its first point.",
                        static_cast<int>(_built->points.size()));
  }
  _at_x = _built->curve_x.GetCursor();
  _at_y = _built->curve_y.GetCursor();
  _length = _built->length;
  _segments = _built->segments.data();
  _segment_count = static_cast<int>(_built->segments.size());
  _segment = 0;
  _segment_start = _segment_end = 0.0f;
  if (_segment_count > 0) SelectSegment(0);
}

void spline_path::SelectSegment(int index) {
  _segment = index;
  _segment_start = _segments[index].start;
  _segment_end = index + 1 < _segment_count ? _segments[index + 1].start : _length;
}

vec2 spline_path::Evaluate(float u) { return {_built->curve_x.GetValue(u, _at_x), _built->curve_y.GetValue(u, _at_y)}; }

vec2 spline_path::GetPoint(float t) {
  // A path never given points has no build: it answers the origin.
  if (_segment_count == 0) return _built ? Evaluate(0.0f) : vec2();
  const float d = _length * t;
  const auto key = [this](int i) { return i < _segment_count ? _segments[i].start : _length; };
  const int found = FindSegment(key, _segment_count - 1, _segment, _segment_start, _segment_end, d);
  if (found != _segment) SelectSegment(found);
  const segment& s = _segments[_segment];
  return Evaluate(d * s.factor + s.offset);
}

}  // namespace zant::core
