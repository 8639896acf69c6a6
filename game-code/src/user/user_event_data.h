// The records of the user events: one event as the event file defines it (with the
// player's state of it beside), its condition, its actions and a pending hint. The name
// tables of the condition, action and hint types stay in user_event_tables.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "user/game_modes.h"

// What the user events introduce to the player (THEN_WAS_GAME_ELEMENT's id, the help
// dialog's game_element). Numbers are stored in players' files: append only.
enum GameElement : int32_t {
  GAME_ELEMENT_NONE = 0,
  GAME_ELEMENT_PUZZLE_TILE = 1,
  GAME_ELEMENT_DOUBLE_PUZZLE_TILE = 2,
  GAME_ELEMENT_LOCK = 3,
  GAME_ELEMENT_DOUBLE_LOCK = 4,
  GAME_ELEMENT_FREEZE = 5,
  GAME_ELEMENT_PUZZLE_BALL = 6,
  GAME_ELEMENT_PRIZE_BALL = 7,
  GAME_ELEMENT_CHEST = 8,
};

enum UserEventTrigger : int {
  TRIGGER_NONE = 0,
  TRIGGER_LEVEL_START = 1,
  TRIGGER_MOVE_HINT_SHOWN = 2,
  TRIGGER_MATCH = 3,
  TRIGGER_RESOURCE_GAINED = 4,
  TRIGGER_FIELD_STATISTICS = 5,
  TRIGGER_LEVEL_TIME = 6,
  TRIGGER_TIME_DANGER = 7,
  TRIGGER_BONUS_READY = 8,
  TRIGGER_LEVEL_COMPLETED = 9,
  TRIGGER_SHOP_ENTER = 10,
  TRIGGER_CONSTRUCTION_PUZZLE_ENTER = 11,
  TRIGGER_PLAN_SOLVED = 12,
  TRIGGER_CONSTRUCTION_BUILT = 13,
  TRIGGER_CONSTRUCTION_UPGRADED = 14,
  TRIGGER_EPISODE_COMPLETED = 15,
  TRIGGER_SESSION_TIME = 16,
  TRIGGER_HINT_USED = 17,
  TRIGGER_TROPHY_ACQUIRED = 18,
  TRIGGER_BONUS_USED = 19,
  TRIGGER_FIELD_IDLE = 21,
  TRIGGER_PRIZE_BALL_INSTANT = 22,
};
constexpr int kUserEventTriggerCount = 24;

enum UserEventIfType : int {
  IF_UNKNOWN = 0,
  IF_TEST = 1,
  IF_PLAYER_MAKE_MATCH = 2,
  IF_PLAYER_MAKE_COMBO = 3,
  IF_PLAYER_MAKE_MATCH_SERIES = 4,
  IF_PLAYER_MAKE_COMBO_SERIES = 5,
  IF_PLAYER_MAKE_EFFECTIVE_MOVES_SERIES = 6,
  IF_PLAYER_MAKE_MATCH_IN_TIME = 7,
  IF_PLAYER_MAKE_COMBO_IN_TIME = 8,
  IF_PLAYER_MAKE_EFFECTIVE_MOVES_IN_TIME = 9,
  IF_PLAYER_MAKE_AUTOMATCH_CHAIN = 10,
  IF_PLAYER_MAKE_MATCH_IN_LEVEL = 11,
  IF_PLAYER_MAKE_COMBO_IN_LEVEL = 12,
  IF_PLAYER_GET_RESOURCE_IN_LEVEL = 13,
  IF_PLAYER_GET_RESOURCE = 14,
  IF_PLAYER_HAS_RESOURCE = 15,
  IF_PLAYER_GET_SCORE_IN_LEVEL = 16,
  IF_PLAYER_GET_SCORE = 17,
  IF_PLAYER_COMPLETE_LEVELS = 18,
  IF_PLAYER_COMPLETE_LEVELS_IN_TIME = 19,
  IF_PLAYER_COMPLETE_EPISODES = 20,
  IF_PLAYER_COMPLETE_LEVELS_WITHOUT_LIFE_LOSS = 21,
  IF_PLAYER_COMPLETE_LEVELS_WITHOUT_BONUS_USE = 22,
  IF_PLAYER_COMPLETE_LEVELS_WITHOUT_TIME_ALERT = 23,
  IF_PLAYER_GET_READY_BONUSES = 24,
  IF_PLAYER_SOLVE_PLAN = 25,
  IF_PLAYER_BUILT_CONSTRUCTION = 26,
  IF_PLAYER_MAKE_BUILT_SERIE = 27,
  IF_PLAYER_UPGRADE_CONSTRUCTION = 28,
  IF_PLAYER_SESSION_TIME = 29,
  IF_PLAYER_COMPLETE_LEVELS_IN_SESSION = 30,
  IF_PLAYER_COMPLETE_LEVELS_WITHOUT_HINT_USE = 31,
  IF_PLAYER_GET_TROPHIES = 32,
  IF_PLAYER_USE_BONUSES_IN_LEVEL = 33,
  IF_PLAYER_CREATE_CHESTS = 34,
  IF_PLAYER_KILL_PUZZLE_BALLS = 35,
  IF_GAME_SHOW_MOVE_HINT = 36,
  IF_GAME_PUZZLE_TILE_APPEAR = 37,
  IF_GAME_DOUBLE_PUZZLE_TILE_APPEAR = 38,
  IF_GAME_BALL_APPEAR = 39,
  IF_GAME_PUZZLE_BALL_APPEAR = 40,
  IF_GAME_MULTI_BALL_APPEAR = 41,
  IF_GAME_PRIZE_BALL_APPEAR = 42,
  IF_GAME_PRIZE_BALL_APPEAR_INSTANT = 43,
  IF_GAME_LOCK_APPEAR = 44,
  IF_GAME_DOUBLE_LOCK_APPEAR = 45,
  IF_GAME_FREEZE_APPEAR = 46,
  IF_GAME_TIME_DANGER_START = 47,
  IF_GAME_BONUS_READY = 48,
  IF_GAME_FIELD_IDLE = 49,
  IF_GAME_SHOP_ENTER = 50,
  IF_GAME_CONSTRUCTION_PUZZLE_ENTER = 51,
};
constexpr int kUserEventIfTypeCount = 52;

