/*
 * Lists, field by field, what the archive handles for the levels a player left in progress.
 * Control goes from the scene record to the level records, and from each one being played to its
 * field text, statistics and timer, with an overload for each nested type. Fields are handed over
 * by reference under a name, in one order that reading and writing share.
 */
#include "scenes/game/level_records.h"

#include "user/archive/archive.h"
#include "user/user.h"

namespace {

// The user is asked with the record's own mode and difficulty, so blitz at difficulty 2 can be in
// progress while 1 and 3 are not. The wrapper holds a reference, so what is read lands in the
// scene's state.
void LevelRecordVisit(save::Archive& ar, const char* name, PlayingLevelData& data, const CUser& user) {
  PlayingLevelRecord level{data, user.IsPlayingLevel(data.mode, data.difficulty)};
  ar(name, level);
}

}  // namespace

void Serialize(save::Archive& ar, GameSceneRecord& scene) {
  GameSceneState& state = scene.state;
  LevelRecordVisit(ar, "adventure", state.adventure, scene.user);
  LevelRecordVisit(ar, "blitz_easy", state.blitz_easy, scene.user);
  LevelRecordVisit(ar, "blitz_normal", state.blitz_normal, scene.user);
  LevelRecordVisit(ar, "blitz_hard", state.blitz_hard, scene.user);
  LevelRecordVisit(ar, "extras", state.extras, scene.user);
  ar("hints_to_show", state.hints_to_show);
}

void Serialize(save::Archive& ar, PlayingLevelRecord& level) {
  // An idle record passes no fields, whatever its members still hold, and a read leaves them as
  // they were.
  if (!level.is_playing) return;
  ar("game_field", level.data.game_field);
  ar("level_statistics", level.data.level_statistics);
  ar("timer", level.data.timer);
}

void Serialize(save::Archive& ar, LevelPlayStatistics& statistics) {
  PuzzleStatistics& puzzle = statistics.puzzle_statistics;
  // The name level_signature comes twice, here for the puzzle block and later for the lock block,
  // so their order matters. The record's own signature is not passed.
  ar("level_signature", puzzle.level_signature);
  ar("n_puzzles", puzzle.n_puzzles);
  ar("n_puzzle_cells", puzzle.n_puzzle_cells);
  ar("n_puzzles_broke", puzzle.n_puzzles_broke);
  ar("n_puzzle_cells_broke", puzzle.n_puzzle_cells_broke);
  LockStatistics& lock = statistics.lock_statistics;
  ar("level_signature", lock.level_signature);
  ar("n_locks", lock.n_locks);
  ar("n_locked_chips", lock.n_locked_chips);
  ar("n_freezes", lock.n_freezes);
  ar("n_locks_broke", lock.n_locks_broke);
  ar("n_locked_chips_broke", lock.n_locked_chips_broke);
  ar("n_freezes_broke", lock.n_freezes_broke);
  ar("n_chests_got", lock.n_chests_got);
  ar("n_chests_broke", lock.n_chests_broke);
  ar("n_puzzle_chips_evaded", lock.n_puzzle_chips_evaded);
  ar("now_chip_types", lock.now_chip_types);
  ar("time", statistics.time);
  ar("time_left", statistics.time_left);
  ar("time_max", statistics.time_max);
  ar("n_user_moves", statistics.n_user_moves);
  ar("n_lives_gain", statistics.n_lives_gain);
  ar("n_lives_loss", statistics.n_lives_loss);
  ar("was_time_alert", statistics.was_time_alert);
  ar("n_extra_time_used", statistics.n_extra_time_used);
  ar("resources", statistics.resources);
  ar("bonus_resource_type", statistics.bonus_resource_type);
  ar("bonus_resource_amount", statistics.bonus_resource_amount);
  ar("n_matches", statistics.n_matches);
  ar("max_match_length", statistics.max_match_length);
  ar("max_match_score", statistics.max_match_score);
  ar("max_fall_sequence", statistics.max_fall_sequence);
  ar("bonus_gains", statistics.bonus_gains);
  ar("bonus_uses", statistics.bonus_uses);
}

// The freeze, super and rate values are not passed, so a read leaves them as they are.
void Serialize(save::Archive& ar, CLevelTimer& timer) {
  ar("_time_max", timer._time_max);
  ar("_time_left", timer._time_left);
  ar("_play_time", timer._play_time);
  ar("_is_started", timer._is_started);
}

void Serialize(save::Archive& ar, BonusStatData& bonus) {
  ar("bonus_type", bonus.bonus_type);
  ar("time", bonus.time);
}
