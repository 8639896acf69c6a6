/*
 * Reads a mode's level list and scoring tables from XML and answers lookups on them. Load fills
 * the containers and the other methods only read them. Match, combo and long match values share
 * LookUp, which stretches the greatest key's value upwards, while series prizes need an exact pair
 * of keys. Load is not virtual: the constructor runs this one, and a derived depot reads its own
 * data separately.
 */
#include "scenes/game/depots/game_data_mode.h"

#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

const char* const kEmptyLevelFile = "Settings/Scenes/Game/Levels/level_empty.xml";

namespace {

void ReadModeScoreTable(const zant::CXmlNodeList& list, const char* key, const char* value, int def,
                        CGameModeDepot::ScoreTable& table) {
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    const zant::CXmlNode node = list.GetNode(i);
    // When a key is repeated, the later node wins.
    table[static_cast<unsigned>(node.GetAttributeInt(key, 0))] = node.GetAttributeInt(value, def);
  }
}

}  // namespace

CGameModeDepot::CGameModeDepot(const zant::CXmlNode& node) { Load(node); }

void CGameModeDepot::Load(const zant::CXmlNode& node) {
  const zant::CXmlNode list_node = node.GetChild("Levels");
  folder = list_node.GetAttribute("folder");
  cycled = list_node.GetAttributeBool("cycled", false);
  // GetLevelFile joins folder and file directly, so the separator has to be in place already. An
  // empty folder stays empty, and the file name is then used as it stands.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';

  const zant::CXmlNodeList level_nodes = list_node.GetNodes("Level");
  for (unsigned i = 0; i < level_nodes.GetCount(); ++i) {
    const zant::CXmlNode level = level_nodes.GetNode(i);
    const int id = level.GetAttributeInt("id", 0);
    // The id only decides whether an entry counts; the level number is its position in the list.
    // Entries with ids 5 and 9 are therefore levels 1 and 2.
    if (id != 0) levels.push_back({id, level.GetAttribute("file")});
  }

  const zant::CXmlNode score = node.GetChild("Score");
  ReadModeScoreTable(score.GetChild("Match").GetNodes("Line"), "size", "multiplier", 1, match);
  ReadModeScoreTable(score.GetChild("Combo").GetNodes("Line"), "count", "multiplier", 1, combo);
  ReadModeScoreTable(node.GetChild("LongMatchPrizes").GetNodes("Prize"), "match_size", "prize_ball_type", -1,
                     long_match_prizes);

  const zant::CXmlNodeList series = node.GetChild("MatchSeriesPrizes").GetNodes("Prize");
  for (unsigned i = 0; i < series.GetCount(); ++i) {
    const zant::CXmlNode prize = series.GetNode(i);
    const std::pair<int, int> key(prize.GetAttributeInt("match_count", 0), prize.GetAttributeInt("resource_type", 0));
    match_series_prizes[key] = prize.GetAttributeInt("prize_ball_type", -1);
  }
  // Collected from the finished map, so a prize type that a later entry with the same key replaced
  // is not added.
  for (const auto& entry : match_series_prizes) series_prize_types.insert(entry.second);
}

std::string CGameModeDepot::GetLevelFile(unsigned level) const {
  // Level 0 has to leave before the subtraction below, which would wrap around. In a cycled list
  // of 10, level 12 has index 11, and 11 % 10 = 1 picks the second entry.
  if (level == 0) return kEmptyLevelFile;
  size_t index = level - 1;
  // An empty list is never taken modulo.
  if (cycled && !levels.empty()) index %= levels.size();
  if (index < levels.size()) return folder + levels[index].file;
  return kEmptyLevelFile;
}

int CGameModeDepot::LookUp(const ScoreTable& table, int key, int def) {
  const unsigned at = static_cast<unsigned>(key);
  const auto found = table.find(at);
  if (found != table.end()) return found->second;
  // The map is ordered, so rbegin holds the greatest key. With 3 -> 1 and 5 -> 4, key 7 answers 4,
  // key 4 falls in a gap and answers def, and key -1, being huge as unsigned, answers 4.
  if (!table.empty() && at > table.rbegin()->first) return table.rbegin()->second;
  return def;
}

int CGameModeDepot::GetMatchMultiplier(int line_size) const { return LookUp(match, line_size, 1); }

int CGameModeDepot::GetComboMultiplier(int count) const { return LookUp(combo, count, 1); }

int CGameModeDepot::GetLongMatchPrize(int line_size) const { return LookUp(long_match_prizes, line_size, -1); }

int CGameModeDepot::GetMatchSeriesPrize(int match_count, int resource_type) const {
  const auto found = match_series_prizes.find({match_count, resource_type});
  return found == match_series_prizes.end() ? -1 : found->second;
}

bool CGameModeDepot::IsMatchSeriesPrizeBall(int chip_type) const { return series_prize_types.count(chip_type) != 0; }
