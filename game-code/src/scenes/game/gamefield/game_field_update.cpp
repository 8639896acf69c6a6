// The game field's frame: the order in which everything it owns advances and the level's
// rules run, once a frame.
#include <algorithm>

#include "kernel/SafeLog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/gamefield/fall_frame_cut.h"
#include "scenes/game/gamefield/field_scene_services.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/game_field.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "user/IPlayerRecord.h"

namespace {

// The chain window never closes faster than this.
constexpr uint32_t kShortestChainWindowMs = 500;
// The chain-combo number shows this far above the field's centre.
constexpr float kChainNumberRise = 200.0f;

// An empty alias stands for no sound, and without a media system the call does nothing.
void QueueFieldSound(const std::string& alias) {
  if (!alias.empty() && zant::engine::media.Get()) zant::engine::media->QueueSound(alias);
}

}  // namespace

// Runs one frame. Input and animation come first, then finished swaps, landing, refilling and
// finally matching, so chips that come to rest can refill and match in the same frame. While chips
// are hidden or the field opens or closes, the rules do not run at all.
bool CGameField::DoUpdate(float dt) {
  if (_no_moves_start_due) {
    _no_moves_start_due = false;
    // A negative delay in the settings is raised to 0, since the cast would turn it into a huge
    // wait.
    _no_moves_timer.Restart(static_cast<uint32_t>(std::max(s_settings.no_moves.delay_ms, 0)));
  }
  StepBackFade(dt);
  if (StepHiddenChips()) return true;
  const bool was_opening = IsOpening();
  if (IsOpening() || IsClosing()) {
    StepSequence(dt);
    // If the opening ends in this very step, the frame goes on and the rules start at once.
    if (!IsOpened()) return true;
  }
  if (_finished || !_has_level) return true;

  // From here on everything advances by t and not by dt, and the fall wait is reduced by the same
  // t, so animation and landing stay in step.
  const float t = CutFrameAtFallEnd(dt, _fall_wait, _time_carry);
  // The first frame after the opening counts as changed, which makes the field refill and settle.
  _dirty = was_opening;
  _moved_this_frame = false;

  UpdateHover();
  _tiles.Update(t);
  _mouse_over_mark.Update(t);
  _bonus_over_mark.Update(t);
  _selection_mark.Update(t);
  _chips.UpdateCells(t);
  if (_chips.WasEmptied() || _chips.IsCountdownDone()) _dirty = true;

  const bool bonus_was_busy = _bonus_selection.IsBusy();
  _bonus_selection.Update(t);
  // Only the change from busy to idle matters: Refill is held back while the bonus works and has
  // to run once it is done.
  if (bonus_was_busy && !_bonus_selection.IsBusy()) _dirty = true;

  if (_multiplier_timer.IsExpired()) EndTimedMultiplier(false);

  _explosions.Update(t);

  // The conditions stand before the hint's Update, so its countdown does not advance while hints
  // are off or a bonus is armed or active.
  if (_hints_enabled && !_bonus_selection.IsArmed() && !_bonus_selection.HasActive() && _move_hint.Update(t)) {
    if (IFieldUserEvents* events = GetFieldUserEvents()) events->OnHintShown();
  }

  CellPair move = CompleteSwap(_swap);
  if (_queued_swap.IsValid()) {
    const CellPair queued = CompleteSwap(_queued_swap);
    // Once the running swap is over, the queued one takes its slot, even halfway through its
    // movement. This frees the queue and lets OnLeftDown accept presses again.
    if (!_swap.IsValid()) {
      _swap = _queued_swap;
      _queued_swap.Clear();
    }
    if (queued.first != -1) move = queued;
  }
  const bool move_made = move.first != -1;

  if (move_made) CountMove(move);

  // A nonzero wait means chips are falling. The hint's countdown starts over, and when the wait
  // ends the chips land and the field is marked dirty, so Refill below looks for the next fall.
  if (_fall_wait != 0.0f) {
    _move_hint.ResetCountdown();
    _fall_wait -= t;
    if (_fall_wait <= 0.0f) {
      _fall_wait = 0.0f;
      _chips.BreakFreezesByFalls();
      _chips.LandChips();
      // The chips under the mouse have changed, so the armed bonus's target cells are worked out
      // again.
      if (_bonus_selection.IsArmed()) ShowBonusTarget(CellUnderMouse());
      _dirty = true;
    }
  }

  // Refilling in mid-fall would move chips that have not landed yet, hence the test for a finished
  // wait.
  if (_dirty && _fall_wait == 0.0f && !_bonus_selection.IsBusy()) Refill();

  if (move_made || (_settle_check && !_chips.IsGeneratingChips() && !_settle_hold) ||
      (_no_moves_timer.IsExpired() && !_swap.IsValid())) {
    // A level's time-out is tested only when there is nothing to resolve, so a last move still
    // gets its matches.
    Resolve(move);
  } else if (_statistics.time_left == 0.0f && _level_result == RESULT_NONE) {
    FinishLevel(RESULT_TIME_OUT);
  }

  UpdateIdle(IsIdle());

  const int selected = _selection_mark.GetCell();
  // The selected chip may have fallen, broken or become blocked during this frame, and a mark left
  // on it could start a swap from the wrong chip.
  if (selected != -1 && !CanSelectCell(selected)) _selection_mark.Clear();

  if (move_made) _moved_this_frame = true;

  if (_chain_timer.IsExpired()) {
    _chain_timer.Stop();
    const ChainComboDesc& chain = s_settings.chain_combo;
    // The chain is over when its window closes. A chain below the minimum ends without a number,
    // but it is reset all the same.
    if (static_cast<int>(_chain_moves) >= chain.min_moves_to_show) {
      ShowNumber(s_settings.flying_numbers[FLYING_CHAIN_COMBO], _area_center.x, _area_center.y - kChainNumberRise,
                 static_cast<int>(_chain_moves));
      QueueFieldSound(chain.sound);
    }
    _chain_moves = 0;
  }

  if (_super_timer.IsExpired()) {
    const CGameBlitzDepot* blitz = GetBlitzDepot();
    const unsigned d = static_cast<unsigned>(CurrentBlitzDifficulty());
    const int start = blitz ? blitz->GetSuperModeStartMoves(d) : 0;
    // The heat cools in steps. With 12 moves, a start of 5 and a penalty of 3, the first expiry
    // leaves 9 and restarts the timer, the next leaves 6, then 3, and the one after that clears
    // the rest.
    if (static_cast<int>(_super_moves) > start) {
      const unsigned penalty = static_cast<unsigned>(std::max(blitz ? blitz->GetSuperModePenaltyMoves(d) : 0, 0));
      // The count is unsigned, so the penalty is capped to what is there; otherwise it would wrap
      // round to a huge number.
      _super_moves -= std::min(penalty, _super_moves);
      _super_timer.Restart(DurationMs(blitz ? blitz->GetSuperModeMoveSpeed(d) : 0.0f));
    } else {
      _super_moves = 0;
      _super_timer.Stop();
    }
    RecomputeSuperLevel();
  }
  return true;
}

