/*
 * Loads the chip kinds from XML, tracks their availability and use, and picks the kinds a level
 * plays with. SelectLevelChips copies the candidates, groups balls by resource, takes some evenly
 * from the groups and the rest by a partly random key, then adds the bonuses. Each pick is
 * reported through OnChipUsed, which changes the depot's own records and so steers the next
 * selection. The adv_ fields hold adventure progress, which SaveState and RestoreState carry; the
 * bt_ fields mainly serve the other modes.
 */
#include "scenes/game/depots/game_data_chips.h"

#include <algorithm>
#include <cstdint>

#include "core/failure.h"
#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_extras.h"
#include "user/IPlayerRecord.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

// GetPrizeShape returns a reference, so its empty answer has to outlive the call.
const std::vector<CellPower> kNoShape;

// Level comparisons are unsigned, so a kind never available (all bits set) never qualifies.
bool Reaches(uint32_t level, uint32_t avail_at_level) { return level >= avail_at_level; }

// The extras scale their levels to the adventure's length; without extras levels the
// level is taken as it is.
uint32_t ExtrasLevelRatio() {
  const CGameAdventureDepot* adventure = GetAdventureDepot();
  const CGameExtrasDepot* extras = GetExtrasDepot();
  const unsigned extras_levels = extras ? extras->GetLevelCount() : 0;
  if (extras_levels == 0) return 1;
  // Whole-number division: 90 adventure levels over 20 extras levels give 4.
  return (adventure ? adventure->GetLevelCount() : 0) / extras_levels;
}

template <class List>
ChipDescEx* FindIn(List& list, int type) {
  for (ChipDescEx& desc : list)
    if (desc.type == type) return &desc;
  return nullptr;
}

}  // namespace

CChipsDepot::CChipsDepot(const zant::CXmlNode& node) { Load(node); }

void CChipsDepot::ReadChipDesc(ChipKind kind, const zant::CXmlNode& node, ChipDescEx& desc) const {
  desc.type = node.GetAttributeInt("type", -1);
  desc.kind = kind;
  desc.available = node.GetAttributeBool("available", false);
  desc.score = node.GetAttributeInt("score", 0);
  ReadResourceAmount(node.GetChild("ResCredit"), desc.res_credit);
  // Resource 4 is the score slot, which a chip never credits.
  if (desc.res_credit.amount == 0) desc.res_credit.type = 0;
  if (desc.res_credit.type == 4) desc.res_credit = ResourceAmount();
  // These are the working values; res_credit keeps what the file said, and ResetState takes the
  // amount back from it. A chip without credit ends up under resource 0, which the selection
  // treats as a group of its own.
  desc.resource = desc.res_credit.type;
  desc.credit_amount = desc.res_credit.amount;
  desc.adv_is_avail = desc.available;
  // Available kinds count from level 1; the others wait for MakeAvailable to lower this.
  desc.bt_avail_at_level = desc.available ? 1u : kNeverAvailable;
  if (kind == CHIP_KIND_PRIZE_BALL) LoadCellPowerList(node.GetChild("Shape"), desc.shape);
  desc.analog = node.GetAttributeInt("analog", -1);
}

