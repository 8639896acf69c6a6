// The name tables of the event file's words, and their parsers.
#include <cstring>

#include "kernel/SafeLog.h"
#include "user/user_event_data.h"

namespace {

// Translates the words of the event file into numbers and numbers back into names. The parsers
// compare whole words one after another, case counts, and a word they don't find falls back to a
// default instead of failing: 0 for condition, action and hint types, adventure for modes, profile
// for lifespans. The name getters go the other way by direct indexing, so a name's place in its
// table is its number. Condition rows also list the trigger kinds that concern them, numbered as
// in the trigger name table.
struct UserEventIfRow {
  int id;
  const char* name;
  // A row writes only the kinds it uses and aggregate initialization sets the rest to 0, the index
  // of TRIGGER_NONE. So {1, 3} reads as level start, then match, then zeros.
  int kinds[kUserEventKindsPerType];
};

// Row i has id i.
const UserEventIfRow kUserEventIfRows[kUserEventIfTypeCount] = {
    {0, "IF_UNKNOWN", {0}},
    {1, "IF_TEST", {0}},
    {2, "IF_PLAYER_MAKE_MATCH", {3}},
    {3, "IF_PLAYER_MAKE_COMBO", {3}},
    {4, "IF_PLAYER_MAKE_MATCH_SERIES", {1, 3}},
    {5, "IF_PLAYER_MAKE_COMBO_SERIES", {1, 3}},
    {6, "IF_PLAYER_MAKE_EFFECTIVE_MOVES_SERIES", {1, 3}},
    {7, "IF_PLAYER_MAKE_MATCH_IN_TIME", {1, 3}},
    {8, "IF_PLAYER_MAKE_COMBO_IN_TIME", {1, 3}},
    {9, "IF_PLAYER_MAKE_EFFECTIVE_MOVES_IN_TIME", {1, 3}},
    {10, "IF_PLAYER_MAKE_AUTOMATCH_CHAIN", {1, 3}},
    {11, "IF_PLAYER_MAKE_MATCH_IN_LEVEL", {1, 3}},
    {12, "IF_PLAYER_MAKE_COMBO_IN_LEVEL", {1, 3}},
    {13, "IF_PLAYER_GET_RESOURCE_IN_LEVEL", {1, 4}},
    {14, "IF_PLAYER_GET_RESOURCE", {4}},
    {15, "IF_PLAYER_HAS_RESOURCE", {4}},
    {16, "IF_PLAYER_GET_SCORE_IN_LEVEL", {1, 4}},
    {17, "IF_PLAYER_GET_SCORE", {4}},
    {18, "IF_PLAYER_COMPLETE_LEVELS", {9}},
    {19, "IF_PLAYER_COMPLETE_LEVELS_IN_TIME", {9}},
    {20, "IF_PLAYER_COMPLETE_EPISODES", {15}},
    {21, "IF_PLAYER_COMPLETE_LEVELS_WITHOUT_LIFE_LOSS", {9}},
    {22, "IF_PLAYER_COMPLETE_LEVELS_WITHOUT_BONUS_USE", {9}},
    {23, "IF_PLAYER_COMPLETE_LEVELS_WITHOUT_TIME_ALERT", {9}},
    {24, "IF_PLAYER_GET_READY_BONUSES", {8}},
    {25, "IF_PLAYER_SOLVE_PLAN", {12}},
    {26, "IF_PLAYER_BUILT_CONSTRUCTION", {13}},
    {27, "IF_PLAYER_MAKE_BUILT_SERIE", {1, 13}},
    {28, "IF_PLAYER_UPGRADE_CONSTRUCTION", {14}},
    {29, "IF_PLAYER_SESSION_TIME", {16}},
    {30, "IF_PLAYER_COMPLETE_LEVELS_IN_SESSION", {9}},
    {31, "IF_PLAYER_COMPLETE_LEVELS_WITHOUT_HINT_USE", {1, 9, 17}},
    {32, "IF_PLAYER_GET_TROPHIES", {18}},
    {33, "IF_PLAYER_USE_BONUSES_IN_LEVEL", {1, 19}},
    {34, "IF_PLAYER_CREATE_CHESTS", {5, 9}},
    {35, "IF_PLAYER_KILL_PUZZLE_BALLS", {5, 9}},
    {36, "IF_GAME_SHOW_MOVE_HINT", {2}},
    {37, "IF_GAME_PUZZLE_TILE_APPEAR", {1, 5}},
    {38, "IF_GAME_DOUBLE_PUZZLE_TILE_APPEAR", {1, 5}},
    {39, "IF_GAME_BALL_APPEAR", {1, 5}},
    {40, "IF_GAME_PUZZLE_BALL_APPEAR", {5}},
    {41, "IF_GAME_MULTI_BALL_APPEAR", {5}},
    {42, "IF_GAME_PRIZE_BALL_APPEAR", {5}},
    {43, "IF_GAME_PRIZE_BALL_APPEAR_INSTANT", {22}},
    {44, "IF_GAME_LOCK_APPEAR", {1}},
    {45, "IF_GAME_DOUBLE_LOCK_APPEAR", {1}},
    {46, "IF_GAME_FREEZE_APPEAR", {1}},
    {47, "IF_GAME_TIME_DANGER_START", {7}},
    {48, "IF_GAME_BONUS_READY", {8}},
    {49, "IF_GAME_FIELD_IDLE", {21}},
    {50, "IF_GAME_SHOP_ENTER", {10}},
    {51, "IF_GAME_CONSTRUCTION_PUZZLE_ENTER", {11}},
};

// The place is the id that ParseThenType returns and ThenTypeName takes, so a name put in the
// middle renumbers all that follow. A list shorter than the count constant still compiles but ends
// in null pointers, which the string comparison in UserEventTableIndex can't take.
const char* const kUserEventThenNames[kUserEventThenTypeCount] = {
    "THEN_UNKNOWN",
    "THEN_SHOW_HINT",
    "THEN_SHOW_TUTORIAL",
    "THEN_PLAYER_ADD_TROPHY",
    "THEN_PLAYER_ADD_RESOURCE",
    "THEN_PLAYER_ADD_RESOURCE_PER_LEVEL",
    "THEN_GAME_CHANGE_CHIP_WEIGHT",
    "THEN_CITY_UPGRADE_BUILDING",
    "THEN_GAME_MODE_AVAILABLE",
    "THEN_USER_EVENT_AVAILABLE",
    "THEN_WAS_GAME_ELEMENT",
};

const char* const kUserEventHintNames[kUserEventHintTypeCount] = {
    "HINT_UNKNOWN", "HINT_INFO", "HINT_CITY", "HINT_TROPHY", "HINT_GAMEMODE", "HINT_ARROW", "HINT_VIDEO",
};

// The kinds in the condition rows are indexes into this list: TRIGGER_FIELD_IDLE has to stay at 21
// because row 49 refers to it by that number.
const char* const kUserEventTriggerNames[kUserEventTriggerCount] = {
    "TRIGGER_NONE",
    "TRIGGER_LEVEL_START",
    "TRIGGER_MOVE_HINT_SHOWN",
    "TRIGGER_MATCH",
    "TRIGGER_RESOURCE_GAINED",
    "TRIGGER_FIELD_STATISTICS",
    "TRIGGER_LEVEL_TIME",
    "TRIGGER_TIME_DANGER",
    "TRIGGER_BONUS_READY",
    "TRIGGER_LEVEL_COMPLETED",
    "TRIGGER_SHOP_ENTER",
    "TRIGGER_CONSTRUCTION_PUZZLE_ENTER",
    "TRIGGER_PLAN_SOLVED",
    "TRIGGER_CONSTRUCTION_BUILT",
    "TRIGGER_CONSTRUCTION_UPGRADED",
    "TRIGGER_EPISODE_COMPLETED",
    "TRIGGER_SESSION_TIME",
    "TRIGGER_HINT_USED",
    "TRIGGER_TROPHY_ACQUIRED",
    "TRIGGER_BONUS_USED",
    "",
    "TRIGGER_FIELD_IDLE",
    "TRIGGER_PRIZE_BALL_INSTANT",
    "",
};

// As long as a row's kinds, so a caller of IfTypeKinds can read the full length for an unknown
// type too.
const int kUserEventNoKinds[kUserEventKindsPerType] = {0, 0, 0, 0};

template <std::size_t N>
int UserEventTableIndex(const char* const (&names)[N], const std::string& text) {
  // Starts at 1 because entry 0 is the unknown name, and its text gives 0 anyway through the final
  // return.
  for (std::size_t i = 1; i < N; ++i) {
    if (text == names[i]) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

// The object is built on the first call and lives until the program ends, so the reference may be
// kept. All callers share it, hence const.
const UserEventCondition& FreshUserEventCondition() {
  static const UserEventCondition fresh;
  return fresh;
}

const UserEventHintData& EmptyUserEventHint() {
  static const UserEventHintData empty;
  return empty;
}

// Returns the row's id, while IfTypeName and IfTypeKinds index by position; the two agree only as
// long as row i has id i.
int ParseIfType(const std::string& text) {
  for (const UserEventIfRow& row : kUserEventIfRows) {
    if (row.id != 0 && text == row.name) return row.id;
  }
  return 0;
}

int ParseThenType(const std::string& text) { return UserEventTableIndex(kUserEventThenNames, text); }
int ParseHintType(const std::string& text) { return UserEventTableIndex(kUserEventHintNames, text); }

const char* IfTypeName(int type) {
  return type >= 0 && type < kUserEventIfTypeCount ? kUserEventIfRows[type].name : "";
}
const char* ThenTypeName(int type) {
  return type >= 0 && type < kUserEventThenTypeCount ? kUserEventThenNames[type] : "";
}
const char* HintTypeName(int type) {
  return type >= 0 && type < kUserEventHintTypeCount ? kUserEventHintNames[type] : "";
}
const char* TriggerKindName(int kind) {
  return kind >= 0 && kind < kUserEventTriggerCount ? kUserEventTriggerNames[kind] : "";
}

// The pointer leads into the constant table or to the row of zeros and is never null, even for a
// negative type.
const int* IfTypeKinds(int type) {
  return type >= 0 && type < kUserEventIfTypeCount ? kUserEventIfRows[type].kinds : kUserEventNoKinds;
}

// A missing word is a normal case and silently means adventure; a misspelt one gives the same mode
// but leaves a trace line.
GameMode ParseUserEventMode(const std::string& text) {
  static const struct {
    const char* word;
    GameMode mode;
  } kWords[] = {{"adventure", GAME_MODE_ADVENTURE}, {"tourney", GAME_MODE_TOURNEY}, {"blitz", GAME_MODE_BLITZ},
                {"extras", GAME_MODE_EXTRAS},       {"puzzle", GAME_MODE_PUZZLE},   {"any", GAME_MODE_ANY}};
  if (text.empty()) return GAME_MODE_ADVENTURE;
  for (const auto& word : kWords) {
    if (text == word.word) return word.mode;
  }
  zant::log::Trace("User events: undefined game mode encountered.");
  return GAME_MODE_ADVENTURE;
}

int ParseUserEventLifespan(const std::string& text) {
  static const char* const kWords[] = {"session", "game", "profile", "eternity"};
  if (text.empty()) return LIFESPAN_PROFILE;
  for (int i = 0; i < 4; ++i) {
    // The order of the words sets the number: "session" is 1, "game" 2, "profile" 3 and "eternity"
    // 4. A new word can only go at the end, and the loop's bound of 4 must grow with it.
    if (text == kWords[i]) return i + 1;
  }
  zant::log::Trace("User events: undefined lifespan encountered.");
  return LIFESPAN_PROFILE;
}
