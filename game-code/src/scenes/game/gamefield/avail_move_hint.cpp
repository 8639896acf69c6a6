/*
 * Waits, picks one of the candidate moves and plays an emitter between its two cells. Update
 * drives it all: when the countdown runs out it calls ShowHint, which takes a move from the list
 * and has PlaceEmitter start the horizontal or vertical emitter; when that emitter ends, Reset
 * begins the next wait. The settings are shared by all hints and must be loaded before one is
 * constructed, because the constructor makes its emitters from them.
 */
#include "scenes/game/gamefield/avail_move_hint.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/random.h"
#include "kernel/SafeLog.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/hint_move.h"
#include "scenes/game/gamefield/tiles_field.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "user/IPlayerRecord.h"
#include "xml/CXmlNode.h"

CAvailMoveHint::Settings CAvailMoveHint::s_settings;

namespace {

// The keyed delays and the game mode each belongs to.
struct AvailHintDelayKey {
  const char* name;
  int mode;
};
const AvailHintDelayKey kAvailHintDelayKeys[] = {{"adventure_delay", GAME_MODE_ADVENTURE},
                                                 {"tourney_delay", GAME_MODE_TOURNEY},
                                                 {"blitz_delay", GAME_MODE_BLITZ},
                                                 {"extras_delay", GAME_MODE_EXTRAS}};

// A negative or non-finite wait would never count down the way its writer meant.
void ReadAvailHintSeconds(const zant::CXmlNode& element, const char* name, float& value) {
  const float read = element.GetAttributeFloat(name, value);
  if (std::isfinite(read) && read >= 0.0f) {
    value = read;
    return;
  }
  zant::log::Warning("AvailMoveHint: %s must be a number of 0 or more; the default %g stays.", name,
                     static_cast<double>(value));
}

std::shared_ptr<zant::AEmitter> MakeAvailHintEmitter(const std::string& alias) {
  if (alias.empty() || !zant::engine::particles.IsAlive()) return nullptr;
  return zant::engine::particles->CreateEmitter(alias, 0.0f, 0.0f, true);
}

}  // namespace

void CAvailMoveHint::LoadAvailMoveHintSettings(const zant::CXmlNode& element) {
  // Starting from the defaults means a reload also discards delays set through SetModeDelay. Hints
  // that already exist keep the emitters they were made with.
  s_settings = Settings();
  if (!element.IsValid()) return;
  Settings& s = s_settings;
  for (const AvailHintDelayKey& key : kAvailHintDelayKeys)
    ReadAvailHintSeconds(element, key.name, s.mode_delays[key.mode]);
  ReadAvailHintSeconds(element, "short_delay", s.short_delay);
  s.hint_area_dist = element.GetAttributeInt("hint_area_dist", s.hint_area_dist);
  s.horizontal_emitter = element.GetAttribute("horizontal_emitter");
  s.horizontal_offset = element.GetAttributeVec2("horizontal_offset", zant::core::vec2());
  s.vertical_emitter = element.GetAttribute("vertical_emitter");
  s.vertical_offset = element.GetAttributeVec2("vertical_offset", zant::core::vec2());
  s.prefer_puzzle = element.GetAttributeFloat("prefer_puzzle", s.prefer_puzzle);
}

void CAvailMoveHint::SetModeDelay(int game_mode, float seconds) {
  if (game_mode >= 0 && game_mode < kModeCount) s_settings.mode_delays[game_mode] = seconds;
}

// The first wait uses the adventure delay whatever the current mode is, until ResetCountdown runs.
CAvailMoveHint::CAvailMoveHint(const CTilesField* tiles)
    : _tiles(tiles),
      _horizontal(MakeAvailHintEmitter(s_settings.horizontal_emitter)),
      _vertical(MakeAvailHintEmitter(s_settings.vertical_emitter)),
      _countdown(s_settings.mode_delays[GAME_MODE_ADVENTURE]) {}

CAvailMoveHint::~CAvailMoveHint() = default;

void CAvailMoveHint::ClearMoves() {
  // The list is shared, so whoever else holds it sees it emptied too.
  if (_moves) _moves->clear();
}

