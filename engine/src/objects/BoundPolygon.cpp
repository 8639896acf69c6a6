/*
 * Keeps an outline in local points and tests whether a world point lies inside it. Place and
 * SetHotSpot only mark the world points stale; GetWorldPoints and Contains rebuild them on demand,
 * so several changes in a row cost one rebuild. Contains adds up the turns, in eighths of a
 * circle, that the outline makes around the point.
 */
#include "objects/BoundPolygon.h"

#include <cmath>
#include <utility>

namespace zant {

namespace {

constexpr float kTolerance = 0.00001f;
constexpr float kPi = 3.14159265358979f;

// 1..8 by the direction of d in steps of 45 degrees; 0 when d is (almost) nothing.
int Octant(float dx, float dy) {
  if (std::fabs(dx) < kTolerance && std::fabs(dy) < kTolerance) return 0;
  float degrees = std::atan2(dy, dx) * (180.0f / kPi);
  if (degrees < 0.0f) degrees += 360.0f;
  // The tolerance stops rounding from dropping a direction on a boundary into the octant below. 90
  // degrees gives 2 and so octant 3; a result of 8, just under 360 degrees, wraps to octant 1.
  const int octant = static_cast<int>((degrees + kTolerance) / 45.0f);
  return (octant % 8) + 1;
}

int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }
int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

BoundPolygon::BoundPolygon(std::vector<core::vec2> points, const core::vec2& hot_spot, const core::vec2& scale,
                           float angle, const core::vec2& position)
    : _points(std::move(points)), _hot_spot(hot_spot), _scale(scale), _angle(angle), _position(position) {}

void BoundPolygon::SetHotSpot(const core::vec2& hot_spot) {
  _hot_spot = hot_spot;
  _world_stale = true;
}

void BoundPolygon::Place(const core::vec2& scale, float angle, const core::vec2& position) {
  _scale = scale;
  _angle = angle;
  _position = position;
  _world_stale = true;
}

const std::vector<core::vec2>& BoundPolygon::GetWorldPoints() const {
  if (_world_stale) UpdateWorldPoints();
  return _world_points;
}

void BoundPolygon::UpdateWorldPoints() const {
  _world_points.resize(_points.size());
  const float radians = _angle * (kPi / 180.0f);
  const float c = std::cos(radians), s = std::sin(radians);
  for (size_t i = 0; i < _points.size(); ++i) {
    // The order matters: hot spot to the origin, scale, turn, then move. Point (10, 0) with hot
    // spot (0, 0), scale 2, angle 90 and position (5, 5) ends at about (5, 25).
    float x = (_points[i].x - _hot_spot.x) * _scale.x;
    float y = (_points[i].y - _hot_spot.y) * _scale.y;
    if (_angle != 0.0f) {
      const float turned_x = x * c - y * s;
      y = x * s + y * c;
      x = turned_x;
    }
    _world_points[i] = {x + _position.x, y + _position.y};
  }
  _world_stale = false;
}

bool BoundPolygon::Contains(float x, float y) const {
  if (_world_stale) UpdateWorldPoints();
  const size_t n = _world_points.size();
  if (n == 0) return false;
  // The closing edge back to the first point, unless the outline already repeats it.
  const bool open = n > 1 && _world_points[n - 1] != _world_points[0];
  const size_t count = open ? n + 1 : n;
  int sum = 0;
  int previous = 0;
  for (size_t k = 0; k < count; ++k) {
    const core::vec2& p = _world_points[k % n];
    const int octant = Octant(p.x - x, p.y - y);
    // The point coincides with a corner, which counts as inside.
    if (octant == 0) return true;
    if (k > 0) {
      int d = octant - previous;
      if (d == 4 || d == -4) {
        // The edge passes on the opposite side of the point: its side decides the turn.
        const core::vec2& q = _world_points[k - 1];
        const float cross = (p.y - q.y) * (x - q.x) - (y - q.y) * (p.x - q.x);
        if (std::fabs(cross) < 0.001f) return true;
        d = -4 * Sign(cross);
      } else if (d > 4 || d < -4) {
        // Takes the short way round: from octant 8 to 1 the difference is -7, which becomes 1.
        d -= 8 * Sign(d);
      }
      sum += d;
    }
    previous = octant;
  }
  // A simple outline around the point sums to 8 or -8 depending on its direction, and to 0 if the
  // point is outside.
  return sum != 0;
}

}  // namespace zant
