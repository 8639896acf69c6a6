// The saved state of the user events in a player's file: the depot's record (the state of
// each event by id, then the hint slots) and one event's state.
#pragma once

#include "user/archive/saved_class.h"

class CUserEventDepot;
struct UserEventData;

namespace save {
class Archive;
}

SAVE_RECORD_CLASS(CUserEventDepot, UserEventDepot)
SAVE_RECORD_CLASS(UserEventData, UserEventData)

void Serialize(save::Archive& ar, CUserEventDepot& depot);
// Only the state: availability, acquired, counters, time stamps and the actions' flags.
void Serialize(save::Archive& ar, UserEventData& event);