enum UserEventThenType : int {
  THEN_UNKNOWN = 0,
  THEN_SHOW_HINT = 1,
  THEN_SHOW_TUTORIAL = 2,
  THEN_PLAYER_ADD_TROPHY = 3,
  THEN_PLAYER_ADD_RESOURCE = 4,
  THEN_PLAYER_ADD_RESOURCE_PER_LEVEL = 5,
  THEN_GAME_CHANGE_CHIP_WEIGHT = 6,
  THEN_CITY_UPGRADE_BUILDING = 7,
  THEN_GAME_MODE_AVAILABLE = 8,
  THEN_USER_EVENT_AVAILABLE = 9,
  THEN_WAS_GAME_ELEMENT = 10,
};
constexpr int kUserEventThenTypeCount = 11;

enum UserEventHintType : int {
  HINT_UNKNOWN = 0,
  HINT_INFO = 1,
  HINT_CITY = 2,
  HINT_TROPHY = 3,
  HINT_GAMEMODE = 4,
  HINT_ARROW = 5,
  HINT_VIDEO = 6,
};
constexpr int kUserEventHintTypeCount = 7;

enum UserEventLifespan : int {
  LIFESPAN_SESSION = 1,
  LIFESPAN_GAME = 2,
  LIFESPAN_PROFILE = 3,
  LIFESPAN_ETERNITY = 4,
};

// Up to four trigger kinds per condition type; a 0 ends the list.
constexpr int kUserEventKindsPerType = 4;

struct UserEventCondition {
  int type = IF_UNKNOWN;
  int id = -1;
  std::string text_id;
  int amount = 0;
  int length = 0;
  int time = 0;
};

struct UserEventAction {
  int type = THEN_UNKNOWN;
  bool active = true;
  int id = -1;
  std::string text_id;
  int percent = 0;
  int amount = 0;
  int upgrade = 0;
  bool available = false;
  std::string scene;
  int page = -1;
  float offset[2] = {0.0f, 0.0f};
  float delay = 0.0f;
};

constexpr int kUserEventActionCount = 5;

struct UserEventData {
  std::string id;
  int mode = 0;      // GameMode; 0 is any mode
  int lifespan = 0;  // UserEventLifespan
  int from_level = 0;
  int to_level = 0;
  bool is_available = false;
  bool is_acquired = false;
  UserEventCondition condition;
  UserEventAction then[kUserEventActionCount];
  int if_counter = 0;
  bool if_condition = false;
  std::vector<float> if_times;
};

// A condition nobody loaded: what empty hints refer to. Lives for the whole process.
const UserEventCondition& FreshUserEventCondition();

struct UserEventHintData {
  // Hint kinds.
  enum Kind : int {
    KIND_EMPTY = 0,
    KIND_TUTORIAL = 1,
    KIND_HINT = 3,
  };

  UserEventHintData() : condition(FreshUserEventCondition()) {}
  explicit UserEventHintData(const UserEventCondition& condition_) : condition(condition_) {}

  int kind = KIND_EMPTY;
  int hint = HINT_UNKNOWN;
  int page = -1;
  float offset[2] = {0.0f, 0.0f};
  float delay = 0.0f;
  // The producing event's condition, which outlives the hint: the event lists are never
  // resized once loaded.
  const UserEventCondition& condition;
  std::string event_id;
  int then_index = -1;
};

// The shared empty hint (kind 0). Lives for the whole process.
const UserEventHintData& EmptyUserEventHint();

// Exact, case-sensitive names; 0 when no row matches.
int ParseIfType(const std::string& text);
int ParseThenType(const std::string& text);
int ParseHintType(const std::string& text);
// The names of the rows (empty for numbers outside the tables), for tools and traces.
const char* IfTypeName(int type);
const char* ThenTypeName(int type);
const char* HintTypeName(int type);
const char* TriggerKindName(int kind);
// The trigger kinds of a condition type's row: kinds[0..3], a 0 ending the list; all 0
// for numbers outside the table.
const int* IfTypeKinds(int type);

// Empty text adventure; an unknown word adventure with a trace line.
GameMode ParseUserEventMode(const std::string& text);
// A UserEventLifespan: empty text 3; an unknown word 3 with a trace line.
int ParseUserEventLifespan(const std::string& text);
