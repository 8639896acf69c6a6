/*
 * Keeps one global pointer that callers must check for null before use.
 */
#include "user/IPlayerUserEvents.h"

namespace {
IPlayerUserEvents* g_player_user_events = nullptr;
}

IPlayerUserEvents* GetPlayerUserEvents() { return g_player_user_events; }

void SetPlayerUserEvents(IPlayerUserEvents* events) { g_player_user_events = events; }
