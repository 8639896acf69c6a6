/*
 * Fills the difficulty records, long-match prizes and cups from a settings node, then answers
 * reads on them. Construction runs Load, and the const reads afterwards work on what it stored,
 * plus the player's current difficulty when a caller passes 0. Reads that depend on a difficulty
 * share one private lookup that yields a record or null, and each supplies its own default for
 * null. Cup searches walk the list from its end, so the order of the cups in the settings affects
 * their result. The score-abbreviation functions at the end use nothing but their arguments.
 */
#include "scenes/game/depots/game_data_blitz.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "scenes/game/depots/depot_xml.h"
#include "user/IPlayerRecord.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

// Entry 0 only keeps the index equal to the difficulty number; Load starts at 1 and uses the same
// index for the name and the record.
const char* const kBlitzDifficultyNames[4] = {"", "Easy", "Normal", "Hard"};

// The element path is passed along with each float read. The pointer at refers to the buffer of
// where, so where must stay alive and unchanged until the last read that uses it.
void ReadBlitzDifficulty(const zant::CXmlNode& node, const char* name, CGameBlitzDepot::BlitzDifficulty& out) {
  const std::string where = std::string("Blitz/Difficulty/") + name;
  const char* at = where.c_str();
  out.start_time = ReadFiniteFloat(node, "start_time", 0, at);
  out.max_time = ReadFiniteFloat(node, "max_time", 0, at);
  out.match_time = ReadFiniteFloat(node, "match_time", 0, at);
  out.kill_time = ReadFiniteFloat(node, "kill_time", 0, at);
  out.bomb_ball_time = ReadFiniteFloat(node, "bomb_ball_time", 0, at);
  out.use_bonus_time = ReadFiniteFloat(node, "use_bonus_time", 0, at);
  out.slow_time = ReadFiniteFloat(node, "slow_time", 0, at);
  out.slow_time_coeff = ReadFiniteFloat(node, "slow_time_coeff", 0, at);

  const zant::CXmlNode rate = node.GetChild("TimeRate");
  const std::string rate_at = where + "/TimeRate";
  static const char* const kRateNames[5] = {"at_20", "at_50", "at_100", "at_200", "at_300"};
  // The rate at level 1 is fixed here and not read from the settings, so the five named attributes
  // fill slots 1 to 5: at_20 lands in slot 1, at_300 in slot 5.
  out.time_rate_points[0] = 1.0f;
  for (int i = 0; i < 5; ++i) out.time_rate_points[i + 1] = ReadFiniteFloat(rate, kRateNames[i], 1.0f, rate_at.c_str());

  const zant::CXmlNode extra = node.GetChild("ExtraPuzzleBallProbability");
  const std::string extra_at = where + "/ExtraPuzzleBallProbability";
  static const char* const kExtraNames[4] = {"at_0", "at_100", "at_200", "at_300"};
  for (int i = 0; i < 4; ++i)
    out.extra_puzzle_ball_probability[i] = ReadFiniteFloat(extra, kExtraNames[i], 0.0f, extra_at.c_str());

  const zant::CXmlNode super = node.GetChild("SuperMode");
  const std::string super_at = where + "/SuperMode";
  out.activation_move_speed = ReadFiniteFloat(super, "activation_move_speed", 1.5f, super_at.c_str());
  out.activation_start_moves = super.GetAttributeInt("activation_start_moves", 10);
  out.activation_complete_moves = super.GetAttributeInt("activation_complete_moves", 10);
  out.activation_interrupt_penalty_moves = super.GetAttributeInt("activation_interrupt_penalty_moves", 25);
  out.super_mode_duration = ReadFiniteFloat(super, "duration", 10.0f, super_at.c_str());
}

}  // namespace

CGameBlitzDepot::CGameBlitzDepot(const zant::CXmlNode& node) : CGameModeDepot(node) { Load(node); }

