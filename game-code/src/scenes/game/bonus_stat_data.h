// One bonus gained or used in a level.
#pragma once

struct BonusStatData {
  int bonus_type = 0;
  float time = 0.0f;  // seconds of play when it happened
};
