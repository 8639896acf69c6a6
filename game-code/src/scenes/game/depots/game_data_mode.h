// The part every mode depot shares: the mode's level list and its scoring tables.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zant {
class CXmlNode;
}

// The level every missing or out-of-range level falls back to.
extern const char* const kEmptyLevelFile;

class CGameModeDepot {
public:
  struct LevelEntry {
    int id = 0;
    std::string file;
  };
  // Keys are taken as unsigned, so a negative key lands above every real one.
  using ScoreTable = std::map<unsigned, int>;

  explicit CGameModeDepot(const zant::CXmlNode& node);

  void Load(const zant::CXmlNode& node);

  // 1-based; 0, past the end (without cycling) and an empty list give kEmptyLevelFile.
  std::string GetLevelFile(unsigned level) const;
  unsigned GetLevelCount() const { return static_cast<unsigned>(levels.size()); }

  int GetMatchMultiplier(int line_size) const;                        // default 1
  int GetComboMultiplier(int count) const;                            // default 1
  int GetLongMatchPrize(int line_size) const;                         // default -1
  int GetMatchSeriesPrize(int match_count, int resource_type) const;  // exact key, else -1
  bool IsMatchSeriesPrizeBall(int chip_type) const;

  // The exact key's value; above the greatest key, the greatest key's value; else def.
  static int LookUp(const ScoreTable& table, int key, int def);

  std::string folder;
  bool cycled = false;
  std::vector<LevelEntry> levels;
  ScoreTable match;
  ScoreTable combo;
  ScoreTable long_match_prizes;
  std::map<std::pair<int, int>, int> match_series_prizes;  // {match count, resource type}
  std::set<int> series_prize_types;
};
