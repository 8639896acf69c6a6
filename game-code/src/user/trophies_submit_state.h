// What a player's file keeps of the common trophies-submit group: the logins for which
// trophies were already sent.
#pragma once

#include <string>
#include <vector>

struct TrophiesSubmitState {
  std::vector<std::string> _sent_logins;
};