void CChipsDepot::Load(const zant::CXmlNode& node) {
  const zant::CXmlNodeList balls = node.GetNodes("Ball");
  // Replacing the list drops all earlier state and invalidates pointers that FindChip gave out
  // before.
  _balls.assign(balls.GetCount(), ChipDescEx());
  for (unsigned i = 0; i < balls.GetCount(); ++i) ReadChipDesc(CHIP_KIND_BALL, balls.GetNode(i), _balls[i]);

  const zant::CXmlNodeList bonus_balls = node.GetNodes("BonusBall");
  _bonus_balls.assign(bonus_balls.GetCount(), ChipDescEx());
  for (unsigned i = 0; i < bonus_balls.GetCount(); ++i) {
    const zant::CXmlNode bonus = bonus_balls.GetNode(i);
    ReadChipDesc(CHIP_KIND_BONUS_BALL, bonus, _bonus_balls[i]);
    // Until the game creates the player's record before this depot, there is no one to tell.
    if (IPlayerRecord* record = GetPlayerRecord()) {
      const zant::CXmlNode range = bonus.GetChild("ResRange");
      record->SetResourceLimits(_bonus_balls[i].resource, range.GetAttributeInt("min_amount", 0),
                                range.GetAttributeInt("max_amount", 200));
    }
  }

  // Cleared first, so a reload from a node without this element does not keep the old ball.
  _puzzle_ball = ChipDescEx();
  const zant::CXmlNode puzzle = node.GetChild("PuzzleBall");
  if (puzzle.IsValid()) ReadChipDesc(CHIP_KIND_PUZZLE_BALL, puzzle, _puzzle_ball);
  _multi_ball = ChipDescEx();
  const zant::CXmlNode multi = node.GetChild("MultiBall");
  if (multi.IsValid()) ReadChipDesc(CHIP_KIND_MULTI_BALL, multi, _multi_ball);

  const zant::CXmlNodeList prizes = node.GetNodes("PrizeBall");
  _prize_balls.assign(prizes.GetCount(), ChipDescEx());
  _chest_types.clear();
  for (unsigned i = 0; i < prizes.GetCount(); ++i) {
    const zant::CXmlNode prize = prizes.GetNode(i);
    ReadChipDesc(CHIP_KIND_PRIZE_BALL, prize, _prize_balls[i]);
    if (prize.GetAttributeBool("chest", false)) _chest_types.insert(static_cast<unsigned>(_prize_balls[i].type));
  }
}

// The first match wins, in the order balls, bonus balls, puzzle ball, multi ball, prize balls.
ChipDescEx* CChipsDepot::FindChip(int type) {
  if (ChipDescEx* found = FindIn(_balls, type)) return found;
  if (ChipDescEx* found = FindIn(_bonus_balls, type)) return found;
  if (_puzzle_ball.type == type) return &_puzzle_ball;
  if (_multi_ball.type == type) return &_multi_ball;
  return FindIn(_prize_balls, type);
}

const ChipDescEx* CChipsDepot::FindChip(int type) const { return const_cast<CChipsDepot*>(this)->FindChip(type); }

bool CChipsDepot::IsPrizeBall(int type) const {
  return std::any_of(_prize_balls.begin(), _prize_balls.end(), [type](const ChipDescEx& d) { return d.type == type; });
}

bool CChipsDepot::IsChest(int type) const { return _chest_types.count(static_cast<unsigned>(type)) != 0; }

// The reference points into _prize_balls and holds until the next Load.
const std::vector<CellPower>& CChipsDepot::GetPrizeShape(int type) const {
  for (const ChipDescEx& prize : _prize_balls)
    if (prize.type == type) return prize.shape;
  return kNoShape;
}

bool CChipsDepot::IsChipAvailable(int type) const {
  const ChipDescEx* desc = FindChip(type);
  return desc && desc->adv_is_avail;
}

ResourceAmount CChipsDepot::GetChipCredit(int type) const {
  const ChipDescEx* desc = FindChip(type);
  return desc ? ResourceAmount{desc->resource, desc->credit_amount} : ResourceAmount();
}

void CChipsDepot::SetCreditAmount(int type, int amount, bool chained) {
  ChipDescEx* desc = FindChip(type);
  if (!desc) return;
  desc->credit_amount = amount;
  // Only one link is followed, so two kinds that name each other as analog cause no endless loop.
  if (!chained || desc->analog == -1) return;
  if (ChipDescEx* analog = FindChip(desc->analog)) analog->credit_amount = amount;
}

void CChipsDepot::MakeAvailable(ChipDescEx& desc) {
  desc.adv_is_avail = true;
  desc.adv_urgency = true;
  IPlayerRecord* record = GetPlayerRecord();
  const int completed = record ? record->GetCompletedAdventureLevels() : 0;
  // The minimum means a repeated call can never push the level back. After 7 completed levels a
  // kind that was never available gets 8, while one already at 1 stays there.
  desc.bt_avail_at_level = std::min(desc.bt_avail_at_level, static_cast<uint32_t>(completed) + 1u);
  if (record) record->MakeResourceAvailable(desc.resource);
  if (desc.kind == CHIP_KIND_BONUS_BALL) {
    // A new bonus joins at the others' average, so it does not crowd them out.
    int64_t sum = 0;
    int64_t counted = 0;
    // Bonuses not used yet are left out of the average: counts 4, 0 and 7 give 11 / 2 = 5.
    for (const ChipDescEx& bonus : _bonus_balls)
      if (bonus.adv_use_count != 0) {
        sum += bonus.adv_use_count;
        ++counted;
      }
    const int average = counted ? static_cast<int>(sum / counted) : 0;
    desc.adv_use_count = average;
    desc.bt_use_count = average;
  }
}

