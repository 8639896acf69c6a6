// What a player's file keeps of the common trophy room: which trophies the room has shown
// (by trophy identifier), its status and whether the submit button should glare.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct TrophyRoomState {
  std::map<std::string, bool> _trophies_state;
  int32_t _status = 0;
  bool _need_glare_submit_button = false;
};
