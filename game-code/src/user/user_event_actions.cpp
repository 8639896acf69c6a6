#include "user/user_event_depot.h"

void CUserEventDepot::FireEvent(UserEventData& event) { event.is_acquired = true; }
void CUserEventDepot::SetEventAvailable(const std::string&, bool) {}
void CUserEventDepot::ClearHint(unsigned) {}
void CUserEventDepot::RearmHint(unsigned) {}
void CUserEventDepot::SkipTutorials() {}