void CChipsDepot::MakeChipAvailable(int type, bool chained) {
  ChipDescEx* desc = FindChip(type);
  if (!desc) return;
  MakeAvailable(*desc);
  if (!chained || desc->analog == -1) return;
  if (ChipDescEx* analog = FindChip(desc->analog)) MakeAvailable(*analog);
}

// In adventure a ball only loses its urgency, while outside it its bt_use_count rises. A bonus
// raises bt_use_count in every mode and adv_use_count in adventure alone. Other kinds keep no
// record of use.
void CChipsDepot::Used(ChipDescEx& desc, bool chained) {
  const bool adventure = CurrentGameMode() == GAME_MODE_ADVENTURE;
  if (desc.kind == CHIP_KIND_BALL) {
    if (adventure)
      desc.adv_urgency = false;
    else
      ++desc.bt_use_count;
  } else if (desc.kind == CHIP_KIND_BONUS_BALL) {
    if (adventure) {
      desc.adv_urgency = false;
      ++desc.adv_use_count;
    }
    ++desc.bt_use_count;
    if (chained) _last_used_bonus = desc.type;
  }
}

void CChipsDepot::OnChipUsed(int type, bool chained) {
  ChipDescEx* desc = FindChip(type);
  if (!desc) return;
  Used(*desc, chained);
  if (!chained || desc->analog == -1) return;
  // Passing false keeps _last_used_bonus on the kind that was picked, not on its analog.
  if (ChipDescEx* analog = FindChip(desc->analog)) Used(*analog, false);
}

bool CChipsDepot::IsBallCandidate(const ChipDescEx& ball) const {
  const IPlayerRecord* record = GetPlayerRecord();
  const GameMode mode = CurrentGameMode();
  const uint32_t level = record ? static_cast<uint32_t>(record->GetLevel(mode, 0)) : 0u;
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      // Until the adventure is completed the kind's own flag decides; after that the level does,
      // as in the other modes.
      return record->WasAdventureCompleted() ? Reaches(level, ball.bt_avail_at_level) : ball.adv_is_avail;
    case GAME_MODE_TOURNEY:
    case GAME_MODE_BLITZ:
      return Reaches(level, ball.bt_avail_at_level);
    case GAME_MODE_EXTRAS:
      // At extras level 3 with a ratio of 4, a ball available from level 10 qualifies, since 12
      // reaches it.
      return Reaches(level * ExtrasLevelRatio(), ball.bt_avail_at_level);
    default:
      return true;
  }
}

bool CChipsDepot::IsBonusCandidate(const ChipDescEx& bonus) const {
  const IPlayerRecord* record = GetPlayerRecord();
  const GameMode mode = CurrentGameMode();
  // The player must have the resource in this play mode before any rule of the mode is looked at.
  if (!record || !record->IsResourceAvailable(record->GetPlayModeOf(mode), bonus.resource)) return false;
  const uint32_t level = static_cast<uint32_t>(record->GetLevel(mode, 0));
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      return bonus.adv_is_avail;
    case GAME_MODE_TOURNEY:
      return bonus.resource == record->GetTourneyResourceType();
    case GAME_MODE_BLITZ:
      return Reaches(level, bonus.bt_avail_at_level);
    case GAME_MODE_EXTRAS:
      // Bonuses use a fixed factor here, not the ratio the balls use: extras level 2 counts as 12.
      return Reaches(level * 6u, bonus.bt_avail_at_level);
    default:
      return false;
  }
}

