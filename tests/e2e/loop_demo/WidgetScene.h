// loop_demo's --widgets mode: a screen-sized container with two focusable halves, "left"
// and "right". The clear colour shows the hovered half (none grey, left red, right
// blue), each focus change prints "focus=<id>", and Escape ends the run. "ready" is
// printed once the first frame has been presented. It is the whole road from real
// input through the loop into the widget routing.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "gui/AWidgetContainer.h"

namespace zant::demo {

// A blue-grey: ImageMagick names a neutral grey in words, not as the triple the e2e reads.
inline constexpr uint32_t kNoneColour = 0xFF787880;
inline constexpr uint32_t kLeftColour = 0xFFDC2828;
inline constexpr uint32_t kRightColour = 0xFF2850DC;

class WidgetScene final : public AWidgetContainer {
public:
  // Two halves of a width × height screen; its lines go to `out`.
  static std::shared_ptr<WidgetScene> Create(float width, float height, std::ostream& out);

  WidgetScene(float width, float height, std::ostream& out);
  uint32_t ClearColour() const;

  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  std::ostream& _out;
  unsigned _updates = 0;
};

}  // namespace zant::demo