void CAvailMoveHint::ResetCountdown() {
  switch (_mode) {
    case MODE_FIRST_LEVEL:
      _countdown = s_settings.short_delay;
      break;
    case MODE_ASKED:
      // Just above 0, because Update acts only on a countdown that crosses from positive to 0 or
      // less; one step of 0.016 s is enough. For the same reason a mode delay of 0 gives no hints
      // by itself.
      _countdown = 0.01f;
      break;
    default: {
      const int mode = CurrentGameMode();
      _countdown = s_settings.mode_delays[mode >= 0 && mode < kModeCount ? mode : GAME_MODE_ANY];
      break;
    }
  }
}

void CAvailMoveHint::Reset() {
  // Drops only the reference to the shown emitter; _horizontal and _vertical still own theirs for
  // the next hint.
  _shown.reset();
  ResetCountdown();
}

bool CAvailMoveHint::Update(float dt) {
  bool appeared = false;
  if (_countdown > 0.0f) {
    _countdown -= dt;
    if (_countdown <= 0.0f) appeared = ShowHint();
  }
  // While a hint shows, the countdown stays at or below 0, so no second one can start over it.
  if (_shown) {
    _shown->Update(dt);
    if (!_shown->IsEmitting()) {
      if (_persistent) {
        _shown->Start(true);
      } else {
        Reset();
      }
    }
  }
  // No hint came up, for want of moves or of an emitter, so the wait begins again.
  if (!_shown && _countdown <= 0.0f) ResetCountdown();
  return appeared;
}

bool CAvailMoveHint::ShowHint() {
  // Leaves before the mode is cleared, so a request made with no moves listed stays pending and is
  // tried again after each short wait.
  if (HasNoMoves()) return false;
  const bool asked = _mode == MODE_ASKED;
  _mode = MODE_NORMAL;

  // The near moves lead the list; with none near, any move may be shown.
  size_t n = 0;
  // With distances 0, 2, 3, 5 and an area of 3, n becomes 3 and the last move is left out of the
  // choice.
  for (const HintMove& move : *_moves) {
    if (static_cast<int64_t>(move.distance) > static_cast<int64_t>(s_settings.hint_area_dist)) break;
    ++n;
  }
  if (n == 0) n = _moves->size();

  auto chosen = _moves->end();
  // Only an asked-for hint may favour puzzle tiles, and then it takes the first such move among
  // the n; if there is none, the random choice below decides.
  if (asked && zant::core::RandomFloat(0.0f, 1.0f) < s_settings.prefer_puzzle && _tiles) {
    auto it = _moves->begin();
    for (size_t i = 0; i < n; ++i, ++it) {
      if (_tiles->GetPuzzleCount(it->lower) != 0 || _tiles->GetPuzzleCount(it->higher) != 0) {
        chosen = it;
        break;
      }
    }
  }
  // The list is not empty here, so n is at least 1 and the range is valid.
  if (chosen == _moves->end()) chosen = std::next(_moves->begin(), zant::core::Random(0, static_cast<int>(n) - 1));

  // The cells are copied out first, since erasing the move invalidates chosen.
  _from_cell = chosen->lower;
  _to_cell = chosen->higher;
  PlaceEmitter();
  _moves->erase(chosen);
  return _shown != nullptr;
}

void CAvailMoveHint::PlaceEmitter() {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  const CLevelDepot* level = GetLevelDepot();
  if (level) {
    level->GetCellCenterXY(static_cast<unsigned>(_from_cell), x1, y1);
    level->GetCellCenterXY(static_cast<unsigned>(_to_cell), x2, y2);
  }
  zant::core::vec2 at((x1 + x2) / 2.0f, (y1 + y2) / 2.0f);
  // Neighbours in a row differ by 1, so cells 23 and 24 take the horizontal emitter; any other
  // difference, such as 23 and 33 in a field 10 wide, counts as vertical. This relies on
  // _from_cell being the lower index.
  if (_to_cell - _from_cell == 1) {
    _shown = _horizontal;
    at = at + s_settings.horizontal_offset;
  } else {
    _shown = _vertical;
    at = at + s_settings.vertical_offset;
  }
  // An emitter that was not made leaves _shown null; ShowHint then reports no hint, though the
  // move is still used up.
  if (!_shown) return;
  _shown->Move(at);
  _shown->Start(true);
}

void CAvailMoveHint::Render() const {
  if (_shown) _shown->Render();
}

bool CAvailMoveHint::IsShowing() const { return _shown && _shown->IsEmitting(); }

bool CAvailMoveHint::HasNoMoves() const { return !_moves || _moves->empty(); }
