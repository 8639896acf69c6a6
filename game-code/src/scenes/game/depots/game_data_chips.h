// The chip kinds of game_balls.xml and the current player's state of each: availability,
// urgency, use counts and credit. Chooses a level's chip kinds from the player's mode and
// progress, preferring the kinds used least. Types are the chip type numbers; unknown
// types read as nothing and change nothing.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "scenes/game/depots/depot_xml.h"

namespace zant {
class CXmlNode;
}
namespace save {
class Archive;
}

enum ChipKind : int {
  CHIP_KIND_BALL = 0,
  CHIP_KIND_BONUS_BALL = 1,
  CHIP_KIND_PUZZLE_BALL = 2,
  CHIP_KIND_MULTI_BALL = 3,
  CHIP_KIND_PRIZE_BALL = 4,
};

// No chip.
constexpr int EmptyIndex = -1;

// What a level's chip list keeps of a kind.
struct ChipDesc {
  int type = -1;
  int kind = CHIP_KIND_BALL;
  int score = 0;
  int resource = 0;  // the player resource a matched chip credits; 0 = none
  int credit_amount = 0;
};

// All bits set: never available outside a first adventure.
constexpr uint32_t kNeverAvailable = 0xFFFFFFFFu;

struct ChipDescEx : ChipDesc {
  int analog = -1;  // the analogous kind that chained operations reach once
  bool available = false;
  ResourceAmount res_credit;     // as loaded, normalised
  std::vector<CellPower> shape;  // prize balls only
  bool adv_is_avail = false;
  bool adv_urgency = false;
  int adv_use_count = 0;
  uint32_t bt_avail_at_level = kNeverAvailable;  // compared unsigned
  int bt_use_count = 0;
  int sort_key = 0;  // scratch of SelectLevelChips
};

// A kind's adventure state, as the player's record keeps it for an epoch restart.
struct ChipStateData {
  int type = -1;
  int adv_amount = 0;
  bool adv_is_avail = false;
  bool adv_urgency = false;
  int adv_use_count = 0;
};

class CChipsDepot {
public:
  // The Balls element of game_balls.xml.
  explicit CChipsDepot(const zant::CXmlNode& node);

  void Load(const zant::CXmlNode& node);

  // Balls, bonus balls, puzzle ball, multi ball, prize balls: the first with the type.
  ChipDescEx* FindChip(int type);
  const ChipDescEx* FindChip(int type) const;
  bool IsPrizeBall(int type) const;
  bool IsChest(int type) const;
  // -1 when game_balls.xml has no PuzzleBall.
  int GetPuzzleBallType() const { return _puzzle_ball.type; }
  // A shared empty list for a type no prize ball has.
  const std::vector<CellPower>& GetPrizeShape(int type) const;
  bool IsChipAvailable(int type) const;
  // (resource, credit amount); (0, 0) when unknown.
  ResourceAmount GetChipCredit(int type) const;

  void SetCreditAmount(int type, int amount, bool chained);
  void MakeChipAvailable(int type, bool chained);
  void OnChipUsed(int type, bool chained);

  // Replaces out with the level's kinds: the evenly taken balls, the balls taken by
  // priority, then the bonus balls; at most allow_chip_types entries.
  void SelectLevelChips(std::vector<ChipDesc>& out, unsigned allow_chip_types, unsigned allow_bonus_types);

  // Balls and bonus balls back to their loaded adventure state; the two bt_ fields stay.
  void ResetState();
  void ResetLastUsedBonus() { _last_used_bonus = -1; }
  // Every ball, then every bonus ball, that is available in the adventure.
  void SaveState(std::vector<ChipStateData>& out) const;
  void RestoreState(const std::vector<ChipStateData>& records);

  // What a player's file keeps: per ball, then per bonus ball, in this order, the
  // credit amount, adv_is_avail, adv_urgency, adv_use_count, bt_avail_at_level and
  // bt_use_count; then the last used bonus. The file and the save agree on the lists'
  // number and order.
  const std::vector<ChipDescEx>& GetBalls() const { return _balls; }
  const std::vector<ChipDescEx>& GetBonusBalls() const { return _bonus_balls; }
  int GetLastUsedBonus() const { return _last_used_bonus; }

  // A player's file reads into the loaded lists in place (chips_depot_record.cpp).
  friend void Serialize(save::Archive& ar, CChipsDepot& depot);

private:
  using Buckets = std::map<int, std::vector<ChipDescEx>>;  // resource -> candidate copies

  void ReadChipDesc(ChipKind kind, const zant::CXmlNode& node, ChipDescEx& desc) const;
  void MakeAvailable(ChipDescEx& desc);
  void Used(ChipDescEx& desc, bool chained);
  bool IsBallCandidate(const ChipDescEx& ball) const;
  bool IsBonusCandidate(const ChipDescEx& bonus) const;
  void TakeBallsEvenly(std::vector<ChipDesc>& out, unsigned count, Buckets& buckets);
  void TakeBallsByPriority(std::vector<ChipDesc>& out, unsigned count, Buckets& buckets);

  std::vector<ChipDescEx> _balls;
  std::vector<ChipDescEx> _bonus_balls;
  ChipDescEx _puzzle_ball;
  ChipDescEx _multi_ball;
  std::vector<ChipDescEx> _prize_balls;
  std::set<unsigned> _chest_types;
  int _last_used_bonus = -1;
};
