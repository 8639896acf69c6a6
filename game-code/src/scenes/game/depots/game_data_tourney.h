// The tourney: its levels by button (each an adventure level with medal times), the
// computer opponents that fill default hiscore tables, and those tables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/uuid/uuid.hpp>

#include "scenes/game/depots/game_data_mode.h"
#include "scenes/game/depots/hiscore_time_record.h"

class CGameTourneyDepot : public CGameModeDepot {
public:
  struct TourneyLevel {
    int adv_level = 0;
    int page = 0;        // 1-based page of the level-choice dialog
    int page_level = 0;  // place on its page
    float ace_time = 0;
    float gold_time = 0;
    float silver_time = 0;
    float bronze_time = 0;
  };
  struct TourneyBotPage {
    int gold = 0;
    int silver = 0;
    int bronze = 0;
  };
  struct TourneyBot {
    boost::uuids::uuid uuid{};
    std::string name;
    std::vector<TourneyBotPage> pages;  // medals taken on page 1, 2, ...
  };
  // Adventure level -> its time table, sorted by time.
  using HiscoreTables = std::map<int, std::vector<HiscoreTimeRecord>>;

  explicit CGameTourneyDepot(const zant::CXmlNode& node);

  void Load(const zant::CXmlNode& node);

  bool HasLevel(int level) const;
  // Of the first entry, in button order, for the adventure level; 0 when none.
  float GetAceTime(int level) const;
  // medal 0 gold, 1 silver, 2 bronze; 0 otherwise or without an entry.
  float GetMedalTime(int level, int medal) const;
  // 0 gold .. 2 bronze, 3 none (also for an unknown level); the time is floored first.
  int GetMedal(int level, float time) const;
  int GetLevelByButton(const std::string& button_id) const;      // -1 when none
  int GetPageLevelByButton(const std::string& button_id) const;  // -1 when none
  unsigned GetTourneyLevelCount() const { return static_cast<unsigned>(levels_by_button.size()); }

  // Gives every bot a fresh identifier and fills tables with what the bots score on
  // every tourney level, padded to results_per_level. Draws from the engine's generator.
  void MakeDefaultHiscores(HiscoreTables& tables);

  std::map<std::string, TourneyLevel> levels_by_button;
  std::vector<TourneyBot> bots;
  int results_per_level = 10;

private:
  const TourneyLevel* FindLevel(int level) const;
};
