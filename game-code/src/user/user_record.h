// How the player's record and its parts stand in a player's file: one visiting function
// per record, shared by writing and reading.
#pragma once

#include "user/archive/saved_class.h"
#include "user/user.h"
#include "user/user_event_state.h"

namespace save {
class Archive;
}

SAVE_RECORD_CLASS(CUser, User)
SAVE_RECORD_CLASS(CUser::BlitzData, BlitzData)
SAVE_RECORD_CLASS(CUser::CityState, CityState)
SAVE_RECORD_CLASS(CUser::ConstructionState, ConstructionState)
SAVE_RECORD_CLASS(CUser::MediaHistory, MediaHistory)
SAVE_RECORD_CLASS(TrophyData, TrophyData)
SAVE_RECORD_CLASS(UserEventStateData, UserEventStateData)

// The 66 fields in file order. The password is written as the protector gives it; the
// steps after reading belong to the caller (UserAfterRead), which knows the identifier maker.
void Serialize(save::Archive& ar, CUser& user);
void Serialize(save::Archive& ar, CUser::BlitzData& data);
void Serialize(save::Archive& ar, CUser::CityState& city);
void Serialize(save::Archive& ar, CUser::ConstructionState& construction);
void Serialize(save::Archive& ar, CUser::MediaHistory& entry);
void Serialize(save::Archive& ar, TrophyData& trophy);
// Five action flags, or four when the stored class version is below 19 (the fifth keeps
// its value).
void Serialize(save::Archive& ar, UserEventStateData& state);
