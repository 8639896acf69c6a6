// A sprite's hit outline: points in source-rect units from the sprite's top-left corner,
// placed on the screen around the hot spot with a scale, an angle and a position.
// Placing only records where the outline goes; the points on the screen are worked out
// when something reads them, so a sprite that moves often pays for it only when hit.
#pragma once

#include <vector>

#include "core/vec2.h"

namespace zant {

class BoundPolygon {
public:
  BoundPolygon(std::vector<core::vec2> points, const core::vec2& hot_spot, const core::vec2& scale, float angle,
               const core::vec2& position);

  void SetHotSpot(const core::vec2& hot_spot);
  void Place(const core::vec2& scale, float angle, const core::vec2& position);

  // Inside, on an edge or on a point. An outline whose last point differs from its first
  // is closed by joining them, so an open side does not let points beside it through.
  bool Contains(float x, float y) const;

  const std::vector<core::vec2>& GetPoints() const { return _points; }
  const std::vector<core::vec2>& GetWorldPoints() const;
  const core::vec2& GetHotSpot() const { return _hot_spot; }
  const core::vec2& GetScale() const { return _scale; }
  float GetAngle() const { return _angle; }
  const core::vec2& GetPosition() const { return _position; }

private:
  void UpdateWorldPoints() const;

  std::vector<core::vec2> _points;
  core::vec2 _hot_spot;
  core::vec2 _scale{1.0f, 1.0f};
  float _angle = 0.0f;  // degrees
  core::vec2 _position;
  // Worked out from the fields above on the first read after a change.
  mutable std::vector<core::vec2> _world_points;
  mutable bool _world_stale = true;
};

}  // namespace zant
