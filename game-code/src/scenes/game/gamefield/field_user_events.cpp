/*
 * Keeps the plugged-in receiver as one plain global pointer, without ownership or locking.
 */
#include "scenes/game/gamefield/field_user_events.h"

namespace {
IFieldUserEvents* g_field_user_events = nullptr;
}

IFieldUserEvents* GetFieldUserEvents() { return g_field_user_events; }

void SetFieldUserEvents(IFieldUserEvents* events) { g_field_user_events = events; }
