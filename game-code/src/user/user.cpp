#include "user/user.h"

#include "scenes/game/depots/game_data_chips.h"
#include "user/user_event_state.h"