void CChipsDepot::TakeBallsEvenly(std::vector<ChipDesc>& out, unsigned count, Buckets& buckets) {
  if (buckets.empty()) return;
  // The resource-0 bucket counts among the buckets but gives nothing here.
  const unsigned passes = count / static_cast<unsigned>(buckets.size());
  for (unsigned pass = 0; pass < passes; ++pass)
    for (auto& [resource, list] : buckets) {
      if (resource == 0 || list.empty()) continue;
      out.push_back(list.front());
      // Taken balls leave their group, so the priority step can't pick them again.
      list.erase(list.begin());
      OnChipUsed(out.back().type, true);
    }
}

void CChipsDepot::TakeBallsByPriority(std::vector<ChipDesc>& out, unsigned count, Buckets& buckets) {
  const IPlayerRecord* record = GetPlayerRecord();
  const GameMode mode = CurrentGameMode();
  const bool adventure = mode == GAME_MODE_ADVENTURE;
  const bool timeless = adventure && record->GetPlayModeOf(mode) == PLAY_MODE_TIMELESS;
  const int scarcest = timeless ? record->GetScarcestResource() : 0;
  const int b = static_cast<int>(_balls.size());
  std::vector<ChipDescEx> left;
  for (auto& [resource, list] : buckets)
    for (ChipDescEx& ball : list) {
      // The random part stays below b, the number of balls. In adventure the added steps are
      // multiples of b, so it shuffles balls within a band but never lifts one into another.
      // Elsewhere it is added to the use count, so a ball used a little more can still come first.
      int key = zant::core::Random(0, b - 1);
      if (!adventure)
        key += ball.bt_use_count + (resource == 0 ? b : 0);
      else if (resource == 0)
        key += timeless ? 4 * b : 2 * b;
      else if (!timeless)
        key += ball.adv_urgency ? 0 : b;
      else if (resource == scarcest)
        key += ball.adv_urgency ? 0 : b;
      else
        key += ball.adv_urgency ? 2 * b : 3 * b;
      ball.sort_key = key;
      left.push_back(ball);
    }
  std::stable_sort(left.begin(), left.end(), [adventure](const ChipDescEx& x, const ChipDescEx& y) {
    // In adventure urgency outranks the key, so an urgent ball of another resource still precedes
    // a ball of the scarcest one that is not urgent.
    if (adventure && x.adv_urgency != y.adv_urgency) return x.adv_urgency;
    return x.sort_key < y.sort_key;
  });
  for (size_t i = 0; i < left.size() && i < count; ++i) {
    out.push_back(left[i]);
    OnChipUsed(left[i].type, true);
  }
}