// Blitz counts the move towards the super mode, and while that mode is on nothing is counted.
// Other modes extend the chain and shorten its window.
void CGameField::CountMove(CellPair move) {
  if (CurrentGameMode() == GAME_MODE_BLITZ) {
    const IPlayerRecord* record = GetPlayerRecord();
    if (record && record->IsBlitzSuperMode()) return;
    // A prize ball is set off, not matched: it keeps the heat alive without adding to it.
    if (!_chips.IsPrizeBall(move.first) && !_chips.IsPrizeBall(move.second)) ++_super_moves;
    const CGameBlitzDepot* blitz = GetBlitzDepot();
    const unsigned d = static_cast<unsigned>(CurrentBlitzDifficulty());
    _super_timer.Restart(DurationMs(blitz ? blitz->GetSuperModeMoveSpeed(d) : 0.0f));
    RecomputeSuperLevel();
    return;
  }
  const ChainComboDesc& chain = s_settings.chain_combo;
  // Taken before the count goes up, so the first move gets the full window. With a start of 3000
  // ms and 100 ms less per move, the sixth move gets 2500. The 64-bit sums may go below zero and
  // then fall back to the shortest window.
  const int64_t regress = static_cast<int64_t>(chain.regress_delay_per_move_ms) * _chain_moves;
  ++_chain_moves;
  const int64_t window = static_cast<int64_t>(chain.start_delay_between_moves_ms) - regress;
  _chain_timer.Restart(window > kShortestChainWindowMs ? static_cast<uint32_t>(window) : kShortestChainWindowMs);
}

// Turns the counted moves into a percentage. With a start of 5 and 20 moves to complete, 15 moves
// give 50 and 25 moves give 100, which starts the super mode. A divisor of 0 or less keeps the
// level at 0 and is logged once per level.
void CGameField::RecomputeSuperLevel() {
  const CGameBlitzDepot* blitz = GetBlitzDepot();
  if (!blitz) return;
  const unsigned d = static_cast<unsigned>(CurrentBlitzDifficulty());
  const int complete = blitz->GetSuperModeCompleteMoves(d);
  int level = 0;
  if (complete > 0) {
    const int over = std::max(static_cast<int>(_super_moves) - blitz->GetSuperModeStartMoves(d), 0);
    level = static_cast<int>(static_cast<int64_t>(over) * 100 / complete);
  } else if (!_heat_divisor_warned) {
    _heat_divisor_warned = true;
    zant::log::Warning("GameField: the blitz super mode needs %d moves to complete; the field does not heat up.",
                       complete);
  }
  _tiles.SetSuperLevel(level, false);
  // The moves counted decide, never the level the tiles still show while a fire dies down.
  if (level >= 100) {
    // Cleared before the super mode starts, so the next heat begins from zero and this one cannot
    // trigger twice.
    _super_moves = 0;
    _super_timer.Stop();
    if (_scene) _scene->StartSuperMode();
  }
}

