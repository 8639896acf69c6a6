// The available-move hint: after a wait that depends on the game mode, or at once when
// the player asks, an emitter plays between two neighbouring cells whose swap makes a
// line. The candidate moves come from the chips field, searched around the hovered cell;
// each shown move leaves the list, so the next hint shows another until the list is
// searched again.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "core/vec2.h"

namespace zant {
class AEmitter;
class CXmlNode;
}  // namespace zant

class CTilesField;
struct HintMove;
using HintMoveList = std::set<HintMove>;

class CAvailMoveHint {
public:
  // How the next countdown is timed.
  enum Mode : int { MODE_NORMAL = 0, MODE_FIRST_LEVEL = 1, MODE_ASKED = 2 };
  // One delay per game mode (0 any .. 5 puzzle).
  static constexpr int kModeCount = 6;

  // Shared by every field; read with the field settings.
  struct Settings {
    // Modes 0 and 5 have no key: any keeps 5 s, puzzle 0 s (hints only when asked).
    float mode_delays[kModeCount] = {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 0.0f};
    float short_delay = 0.5f;  // the first hint of the first adventure level
    int hint_area_dist = 3;
    std::string horizontal_emitter;
    zant::core::vec2 horizontal_offset;
    std::string vertical_emitter;
    zant::core::vec2 vertical_offset;
    float prefer_puzzle = 0.0f;  // chance that an asked-for hint touches a puzzle tile
  };

  // Back to the defaults, then the keys of the AvailMoveHint element. A missing element
  // or key gives the default; a negative or non-finite time is reported and keeps it.
  static void LoadAvailMoveHintSettings(const zant::CXmlNode& element);
  static const Settings& GetSettings() { return s_settings; }
  // For a host that stands in for the game's modes (the field demo waits longer).
  static void SetModeDelay(int game_mode, float seconds);

  // tiles: not owned; outlives the hint. The two emitters are made here, once.
  explicit CAvailMoveHint(const CTilesField* tiles);
  ~CAvailMoveHint();
  CAvailMoveHint(const CAvailMoveHint&) = delete;
  CAvailMoveHint& operator=(const CAvailMoveHint&) = delete;

  void SetMoves(std::shared_ptr<HintMoveList> moves) { _moves = std::move(moves); }
  // Empties the candidate list in place; the next hovered cell searches again.
  void ClearMoves();
  void SetMode(Mode mode) { _mode = mode; }
  void ResetCountdown();
  // The shown hint disappears and the wait starts again.
  void Reset();
  // A persistent hint replays its emitter until the next reset.
  void SetPersistent(bool persistent) { _persistent = persistent; }

  // Answers whether a hint appeared in this step.
  bool Update(float dt);
  void Render() const;

  bool IsShowing() const;
  bool HasNoMoves() const;
  Mode GetMode() const { return _mode; }
  float GetCountdown() const { return _countdown; }
  bool IsPersistent() const { return _persistent; }
  // The move shown last; -1 before the first.
  int GetFromCell() const { return _from_cell; }
  int GetToCell() const { return _to_cell; }
  const zant::AEmitter* GetShownEmitter() const { return _shown.get(); }

private:
  // Answers whether a move was chosen and an emitter shows it.
  bool ShowHint();
  void PlaceEmitter();

  static Settings s_settings;

  const CTilesField* _tiles;
  std::shared_ptr<zant::AEmitter> _shown;
  std::shared_ptr<zant::AEmitter> _horizontal;
  std::shared_ptr<zant::AEmitter> _vertical;
  int _from_cell = -1;
  int _to_cell = -1;
  std::shared_ptr<HintMoveList> _moves;
  float _countdown = 0.0f;
  bool _persistent = false;
  Mode _mode = MODE_NORMAL;
};