void CChipsDepot::SelectLevelChips(std::vector<ChipDesc>& out, unsigned allow_chip_types, unsigned allow_bonus_types) {
  // Remembered before the fallbacks below change the count. A call with 0 chip types and 2 bonus
  // types reports both failures, then goes on with 3 and 2, because 2 no longer exceeds the total.
  const bool no_kinds = allow_chip_types == 0;
  if (no_kinds) zant::core::ReportFailure(zant::core::failure_error, true, __FILE__, __LINE__, "allow_chip_types > 0");
  if (allow_bonus_types > allow_chip_types)
    zant::core::ReportFailure(zant::core::failure_error, true, __FILE__, __LINE__,
                              "allow_bonus_types <= allow_chip_types");
  if (no_kinds) allow_chip_types = 3;
  if (allow_bonus_types > allow_chip_types) allow_bonus_types = 1;

  out.clear();
  const GameMode mode = CurrentGameMode();
  const bool adventure = mode == GAME_MODE_ADVENTURE;

  // The groups hold copies, so the use counts that OnChipUsed changes during the picking do not
  // disturb this selection's order.
  Buckets buckets;
  size_t candidate_balls = 0;
  for (const ChipDescEx& ball : _balls)
    if (IsBallCandidate(ball)) {
      buckets[ball.resource].push_back(ball);
      ++candidate_balls;
    }
  std::vector<ChipDescEx> bonuses;
  for (const ChipDescEx& bonus : _bonus_balls)
    if (IsBonusCandidate(bonus)) bonuses.push_back(bonus);

  // Stable sorts keep file order among equal keys, so a seed gives one result.
  for (auto& [resource, list] : buckets) {
    if (adventure)
      std::stable_sort(list.begin(), list.end(), [](const ChipDescEx& x, const ChipDescEx& y) {
        if (x.adv_urgency != y.adv_urgency) return x.adv_urgency;
        // Urgent balls go from small credit to large, the rest from large to small. Urgent 5 and 3
        // with others 2 and 9 come out as 3, 5, 9, 2.
        return x.adv_urgency ? x.credit_amount < y.credit_amount : x.credit_amount > y.credit_amount;
      });
    else
      std::stable_sort(list.begin(), list.end(),
                       [](const ChipDescEx& x, const ChipDescEx& y) { return x.credit_amount > y.credit_amount; });
  }

  const int n = static_cast<int>(bonuses.size());
  for (ChipDescEx& bonus : bonuses) {
    // The random part is below n, so a bonus used at least n times less than another gets the
    // lower key. With four bonuses, counts 2 and 5 give keys 2 to 5 and 5 to 8.
    bonus.sort_key = zant::core::Random(0, n - 1) + (adventure ? bonus.adv_use_count : bonus.bt_use_count);
    // The bonus of the last level steps back behind all but much more used ones.
    if (bonus.type == _last_used_bonus) bonus.sort_key += 10 * n;
  }
  std::stable_sort(bonuses.begin(), bonuses.end(), [adventure](const ChipDescEx& x, const ChipDescEx& y) {
    if (adventure && x.adv_urgency != y.adv_urgency) return x.adv_urgency;
    return x.sort_key < y.sort_key;
  });

  // Bonuses claim their places first and balls fill what is left. With 6 chip types, 2 bonuses
  // allowed but one candidate, up to 5 places go to balls.
  const unsigned bonus_count = std::min(allow_bonus_types, static_cast<unsigned>(n));
  unsigned ball_count = std::min(allow_chip_types - bonus_count, static_cast<unsigned>(candidate_balls));
  // A tourney level without a bonus plays with one ball fewer, but never goes below four this way:
  // 5 becomes 4.
  if (mode == GAME_MODE_TOURNEY && bonus_count == 0 && ball_count > 4) --ball_count;

  TakeBallsEvenly(out, ball_count, buckets);
  // At this point out holds balls only, so the difference is what is still owed. The even step
  // never takes more than ball_count, so the unsigned subtraction can't wrap; the bonuses must
  // therefore be added afterwards.
  TakeBallsByPriority(out, ball_count - static_cast<unsigned>(out.size()), buckets);
  for (unsigned i = 0; i < bonus_count; ++i) {
    out.push_back(bonuses[i]);
    OnChipUsed(bonuses[i].type, true);
  }
}

// Only adventure progress and the working credit go back to the file's values. bt_avail_at_level
// and bt_use_count survive, and puzzle, multi and prize balls are not touched.
void CChipsDepot::ResetState() {
  for (std::vector<ChipDescEx>* list : {&_balls, &_bonus_balls})
    for (ChipDescEx& desc : *list) {
      desc.credit_amount = desc.res_credit.amount;
      desc.adv_is_avail = desc.available;
      desc.adv_urgency = false;
      desc.adv_use_count = 0;
    }
  _last_used_bonus = -1;
}

// Kinds not available in the adventure are left out; on restore they fall back to the file's
// values. The last used bonus is not saved either.
void CChipsDepot::SaveState(std::vector<ChipStateData>& out) const {
  out.clear();
  for (const std::vector<ChipDescEx>* list : {&_balls, &_bonus_balls})
    for (const ChipDescEx& desc : *list)
      if (desc.adv_is_avail)
        out.push_back({desc.type, desc.credit_amount, desc.adv_is_avail, desc.adv_urgency, desc.adv_use_count});
}

void CChipsDepot::RestoreState(const std::vector<ChipStateData>& records) {
  // The reset comes first because the records cover only some kinds; otherwise the rest would keep
  // state from the previous game. Records whose type is no longer known are skipped.
  ResetState();
  for (const ChipStateData& record : records) {
    ChipDescEx* desc = FindChip(record.type);
    if (!desc) continue;
    desc->credit_amount = record.adv_amount;
    desc->adv_is_avail = record.adv_is_avail;
    desc->adv_urgency = record.adv_urgency;
    desc->adv_use_count = record.adv_use_count;
  }
}
