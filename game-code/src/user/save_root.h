// The root of a player's file: a view of the six saved members of the game (the player,
// the chips depot, the user events, the trophy room, the trophies-submit group and the
// game scene), so the game, the tools and the tests can save and load them alike.
#pragma once

#include <functional>

#include "user/archive/saved_class.h"
#include "user/user_after_read.h"

class CUser;
class CChipsDepot;
struct TrophyRoomState;
struct TrophiesSubmitState;
struct GameSceneState;

namespace save {
class Archive;
}

struct SaveRoot {
  CUser* user = nullptr;
  CChipsDepot* chips = nullptr;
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

// Until the user events keep their own record, a player's file holds in their place the
// body of a depot without events: its preamble, no events and no hint slots. Only that
// form reads.
struct UserEventsPlaceholder {};

SAVE_RECORD_CLASS(SaveRoot, Game)
SAVE_RECORD_CLASS(UserEventsPlaceholder, UserEventDepot)

// Every member must be set; a missing one throws before anything is visited.
void Serialize(save::Archive& ar, SaveRoot& root);
void Serialize(save::Archive& ar, UserEventsPlaceholder& events);