void CGameBlitzDepot::Load(const zant::CXmlNode& node) {
  const zant::CXmlNode difficulty = node.GetChild("Difficulty");
  for (int i = 1; i <= 3; ++i)
    ReadBlitzDifficulty(difficulty.GetChild(kBlitzDifficultyNames[i]), kBlitzDifficultyNames[i], difficulties[i]);

  const zant::CXmlNodeList prizes = node.GetChild("SuperModeLongMatchPrizes").GetNodes("Prize");
  for (unsigned i = 0; i < prizes.GetCount(); ++i) {
    const zant::CXmlNode prize = prizes.GetNode(i);
    // A later Prize with the same match_size replaces the earlier one. A Prize without a ball type
    // stores -1, the same value GetSuperModeLongMatchPrize passes as its fallback.
    super_mode_long_match_prizes[static_cast<unsigned>(prize.GetAttributeInt("match_size", 0))] =
        prize.GetAttributeInt("prize_ball_type", -1);
  }

  const zant::CXmlNodeList cup_nodes = node.GetChild("Cups").GetNodes("Cup");
  // The cups keep the order of the settings, and a cup's position is the index that the other cup
  // methods take or return.
  cups.assign(cup_nodes.GetCount(), BlitzCup());
  for (unsigned i = 0; i < cup_nodes.GetCount(); ++i) {
    const zant::CXmlNode cup = cup_nodes.GetNode(i);
    cups[i].id = cup.GetAttribute("id");
    cups[i].n_wins = cup.GetAttributeInt("n_wins", 0);
    cups[i].start_level = cup.GetAttributeInt("start_level", 0);
    cups[i].ready_bonuses = cup.GetAttributeInt("ready_bonuses", 0);
  }
}

// Resolves 0 to the player's own difficulty first, so a returned pointer refers to record 1, 2 or
// 3 and stays owned by the depot.
const CGameBlitzDepot::BlitzDifficulty* CGameBlitzDepot::Difficulty(unsigned d) const {
  if (d == 0) {
    // No record, or no difficulty chosen yet, reads as no difficulty.
    const int own = CurrentBlitzDifficulty();
    // The lower bound matters: a 0 let through here would pass the d <= 3 test below and hand out
    // record 0, which Load does not fill.
    if (own < 1 || own > 3) return nullptr;
    d = static_cast<unsigned>(own);
  }
  return d <= 3 ? &difficulties[d] : nullptr;
}

float CGameBlitzDepot::GetStartTime(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->start_time : 0.0f;
}

float CGameBlitzDepot::GetMaxTime(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->max_time : 0.0f;
}

float CGameBlitzDepot::GetMatchTime(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->match_time : 0.0f;
}

float CGameBlitzDepot::GetKillTime(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->kill_time : 0.0f;
}

float CGameBlitzDepot::GetBombBallTime(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->bomb_ball_time : 0.0f;
}

float CGameBlitzDepot::GetUseBonusTime(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->use_bonus_time : 0.0f;
}

float CGameBlitzDepot::GetSlowTime(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->slow_time : 0.0f;
}

float CGameBlitzDepot::GetSlowTimeCoeff(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->slow_time_coeff : 1.0f;
}

float CGameBlitzDepot::GetTimeRate(unsigned level, unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  if (!record) return 1.0f;
  const float* r = record->time_rate_points;
  const double at = level;
  double rate;
  if (level == 1)
    rate = r[0];
  else if (level <= 20)
    rate = r[1] + (double(r[0]) - r[1]) * (20.0 - at) / 19.0;
  else if (level <= 50)
    rate = r[2] + (double(r[1]) - r[2]) * (50.0 - at) / 30.0;
  else if (level <= 100)
    rate = r[3] + (double(r[2]) - r[3]) * (100.0 - at) / 50.0;
  else if (level <= 200)
    rate = r[4] + (double(r[3]) - r[4]) * (200.0 - at) / 100.0;
  else if (level <= 300)
    rate = r[5] + (double(r[4]) - r[5]) * (300.0 - at) / 100.0;
  else
    rate = r[5];
  return static_cast<float>(rate);
}

