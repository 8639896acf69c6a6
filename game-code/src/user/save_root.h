// The root of a player's file: a view of the six saved members of the game (the player,
// the chips depot, the user events, the trophy room, the trophies-submit group and the
// game scene), so the game, the tools and the tests can save and load them alike.
#pragma once

#include <functional>

#include "user/archive/saved_class.h"
#include "user/user_after_read.h"

class CUser;
class CChipsDepot;
class CUserEventDepot;
struct TrophyRoomState;
struct TrophiesSubmitState;
struct GameSceneState;

namespace save {
class Archive;
}

struct SaveRoot {
  CUser* user = nullptr;
  CChipsDepot* chips = nullptr;
  // Null: a depot without events stands in (no state to keep, none read).
  CUserEventDepot* user_events = nullptr;
  TrophyRoomState* trophy_room = nullptr;
  TrophiesSubmitState* trophies_submit = nullptr;
  GameSceneState* game_scene = nullptr;
  // Set to 0 after the trophies-submit group is read; null: none to reset.
  int* previous_scene_id = nullptr;
  // Rebuilds the common city for the player just read; empty: nothing to rebuild.
  std::function<void(CUser&)> load_city_for_user;
  // Makes the identifier of a player read without one; empty: a random one.
  UuidMaker make_uuid;
};

SAVE_RECORD_CLASS(SaveRoot, Game)

// Every member but the user events must be set; a missing one throws before anything is visited.
void Serialize(save::Archive& ar, SaveRoot& root);
