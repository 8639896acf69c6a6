// Where a hint arrow points: the answer of every hint-arrow query of the game scene.
#pragma once

#include <memory>
#include <vector>

namespace zant {
class AGfxObject;
}

struct HintArrowData {
  explicit HintArrowData(int kind_ = 0) : kind(kind_) {}

  int kind = 0;  // 1 a place on the screen, 0 none
  bool has_position = false;
  float x = 0;  // centre, screen pixels
  float y = 0;
  float width = 0;  // target size
  float height = 0;
  std::vector<std::shared_ptr<zant::AGfxObject>> objects;
};