// A step function, unlike the time rate: level 99 still reads p[0] and level 100 jumps straight to
// p[1], with nothing in between.
float CGameBlitzDepot::GetExtraPuzzleBallProbability(unsigned level, unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  if (!record) return 1.0f;
  const float* p = record->extra_puzzle_ball_probability;
  if (level < 100) return p[0];
  if (level < 200) return p[1];
  if (level < 300) return p[2];
  return p[3];
}

float CGameBlitzDepot::GetSuperModeMoveSpeed(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->activation_move_speed : 0.0f;
}

int CGameBlitzDepot::GetSuperModeStartMoves(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->activation_start_moves : 0;
}

int CGameBlitzDepot::GetSuperModeCompleteMoves(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->activation_complete_moves : 0;
}

int CGameBlitzDepot::GetSuperModePenaltyMoves(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->activation_interrupt_penalty_moves : 0;
}

float CGameBlitzDepot::GetSuperModeDuration(unsigned d) const {
  const BlitzDifficulty* record = Difficulty(d);
  return record ? record->super_mode_duration : 0.0f;
}

int CGameBlitzDepot::GetSuperModeLongMatchPrize(int line_size) const {
  return LookUp(super_mode_long_match_prizes, line_size, -1);
}

// A -1 from FindCupIndex becomes the greatest unsigned value when passed here, so it counts as
// past the end and gets the default.
int CGameBlitzDepot::GetCupStartLevel(unsigned cup) const { return cup < cups.size() ? cups[cup].start_level : 1; }

int CGameBlitzDepot::GetCupReadyBonuses(unsigned cup) const { return cup < cups.size() ? cups[cup].ready_bonuses : 0; }

// With n_wins of 0, 5 and 20 in that order, 7 wins skip the 20 and return index 1. The result is
// the highest cup reached only while n_wins rises along the list. Both sides are widened to 64
// bits so that a negative n_wins or a count above the int range still compares by its true value.
int CGameBlitzDepot::FindCupIndex(unsigned wins) const {
  for (size_t i = cups.size(); i-- > 0;)
    if (static_cast<int64_t>(cups[i].n_wins) <= static_cast<int64_t>(wins)) return static_cast<int>(i);
  return -1;
}

std::string CGameBlitzDepot::FindCup(unsigned wins) const {
  // As an unsigned number, -1 is above every possible n_wins and would otherwise select the last
  // cup.
  if (wins == static_cast<unsigned>(-1)) return std::string();
  const int index = FindCupIndex(wins);
  return index < 0 ? std::string() : cups[static_cast<size_t>(index)].id;
}

bool CGameBlitzDepot::IsCupThreshold(unsigned wins) const {
  for (const BlitzCup& cup : cups)
    if (static_cast<int64_t>(cup.n_wins) == static_cast<int64_t>(wins)) return true;
  return false;
}

// The result is 1-based so that 0 can mean not found; subtract 1 before using it as a cup index.
// If two cups share an id, the later one is found.
int CGameBlitzDepot::FindCupById(const std::string& id) const {
  if (id.empty()) return 0;
  for (size_t i = cups.size(); i-- > 0;)
    if (cups[i].id == id) return static_cast<int>(i) + 1;
  return 0;
}

// With value 1234567 and digits 3 the divisor is 1000: 1234567 and then 1234 still reach it, 1
// does not, so the count is 2. With digits 4 the divisor is 10000 and the count is 1. With digits
// 0, any positive value counts at least once.
unsigned ScoreSuffixCount(int value, int digits, size_t suffix_count) {
  const int n = std::clamp(digits, 0, 9);
  int64_t divisor = 1;
  for (int i = 0; i < n; ++i) divisor *= 10;
  int64_t rest = std::max(value, 0);
  size_t count = 0;
  while (rest / divisor != 0) {
    ++count;
    rest /= 1000;
  }
  return static_cast<unsigned>(std::min(count, suffix_count));
}

std::string GetScoreAbbreviation(int value, int digits, const std::vector<std::string>& suffixes) {
  // The count is capped at the number of suffixes, so count - 1 is a valid index, and an empty
  // list yields 0.
  const unsigned count = ScoreSuffixCount(value, digits, suffixes.size());
  return count == 0 ? std::string() : suffixes[count - 1];
}
