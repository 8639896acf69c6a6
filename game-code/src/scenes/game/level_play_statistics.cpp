/*
 * Builds, restarts and updates the statistics record of one level.
 */
#include "scenes/game/level_play_statistics.h"

#include <algorithm>

// The two blocks take the signature too, because their copies are the ones saved.
LevelPlayStatistics::LevelPlayStatistics(int level_signature_) : level_signature(level_signature_) {
  puzzle_statistics.level_signature = level_signature_;
  lock_statistics.level_signature = level_signature_;
}

void LevelPlayStatistics::Reset(int level_signature_) {
  LevelPlayStatistics fresh(level_signature_);
  // Restarting 1005 as 1005 keeps both lives counters; switching to 1006 zeroes them.
  if (level_signature == level_signature_) {
    fresh.n_lives_gain = n_lives_gain;
    fresh.n_lives_loss = n_lives_loss;
  }
  *this = std::move(fresh);
}

void LevelPlayStatistics::AddMatch(int length, int score) {
  ++n_matches;
  // Lengths compare unsigned, as the saved record always has.
  if (static_cast<unsigned>(length) > static_cast<unsigned>(max_match_length)) max_match_length = length;
  max_match_score = std::max(max_match_score, score);
}
