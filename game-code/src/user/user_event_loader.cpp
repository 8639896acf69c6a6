#include "user/user_event_depot.h"

void CUserEventDepot::Load(const std::string&) {}
