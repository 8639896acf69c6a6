/*
 * Keeps the tourney's levels by button id with their medal times, and makes up default hiscores
 * from a list of bots. Load reads levels and bots after the base constructor has read the shared
 * mode data. Questions by adventure level number search the map through FindLevel, while questions
 * by button use its key. MakeDefaultHiscores gives the bots new ids, then spends a copy of their
 * medal counts page by page, so the counts in bots survive for the next call.
 */
#include "scenes/game/depots/game_data_tourney.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <boost/uuid/random_generator.hpp>

#include "core/random.h"
#include "kernel/SafeLog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

// The play time of an adventure level's file; 0 without Level/Settings or play_time.
float TourneyPlayTimeOf(int adv_level) {
  const CGameAdventureDepot* adventure = GetAdventureDepot();
  const std::string file = adventure ? adventure->GetLevelFile(static_cast<unsigned>(adv_level)) : kEmptyLevelFile;
  const zant::xml_file_ptr document(new zant::CXmlFile(file, false));
  // The time limit comes from the adventure level's own file, which is opened for this one value;
  // MakeDefaultHiscores therefore remembers the result per level.
  const float time = document->GetNode("Level").GetChild("Settings").GetAttributeFloat("play_time", 0.0f);
  return std::isfinite(time) ? time : 0.0f;
}

// Absurd times in the content can make the range infinite; a table never holds NaN.
float TourneyFloorOfRandom(float lo, float hi) {
  // Rounding down gives whole times, as GetMedal compares them: a draw of 75.8 is stored as 75.
  const float time = std::floor(zant::core::RandomFloat(lo, hi));
  return std::isfinite(time) ? time : 0.0f;
}

// Takes one medal when the bot has it and must or may take it here; draws only when
// neither count forces the choice.
// c >= 2 whenever the draw is reached, so Random(1, c) always has a range.
bool TakesTourneyMedal(int& count, long long n, long long c) {
  if (count <= 0) return false;
  // Here c is the number of levels left and n the medals of all kinds left. A medal is forced when
  // this kind alone, or all kinds together, would fill the remaining levels; otherwise the chance
  // is 1 in c. With 1 gold, 1 silver and c = 3 both are drawn at 1 in 3; if neither comes, c = 2
  // equals n and gold is forced, then silver at c = 1.
  if (count >= c || n >= c || zant::core::Random(1, static_cast<int>(c)) == 1) {
    --count;
    return true;
  }
  return false;
}

}  // namespace

CGameTourneyDepot::CGameTourneyDepot(const zant::CXmlNode& node) : CGameModeDepot(node) { Load(node); }

void CGameTourneyDepot::Load(const zant::CXmlNode& node) {
  const zant::CXmlNodeList levels = node.GetChild("Levels").GetNodes("Level");
  for (unsigned i = 0; i < levels.GetCount(); ++i) {
    const zant::CXmlNode level = levels.GetNode(i);
    const std::string where = "Tourney/Levels/Level '" + level.GetAttribute("button_id") + "'";
    // A repeated button_id overwrites the earlier level's values.
    TourneyLevel& entry = levels_by_button[level.GetAttribute("button_id")];
    entry.adv_level = level.GetAttributeInt("adv_level", 0);
    entry.page = level.GetAttributeInt("page", 0);
    entry.page_level = level.GetAttributeInt("page_level", 0);
    entry.ace_time = ReadFiniteFloat(level, "ace_time", 0, where.c_str());
    entry.gold_time = ReadFiniteFloat(level, "gold_time", 0, where.c_str());
    entry.silver_time = ReadFiniteFloat(level, "silver_time", 0, where.c_str());
    entry.bronze_time = ReadFiniteFloat(level, "bronze_time", 0, where.c_str());
  }

  const zant::CXmlNode auto_hiscores = node.GetChild("AutoHiscores");
  // Each list is padded to at least 5 results, even if the content asks for fewer: 3 becomes 5.
  results_per_level = std::max(5, auto_hiscores.GetAttributeInt("results_per_level", 10));

  const zant::CXmlNodeList bot_nodes = auto_hiscores.GetNodes("Bot");
  bots.assign(bot_nodes.GetCount(), TourneyBot());
  for (unsigned i = 0; i < bot_nodes.GetCount(); ++i) {
    const zant::CXmlNode bot = bot_nodes.GetNode(i);
    bots[i].name = bot.GetAttribute("name");
    const zant::CXmlNodeList pages = bot.GetNodes("Page");
    bots[i].pages.assign(pages.GetCount(), TourneyBotPage());
    for (unsigned j = 0; j < pages.GetCount(); ++j) {
      const zant::CXmlNode page = pages.GetNode(j);
      // Pages carry no number of their own: the element at index j holds the counts for page j +
      // 1, so their order in the content matters.
      bots[i].pages[j] = {page.GetAttributeInt("gold", 0), page.GetAttributeInt("silver", 0),
                          page.GetAttributeInt("bronze", 0)};
    }
  }
}

const CGameTourneyDepot::TourneyLevel* CGameTourneyDepot::FindLevel(int level) const {
  // The map is walked in button id order, so if two buttons share an adventure level, the first id
  // in that order answers.
  for (const auto& entry : levels_by_button)
    if (entry.second.adv_level == level) return &entry.second;
  return nullptr;
}

bool CGameTourneyDepot::HasLevel(int level) const { return FindLevel(level) != nullptr; }

float CGameTourneyDepot::GetAceTime(int level) const {
  const TourneyLevel* entry = FindLevel(level);
  return entry ? entry->ace_time : 0.0f;
}

