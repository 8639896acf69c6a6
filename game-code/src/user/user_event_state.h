// The saved state of one user event of game lifespan: what the player's record keeps of
// the user events at the start of an epoch, so an epoch restart can put them back.
#pragma once

#include <string>
#include <vector>

struct UserEventStateData {
  std::string id;
  bool is_available = false;
  bool is_acquired = false;
  int if_counter = 0;
  bool if_condition = false;
  std::vector<float> if_times;
  bool then_active[5] = {false, false, false, false, false};
};
