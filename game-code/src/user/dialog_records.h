// How the common trophy room and trophies-submit group stand in a player's file.
#pragma once

#include "user/archive/saved_class.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"

namespace save {
class Archive;
}

SAVE_RECORD_CLASS(TrophyRoomState, TrophyRoomDialog)
SAVE_RECORD_CLASS(TrophiesSubmitState, TrophiesSubmitGroup)

void Serialize(save::Archive& ar, TrophyRoomState& room);
void Serialize(save::Archive& ar, TrophiesSubmitState& group);
