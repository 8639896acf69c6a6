// A sprite's hit outline: points in source-rect units from the sprite's top-left corner,
// placed on the screen around the hot spot with a scale, an angle and a position.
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
  const std::vector<core::vec2>& GetWorldPoints() const { return _world_points; }
  const core::vec2& GetHotSpot() const { return _hot_spot; }
  const core::vec2& GetScale() const { return _scale; }
  float GetAngle() const { return _angle; }
  const core::vec2& GetPosition() const { return _position; }

private:
  void UpdateWorldPoints();

  std::vector<core::vec2> _points;
  core::vec2 _hot_spot;
  core::vec2 _scale{1.0f, 1.0f};
  float _angle = 0.0f;  // degrees
  core::vec2 _position;
  std::vector<core::vec2> _world_points;
};

}  // namespace zant
