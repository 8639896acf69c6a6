/*
 * Answers resource, mode and level queries from plain arrays and fields that a test sets directly.
 * Writers ignore an index outside 0..19, and readers report it as 0 or unavailable. Amounts stay
 * within their resource's limits because each change is clamped or goes to the minimum.
 */
#include "HostPlayerRecord.h"

#include <algorithm>

HostPlayerRecord::HostPlayerRecord() {
  std::fill(std::begin(available), std::end(available), true);
  std::fill(std::begin(_max), std::end(_max), kDefaultMax);
}

int HostPlayerRecord::GetLevel(GameMode mode, int) const {
  // Modes without levels answer -1, as the record does.
  return mode == GAME_MODE_ANY || mode == GAME_MODE_PUZZLE ? -1 : level;
}

PlayMode HostPlayerRecord::GetPlayModeOf(GameMode mode) const {
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      return adventure_play_mode;
    case GAME_MODE_TOURNEY:
      return PLAY_MODE_TIMELESS;
    default:
      return PLAY_MODE_TIMED;
  }
}

bool HostPlayerRecord::IsResourceAvailable(PlayMode, int index) const { return InRange(index) && available[index]; }

void HostPlayerRecord::MakeResourceAvailable(int index) {
  if (InRange(index)) available[index] = true;
}

// Index 0 means none is available. The strict comparison keeps the lower index on a tie: amounts
// 5, 2, 2 give 2.
int HostPlayerRecord::GetScarcestResource() const {
  int best = 0;
  for (int index = 1; index <= 3; ++index)
    if (available[index] && (best == 0 || _amount[index] < _amount[best])) best = index;
  return best;
}

void HostPlayerRecord::SetResourceLimits(int index, int min, int max) {
  if (!InRange(index)) return;
  _min[index] = min;
  // A max below min is raised to min, since std::clamp needs an ordered range.
  _max[index] = std::max(min, max);
  _amount[index] = std::clamp(_amount[index], _min[index], _max[index]);
}

int HostPlayerRecord::GetResource(int index) const { return InRange(index) ? _amount[index] : 0; }

void HostPlayerRecord::GetResourceLimits(int index, int& min, int& max) const {
  min = InRange(index) ? _min[index] : 0;
  max = InRange(index) ? _max[index] : 0;
}

void HostPlayerRecord::AddResource(int index, int amount) {
  // Noted before the range check and with the amount asked for, not the clamped one.
  added.emplace_back(index, amount);
  if (!InRange(index)) return;
  // Summed in 64 bits, since 999999 plus INT_MAX overflows an int.
  const long long sum = static_cast<long long>(_amount[index]) + amount;
  _amount[index] = static_cast<int>(std::clamp<long long>(sum, _min[index], _max[index]));
}

void HostPlayerRecord::SetResource(int index, int amount) {
  if (InRange(index)) _amount[index] = std::clamp(amount, _min[index], _max[index]);
}

void HostPlayerRecord::ResetBonus(int bonus_index) {
  reset_bonuses.push_back(bonus_index);
  const int index = 10 + bonus_index;
  if (bonus_index >= 0 && InRange(index)) _amount[index] = _min[index];
}
