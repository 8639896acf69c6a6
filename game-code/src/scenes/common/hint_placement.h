// Where the tutorial hint puts its text panel beside a target. Eight free regions of the
// screen around the target rectangle compete by area: first those the panel fits in that
// lie above, left or below it, then the two right and below-left ones, then any region
// that is not empty. A later region wins only with a strictly larger area.
#pragma once

#include "core/rect.h"
#include "core/vec2.h"

struct HintPlacementQuery {
  zant::core::vec2 screen;       // width and height
  zant::core::vec2 centre;       // of the target
  zant::core::vec2 target_size;  // width and height
  zant::core::vec2 panel_size;
  float distance = 0.0f;  // gap between target and panel; not part of the fit
};

struct HintPlacement {
  zant::core::rect target;  // the target clamped to the screen
  int candidate = -1;       // 0..7, or -1 when every region is empty
  zant::core::vec2 panel;   // the panel's top-left; meaningful with a candidate only
};

HintPlacement PlaceHintPanel(const HintPlacementQuery& query);