// Puts waiting prizes and new chips in place, then tries to let chips fall. If something falls,
// the field waits for one cell's fall time and comes back here after landing. If nothing does, the
// field has settled and its lines are searched in the same frame.
void CGameField::Refill() {
  _chips.ApplyPrizes(_prize_chips);
  _chips.RefillGenerators(false);
  _chips.BreakFreezesByFalls();
  if (_chips.ApplyGravity()) {
    _fall_wait = CChipsField::Settings().ball_fall_time_per_cell;
    _idle_timer.Restart(_idle_period);
  } else {
    _settle_check = true;
    // The chain's window starts again once the field is at rest, so time spent on falling chips
    // does not count against the player.
    if (_chain_moves != 0) _chain_timer.Restart(_chain_timer.GetDuration());
  }
}

void CGameField::Resolve(CellPair move) {
  const bool move_made = move.first != -1;
  // Read before ProcessMatches, because a kill stops the timer and the reason for it would be
  // lost.
  const bool kill_due = !move_made && _no_moves_timer.IsExpired();
  const bool settling = _settle_check;
  const bool broke = ProcessMatches(move);
  if (broke) {
    const std::vector<std::string>& sounds = s_settings.fall_sounds;
    // Deeper cascades play later sounds, and past the end the last one repeats: with 4 sounds,
    // cascade 6 uses index 3.
    if (!sounds.empty()) QueueFieldSound(sounds[std::min<size_t>(_cascade, sounds.size() - 1)]);
    if (settling || _cascade == 0) ++_cascade;
  }
  _settle_check = false;
  // The cascade ends only when nothing broke and nothing falls. Its length is recorded before the
  // reset, unless generators are still at work.
  if (!broke && _fall_wait == 0.0f) {
    if (!_chips.IsGeneratingChips()) {
      _statistics.max_fall_sequence = std::max(_statistics.max_fall_sequence, static_cast<int>(_cascade));
      _cascade = 0;
    }
    if (_chips.GetMoveCount() == 0 && _no_moves_timer.IsStopped()) {
      _no_moves_timer.Restart(static_cast<uint32_t>(std::max(s_settings.no_moves.delay_ms, 0)));
    }
  }
  if (kill_due && !broke && !_no_kill_logged) {
    // Left as it is: the field waits for a chip to break and tries again each period.
    _no_kill_logged = true;
    zant::log::Warning("GameField: no move left and no chip to break.");
  }
  const PuzzleStatistics& puzzles = _statistics.puzzle_statistics;
  // Tested after every resolve; an earlier result, such as a time-out, is not replaced.
  if (puzzles.n_puzzles_broke == puzzles.n_puzzles && _level_result == RESULT_NONE) {
    const CGameAdventureDepot* adventure = GetAdventureDepot();
    if (adventure && !adventure->final_move_sound.empty() && zant::engine::media.Get()) {
      zant::engine::media->PlaySound(adventure->final_move_sound);
    }
    FinishLevel(RESULT_ALL_PUZZLES);
  }
}

// Keeps the idle time and closes the level. A finished level waits for an idle field, so falls and
// flights that hold it busy are played out first.
void CGameField::UpdateIdle(bool idle) {
  IFieldUserEvents* events = GetFieldUserEvents();
  if (!idle) {
    if (!_idle_timer.IsStopped()) {
      _idle_seconds = 0.0f;
      if (events) events->OnIdle(0.0f);
      _idle_timer.Stop();
    }
    return;
  }
  if (_idle_timer.IsStopped()) {
    _idle_seconds = 0.0f;
    _idle_timer.Restart(_idle_period);
  }
  _chips.RefreshChipTypes();
  bool last_blast = false;
  if (_level_result != RESULT_NONE) {
    // Prize balls left after a win are set off, and the level stays open for what they cause. This
    // repeats at each idle moment until no ball breaks.
    if (_level_result == RESULT_ALL_PUZZLES && BreakAllPrizeBalls()) {
      last_blast = true;
      zant::log::Trace("Last blast!");
    } else {
      zant::log::Trace("Level finished.");
      if (_multiplier_timer.IsRunning() || _multiplier_timer.IsPaused()) EndTimedMultiplier(false);
      _chain_moves = 0;
      _chain_timer.Stop();
      StopLevelHeat();
      // From the next frame on DoUpdate returns before the rules, so everything still running has
      // to be stopped above.
      _finished = true;
      _result = _level_result == RESULT_TIME_OUT ? 4 : 1;
    }
  }
  if (last_blast) return;
  // Building the statistics' copy costs; only a waiting event pays for it.
  if (events && events->IsPending(IFieldUserEvents::KIND_FIELD_STATISTICS)) events->OnFieldStatistics(_statistics);
  if (_idle_timer.IsExpired()) {
    // Time is added in whole periods, so with a period of 5000 ms the event reports 5, 10, 15
    // seconds.
    _idle_seconds += static_cast<float>(_idle_period) / 1000.0f;
    if (events) events->OnIdle(_idle_seconds);
    _idle_timer.Restart(_idle_period);
  }
}
