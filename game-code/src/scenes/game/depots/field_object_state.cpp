/*
 * Translates between state numbers and their words through one table indexed by the state's value.
 * The table must therefore follow the enum's order: "FLIGHT" is entry 3 because FLIGHT is 3.
 */
#include "scenes/game/depots/field_object_state.h"

namespace {

const char* const kFieldStateNames[kFieldObjectStateCount] = {
    "DEFAULT",   "CREATE", "DEAD",      "FLIGHT", "EXPLOSION",  "STOP",        "SELECT",
    "LIGHTWAVE", "GLOW",   "PRE_SUPER", "SUPER",  "POST_SUPER", "POST_SUPER_2"};

}  // namespace

FieldObjectState ParseFieldObjectState(const std::string& name) {
  for (unsigned i = 0; i < kFieldObjectStateCount; ++i)
    if (name == kFieldStateNames[i]) return static_cast<FieldObjectState>(i);
  return FIELD_STATE_NONE;
}

const char* FieldObjectStateName(int state) {
  return state >= 0 && static_cast<unsigned>(state) < kFieldObjectStateCount ? kFieldStateNames[state] : "";
}
