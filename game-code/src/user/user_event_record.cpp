#include "user/user_event_record.h"

#include "user/archive/archive.h"
#include "user/user_event_depot.h"
#include "user/user_event_state.h"

void Serialize(save::Archive&, CUserEventDepot&) {}
void Serialize(save::Archive&, UserEventData&) {}

void CUserEventDepot::SaveGameStates(GameMode, std::vector<UserEventStateData>& out) { out.clear(); }
void CUserEventDepot::RestoreGameStates(const std::vector<UserEventStateData>&) {}
int CUserEventDepot::GetTrophyCoins(const std::string&) const { return 0; }