float CGameTourneyDepot::GetMedalTime(int level, int medal) const {
  const TourneyLevel* entry = FindLevel(level);
  if (!entry) return 0.0f;
  switch (medal) {
    case 0:
      return entry->gold_time;
    case 1:
      return entry->silver_time;
    case 2:
      return entry->bronze_time;
    default:
      return 0.0f;
  }
}

int CGameTourneyDepot::GetMedal(int level, float time) const {
  const TourneyLevel* entry = FindLevel(level);
  // 3 stands for no medal, and an unknown level gets it too.
  if (!entry) return 3;
  // The time is rounded down and must then be strictly below the limit. With a gold time of 60.5,
  // a run of 60.7 counts as 60 and earns gold; with a gold time of 60, a run of exactly 60 does
  // not.
  const float t = std::floor(time);
  if (t < entry->gold_time) return 0;
  if (t < entry->silver_time) return 1;
  if (t < entry->bronze_time) return 2;
  return 3;
}

int CGameTourneyDepot::GetLevelByButton(const std::string& button_id) const {
  const auto found = levels_by_button.find(button_id);
  return found == levels_by_button.end() ? -1 : found->second.adv_level;
}

int CGameTourneyDepot::GetPageLevelByButton(const std::string& button_id) const {
  const auto found = levels_by_button.find(button_id);
  return found == levels_by_button.end() ? -1 : found->second.page_level;
}

void CGameTourneyDepot::MakeDefaultHiscores(HiscoreTables& tables) {
  // The ids are set before the copy is made, so the medal results taken from working and the
  // padding taken from bots carry the same id for the same bot.
  for (TourneyBot& bot : bots) bot.uuid = boost::uuids::random_generator()();
  std::vector<TourneyBot> working = bots;

  std::map<int, float> play_times;
  std::set<int> pages;
  int greatest_page_level = 0;
  bool first = true;
  for (const auto& entry : levels_by_button) {
    const TourneyLevel& level = entry.second;
    // Several buttons may lead to one adventure level, and its file is then opened only once per
    // call.
    if (!play_times.count(level.adv_level)) play_times[level.adv_level] = TourneyPlayTimeOf(level.adv_level);
    // Only pages that hold levels are walked; those below 1 never are.
    if (level.page >= 1) pages.insert(level.page);
    // The first level supplies the starting value, so the maximum comes from the content and not
    // from the initial 0.
    greatest_page_level = first ? level.page_level : std::max(greatest_page_level, level.page_level);
    first = false;
  }

  tables.clear();
  if (bots.empty()) zant::log::Warning("Tourney: no bots for the default hiscores.");

  for (const int page : pages) {
    // The countdown restarts on each page from the greatest page_level found on any page.
    long long c = greatest_page_level;
    for (const auto& entry : levels_by_button) {
      const TourneyLevel& level = entry.second;
      if (level.page != page) continue;
      std::vector<HiscoreTimeRecord>& list = tables[level.adv_level];
      const float play_time = play_times[level.adv_level] - 0.1f;
      const float bronze = level.bronze_time;
      // The upper limit for a bot without a medal is 75% of the play time, held between 1.1 and
      // 1.5 times the bronze time. With bronze 60, a play_time of 119.9 gives 89.925, while 199.9
      // would give 149.925 and is cut to 90.
      const float slowest = std::min(std::max(0.75f * play_time, 1.1f * bronze), 1.5f * bronze);
      // Starting above bronze keeps the padding out of medal range even when each bot wins a medal
      // here.
      float worst = bronze + 1;

      for (TourneyBot& bot : working) {
        // A page the bot has no counts for counts as no medals.
        TourneyBotPage none;
        // A reference into working, so that a medal taken on this level is gone for the page's
        // later levels.
        TourneyBotPage& counts =
            static_cast<size_t>(page - 1) < bot.pages.size() ? bot.pages[static_cast<size_t>(page - 1)] : none;
        // Summed as long long, so large counts in the content cannot overflow an int.
        const long long n = static_cast<long long>(counts.gold) + counts.silver + counts.bronze;
        float time;
        // At most one medal is taken per level, because the chain stops at the first success. When
        // n forces a medal, gold is tried first, then silver, then bronze.
        if (TakesTourneyMedal(counts.gold, n, c))
          time = TourneyFloorOfRandom(level.ace_time + 1, level.gold_time);
        else if (TakesTourneyMedal(counts.silver, n, c))
          time = TourneyFloorOfRandom(level.gold_time + 1, level.silver_time);
        else if (TakesTourneyMedal(counts.bronze, n, c))
          time = TourneyFloorOfRandom(level.silver_time + 1, level.bronze_time);
        else
          time = TourneyFloorOfRandom(bronze + 1, slowest);
        list.push_back({bot.uuid, bot.name, time});
        worst = std::max(worst, time);
      }

      // Without bots there is no one to pad with.
      while (!bots.empty() && list.size() < static_cast<size_t>(results_per_level)) {
        const TourneyBot& bot = bots[static_cast<size_t>(zant::core::Random(0, static_cast<int>(bots.size()) - 1))];
        // Padding starts one above the slowest time so far. The 1.2 factor keeps room when that
        // time is close to the limit: with play_time 119.9, a worst of 80 draws from 81 to 119.9,
        // and a worst of 110 draws from 111 to 132. The same bot may be picked more than once.
        list.push_back({bot.uuid, bot.name, TourneyFloorOfRandom(worst + 1, std::max(play_time, 1.2f * worst))});
      }
      // Fastest first; equal times keep their insertion order, so a bot's own result stays ahead
      // of padding with the same time.
      std::stable_sort(list.begin(), list.end(),
                       [](const HiscoreTimeRecord& a, const HiscoreTimeRecord& b) { return a.time < b.time; });
      // Reached only for levels of this page, since the others are skipped by the continue above.
      --c;
    }
  }
}
