// What the progress and city suites of the player's record share: the mode depots made
// from XML strings (60 adventure levels, 30 extras levels, three blitz cups), an epochs
// catalogue and two chips in the memory file system, recorders plugged in as the hiscores and the user
// events, recorded observers, and a fresh record.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/level_play_statistics.h"
#include "support/FakeEngineReceivers.h"
#include "support/GameDepotFixture.h"
#include "user/IPlayerHiscores.h"
#include "user/IPlayerUserEvents.h"
#include "user/user.h"
#include "user/user_event_state.h"

namespace zant::test {

class RecordingHiscores : public IPlayerHiscores {
public:
  void AddAdventureResult(int level, float time) override { calls.push_back(Text("adventure", level, time)); }
  void AddTourneyResult(int level, float time) override { calls.push_back(Text("tourney", level, time)); }
  void AddExtrasResult(int level, float time) override { calls.push_back(Text("extras", level, time)); }
  void AddBlitzResult(int difficulty, int n_wins, int score) override {
    calls.push_back("blitz " + std::to_string(difficulty) + " " + std::to_string(n_wins) + " " + std::to_string(score));
  }
  // "<kind> <level> <time>" with the time in hundredths, so 12.9 s reads 1290.
  static std::string Text(const char* kind, int level, float time) {
    return std::string(kind) + " " + std::to_string(level) + " " +
           std::to_string(static_cast<int>(time * 100.0f + 0.5f));
  }
  std::vector<std::string> calls;
};

class RecordingUserEvents : public IPlayerUserEvents {
public:
  void OnResourceGained(int slot, int gain) override {
    calls.push_back("gained " + std::to_string(slot) + " " + std::to_string(gain));
  }
  void OnLevelCompleted(const LevelPlayStatistics& statistics) override {
    calls.push_back("level completed " + std::to_string(statistics.bonus_resource_type) + " " +
                    std::to_string(statistics.bonus_resource_amount));
  }
  void OnConstructionBuilt(const std::string& name) override { calls.push_back("built " + name); }
  void OnConstructionUpgraded(const std::string& name, int upgrade) override {
    calls.push_back("upgraded " + name + " " + std::to_string(upgrade));
  }
  void CheckSessionTime() override { calls.push_back("session time"); }
  void ResetLifespan(GameMode mode) override { calls.push_back("reset lifespan " + std::to_string(mode)); }
  void SaveGameStates(GameMode mode, std::vector<UserEventStateData>& out) override {
    calls.push_back("save states " + std::to_string(mode));
    out = states;
  }
  void RestoreGameStates(const std::vector<UserEventStateData>& restored) override {
    calls.push_back("restore states " + std::to_string(restored.size()));
  }
  int GetTrophyCoins(const std::string& name) const override {
    const auto found = trophy_coins.find(name);
    return found == trophy_coins.end() ? 0 : found->second;
  }
  std::vector<std::string> calls;
  std::vector<UserEventStateData> states;  // what SaveGameStates hands out
  std::map<std::string, int> trophy_coins;
};

// Levels l1..lN of a mode, with extra children.
inline std::string UserProgressModeXml(const char* name, int levels, const std::string& extra = "") {
  std::string xml = std::string("<") + name + "><Levels folder='f'>";
  for (int i = 1; i <= levels; ++i) xml += "<Level id='" + std::to_string(i) + "' file='l" + std::to_string(i) + "'/>";
  return xml + "</Levels>" + extra + "</" + name + ">";
}

// Cups from 0, 3 and 6 wins, starting at levels 1, 4 and 7 with 0, 2 and 3 bonuses ready.
inline const char* UserProgressBlitzXml() {
  return "<Blitz><Cups><Cup id='cup_01' n_wins='0' start_level='1' ready_bonuses='0'/>"
         "<Cup id='cup_02' n_wins='3' start_level='4' ready_bonuses='2'/>"
         "<Cup id='cup_03' n_wins='6' start_level='7' ready_bonuses='3'/></Cups></Blitz>";
}

// Two regular epochs (backgrounds 4 and 5), a final stage of two constructions.
inline const char* UserProgressEpochsXml() {
  return "<Epochs>"
         "<Epoch title='first' background='4' music='tune_a'>"
         "<Construction id='mill' background='7' music='tune_mill'><Timed><Ball type='3'/></Timed>"
         "<Timeless><Ball type='4'/></Timeless></Construction></Epoch>"
         "<Epoch title='second' background='5' music='tune_b'/>"
         "<FinalEpoch><Construction id='tower'/><Construction id='gate'/></FinalEpoch>"
         "</Epochs>";
}

class UserProgressTest : public GameDepotTest {
protected:
  UserProgressTest() {
    CreateCommonDepot(XmlRoot("<Common start_lives='3'/>"));
    CreateAdventureDepot(XmlRoot(UserProgressModeXml("Adventure", 60)));
    CreateTourneyDepot(XmlRoot(UserProgressModeXml("Tourney", 0)));
    CreateExtrasDepot(XmlRoot(UserProgressModeXml("Extras", 30)));
    CreateBlitzDepot(XmlRoot(UserProgressBlitzXml()));
    fs->files[kEpochsFile] = UserProgressEpochsXml();
    CreateEpochsDepot(kEpochsFile);
    // The mill's chips: 3 in timed play, 4 in timeless play.
    fs->files["Settings/Scenes/Game/game_balls.xml"] = "<Balls><Ball type='3'/><Ball type='4'/></Balls>";
    CreateChipsDepot();
    SetPlayerHiscores(&hiscores);
    SetPlayerUserEvents(&events);
  }
  ~UserProgressTest() override {
    SetPlayerHiscores(nullptr);
    SetPlayerUserEvents(nullptr);
    DestroyEpochsDepot();
    DestroyChipsDepot();
    DestroyCommonDepot();
    DestroyAdventureDepot();
    DestroyTourneyDepot();
    DestroyExtrasDepot();
    DestroyBlitzDepot();
  }

  // Observers events of that id, in order.
  std::vector<ObservedEvent> Observed(int id) const {
    std::vector<ObservedEvent> out;
    for (const ObservedEvent& event : receivers.observers.events)
      if (event.id == id) out.push_back(event);
    return out;
  }

  RecordingHiscores hiscores;
  RecordingUserEvents events;
  ScopedReceivers receivers;
  CUser user;
};

}  // namespace zant::test
