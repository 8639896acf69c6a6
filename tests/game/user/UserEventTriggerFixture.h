// What the trigger and action suites of the user events share: a real player's record in
// its holder, a depot loaded from event XML in the memory file system with a fixed wall
// clock, recorded observers and hand-driven clocks, and steps that raise triggers as their
// raisers do.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/gamefield/move_stat_data.h"
#include "scenes/game/level_play_statistics.h"
#include "support/FakeClocks.h"
#include "support/FakeEngineReceivers.h"
#include "support/GameDepotFixture.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "user/user_event_predicates.h"

namespace zant::test {

// The wall clock the depot reads for trophies.
constexpr int64_t kUserEventTestNow = 1700000000;

// One event with an If of these attributes, mode any and available unless attrs say
// otherwise (attrs replaces both), and these Then children.
inline std::string UserEventXml(const std::string& id, const std::string& condition, const std::string& thens = "",
                                const std::string& attrs = "mode='any' available_by_default='true'") {
  return "<UserEvent id='" + id + "' " + attrs + "><If " + condition + "/>" + thens + "</UserEvent>";
}

// Something a trigger's raiser does, or a change of the player's situation between them.
using UserEventStep = std::function<void(CUserEventDepot&)>;

inline UserEventStep UserEventRaiseMove(const MoveStatData& move) {
  return [move](CUserEventDepot& depot) { depot.OnMove(move); };
}
// A report of the field: kind, longest line, time, combo lines, puzzles broken (effect).
inline MoveStatData UserEventMoveReport(int kind, int longest, float time = 0.0f, int combo = 0, int effect = 0) {
  MoveStatData move(kind);
  move.max_length = longest;
  move.time = time;
  move.n_combo_lines = combo;
  move.n_puzzles_broken = effect;
  move.n_matches = longest > 0 ? 1 : 0;
  return move;
}
inline UserEventStep UserEventSwap(int longest, float time = 0.0f) {
  return UserEventRaiseMove(UserEventMoveReport(MoveStatData::KIND_MOVE, longest, time));
}

inline UserEventStep UserEventRaiseLevelStart(const LevelPlayStatistics& statistics = LevelPlayStatistics()) {
  return [statistics](CUserEventDepot& depot) {
    depot.CheckCondition(TRIGGER_LEVEL_START, LevelStartPredicate(statistics));
  };
}
inline UserEventStep UserEventRaiseFieldStatistics(const LevelPlayStatistics& statistics) {
  return [statistics](CUserEventDepot& depot) { depot.OnFieldStatistics(statistics); };
}
inline UserEventStep UserEventRaiseLevelCompleted(const LevelPlayStatistics& statistics = LevelPlayStatistics()) {
  return [statistics](CUserEventDepot& depot) { depot.OnLevelCompleted(statistics); };
}
// Through the player's record, which reports the gain (trigger 4) as the game does.
inline UserEventStep UserEventAddResource(int slot, int amount) {
  return [slot, amount](CUserEventDepot&) { GetUser()->AddResource(slot, amount); };
}
inline UserEventStep UserEventSetPlaying(bool playing) {
  return [playing](CUserEventDepot&) {
    if (playing) {
      GetUser()->StartPlayingLevel();
    } else {
      GetUser()->_adv_playing_level_state = CUser::PLAYING_LEVEL_NONE;
    }
  };
}
inline UserEventStep UserEventSetLevel(int level) {
  return [level](CUserEventDepot&) { GetUser()->SetLevel(level); };
}
inline UserEventStep UserEventRaise(const std::function<void(CUserEventDepot&)>& raise) { return raise; }

// Where the player is when the steps begin.
struct UserEventContext {
  GameMode mode = GAME_MODE_ADVENTURE;
  int level = 1;
  bool playing = false;
};

class UserEventTriggerTest : public GameDepotTest {
protected:
  UserEventTriggerTest() {
    CreateUser();
    GetUser()->_session_timer.Restart(0);
  }
  ~UserEventTriggerTest() override {
    depot.reset();
    DestroyUser();
  }

  // A depot over these events (UserEvent elements), replacing the last one.
  void Load(const std::string& events) {
    depot.reset();
    fs->files["events.xml"] = "<UserEvents>" + events + "</UserEvents>";
    depot = std::make_unique<CUserEventDepot>("events.xml", [] { return kUserEventTestNow; });
    depot->PlugIn();
  }

  void Enter(const UserEventContext& context) {
    CUser& user = *GetUser();
    user.SetGameMode(context.mode);
    if (context.level >= 0) user.SetLevel(context.level);
    if (context.playing) user.StartPlayingLevel();
  }

  CUser& User() { return *GetUser(); }

  // Observers events 100 in order, as "slot scene".
  std::vector<std::string> HintPosts() const {
    std::vector<std::string> out;
    for (const ObservedEvent& event : receivers.observers.events) {
      if (event.id == 100) out.push_back(std::to_string(event.param.ToInt()) + " " + event.param2.ToString());
    }
    return out;
  }

  ScopedReceivers receivers;
  FakeClocks clocks;
  std::unique_ptr<CUserEventDepot> depot;
};

}  // namespace zant::test
