/*
 * Builds a stage holding a real game field and the host's flying chips, and drives both frame by
 * frame. The loading calls all end in LoadDocument, which loads the field, starts the host's level
 * timer and opens the field. Mouse calls set the driver's mouse and run a frame through Step,
 * which moves the clock, polls the mouse, then takes input, updates and draws. After the load and
 * each update the field's phase is compared with the last recorded one, and the board can be read
 * back as text.
 */
#include "FieldDriver.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "LevelBoard.h"
#include "core/clock.h"
#include "gui/AWidgetContainer.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/flying_chips_widget.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/tiles_field.h"
#include "scenes/game/level_play_statistics.h"
#include "xml/CXmlFile.h"

namespace {

// The scene's part the driver plays: a container that draws nothing of its own.
class FieldStage final : public zant::AWidgetContainer {
public:
  FieldStage() : zant::AWidgetContainer(0, 1, Opened) { SetSize(4096.0f, 4096.0f); }
  bool DoUpdate(float) override { return true; }
  void DoRender() override {}
};

// The loop's game clock the driver's frames move: whole ms of their summed time.
double g_driver_loop_seconds = 0.0;

// The sum stays in seconds as a double, so parts of a millisecond are not lost between frames: two
// frames of 0.0625 s read 62 and then 125. Going through 64 bits makes a long run wrap around
// instead of overflowing the conversion.
uint32_t DriverLoopClockMs() { return static_cast<uint32_t>(static_cast<uint64_t>(g_driver_loop_seconds * 1000.0)); }

constexpr float kOutside = -1000.0f;

}  // namespace

FieldDriver::FieldDriver(const Setup& setup)
    : _log(setup.record_log ? std::make_unique<DriverLog>() : nullptr),
      _mouse(setup.own_mouse ? std::make_unique<DriverMouse>() : nullptr),
      _stage(std::make_shared<FieldStage>()),
      _own_loop_clock(setup.own_loop_clock) {
  // The clock is set to zero and installed before the field is made, so the field never sees
  // another time source.
  if (_own_loop_clock) {
    g_driver_loop_seconds = 0.0;
    zant::core::loop_clock::SetSource(&DriverLoopClockMs);
  }
  _field = std::make_shared<CGameField>(&_host);
  _host.Attach(_field.get());
  _stage->AddChild(_field);
  _stage->AddChild(_host.FlyingChipsWidget());
}

FieldDriver::~FieldDriver() {
  // The stage shares ownership of the field, so its share has to go first for the reset below to
  // release the field while the host is still there.
  _stage->RemoveAllChildren();
  _host.Attach(nullptr);
  // The field drops its level depot before the host's record goes.
  _field.reset();
  if (_own_loop_clock) zant::core::loop_clock::SetSource(nullptr);
}

bool FieldDriver::LoadDocument(const zant::CXmlNode& document, const LevelPlayStatistics* saved, int signature,
                               std::string* reason) {
  _document = document;
  if (!_field->LoadLevel(_document, saved, signature)) {
    // A reason already filled in by ParseStored is the real cause and is kept; this general one
    // only fills an empty string.
    if (reason && reason->empty()) *reason = "the field refused the level (its log line says why)";
    return false;
  }
  // The play time can be read only now, as the level depot belongs to the level just loaded. Saved
  // statistics with no time_max fall back to it: time_max 0 and a play time of 90 resume with 90.
  const CLevelDepot* level = GetLevelDepot();
  const float play_time = level ? level->_play_time : 0.0f;
  if (saved)
    _host.ResumeLevelTimer(saved->time_max > 0.0f ? saved->time_max : play_time, saved->time_left, saved->time);
  else
    _host.StartLevelTimer(play_time, -1.0f);
  _field->Open();
  RecordSequence();
  return true;
}

bool FieldDriver::LoadText(const std::string& level_text, int signature, std::string* reason) {
  std::string why;
  _stored = ParseLevelText(level_text, why);
  if (!_stored) {
    if (reason) *reason = why;
    return false;
  }
  return LoadDocument(_stored->GetNode("Level"), nullptr, signature, reason);
}

bool FieldDriver::LoadBoard(const std::string& board, bool fresh, std::string* reason) {
  LevelData data;
  std::string why;
  if (!zant::gamedata::ParseLevelBoard(board, data, why)) {
    if (reason) *reason = why;
    return false;
  }
  if (fresh) return LoadText(WriteLevelText(data), 1001, reason);
  // A kept level names its chip kinds; a board leaves them to its placed chips.
  if (data.use_ball_types.empty()) {
    // The set drops repeats and sorts: placed chips 3, 1, 3 give the kinds 1, 3. A chip type of -1
    // marks a cell without a chip.
    std::set<int> placed;
    for (const LevelCellData& cell : data.cells)
      if (cell.ball.chip_type != -1) placed.insert(cell.ball.chip_type);
    data.use_ball_types.assign(placed.begin(), placed.end());
  }
  return Resume(WriteLevelText(data), ResumeStatistics(data), reason);
}

zant::CXmlNode FieldDriver::ParseStored(const std::string& stored_text, std::string* reason) {
  std::string why;
  _stored = ParseLevelText(stored_text, why);
  if (!_stored && reason) *reason = why;
  // A text that does not parse is an empty document, which the field refuses itself.
  return _stored ? _stored->GetNode("Level") : zant::CXmlNode();
}

bool FieldDriver::Resume(const std::string& stored_text, const LevelPlayStatistics& statistics, std::string* reason) {
  const zant::CXmlNode document = ParseStored(stored_text, reason);
  // A failed parse does not return early: the empty node goes to the field, and its refusal gives
  // the false result.
  return LoadDocument(document, &statistics, -1, reason);
}

bool FieldDriver::Resume(const std::string& stored_text, std::string* reason) {
  const zant::CXmlNode document = ParseStored(stored_text, reason);
  LevelData data;
  if (document.IsValid()) ReadLevelData(document, data);
  const LevelPlayStatistics statistics = ResumeStatistics(data);
  return LoadDocument(document, &statistics, -1, reason);
}

LevelPlayStatistics FieldDriver::ResumeStatistics(const LevelData& data, int signature) {
  LevelPlayStatistics statistics(signature);
  // The record holds no time already played, so the level resumes with its full time left.
  statistics.time_max = data.play_time;
  statistics.time_left = data.play_time;
  // A stored text is outside input: its counts add up without overflow.
  const auto add = [](int& total, int more) {
    // The sum is made in 64 bits and capped at INT_MAX, and a negative count adds nothing.
    total = static_cast<int>(std::min<int64_t>(INT_MAX, static_cast<int64_t>(total) + std::max(more, 0)));
  };
  for (const LevelCellData& cell : data.cells) {
    // Layers and cells are counted apart: a tile with 3 puzzle layers adds 3 to n_puzzles and 1 to
    // n_puzzle_cells. Locks below follow the same pattern.
    if (cell.tile.type >= 0 && cell.tile.puzzle_count > 0) {
      add(statistics.puzzle_statistics.n_puzzles, cell.tile.puzzle_count);
      add(statistics.puzzle_statistics.n_puzzle_cells, 1);
    }
    const int locks = LevelLockLayers(cell.ball.lock, cell.ball.chip_type != -1);
    if (locks > 0) {
      add(statistics.lock_statistics.n_locks, locks);
      add(statistics.lock_statistics.n_locked_chips, 1);
    }
    add(statistics.lock_statistics.n_freezes, cell.ball.freeze);
  }
  return statistics;
}

zant::core::vec2 FieldDriver::CellCenter(int cell) const {
  float x = kOutside;
  float y = kOutside;
  const CLevelDepot* level = GetLevelDepot();
  // A negative cell is turned away before the cast, which would make it a huge unsigned index.
  if (!level || cell < 0 || !level->GetCellCenterXY(static_cast<unsigned>(cell), x, y)) return {kOutside, kOutside};
  return {x, y};
}

void FieldDriver::RequestHint() {
  ++_hint_requests;
  _field->RequestMoveHint();
}

std::vector<std::pair<int, int>> FieldDriver::ShownHints() const {
  std::vector<std::pair<int, int>> shown;
  for (const HostUserEvent& event : _host.events)
    if (event.kind == IFieldUserEvents::KIND_HINT_SHOWN) shown.emplace_back(event.hint_from, event.hint_to);
  return shown;
}

void FieldDriver::ClickCell(int cell) {
  // Press and release need a frame each; set within one frame they would leave no edge for the
  // field to see.
  Press(cell);
  Release();
}

void FieldDriver::Press(int cell) {
  const zant::core::vec2 at = CellCenter(cell);
  PressAt(at.x, at.y);
}

void FieldDriver::PressAt(float x, float y) {
  if (!_mouse) return;
  // The cast drops the fraction, so a centre at 100.5 is pressed at 100.
  _mouse->MoveTo(static_cast<int>(x), static_cast<int>(y));
  _mouse->Hold(0, true);
  InputFrame();
}

void FieldDriver::Release() {
  if (!_mouse) return;
  _mouse->Hold(0, false);
  InputFrame();
}

void FieldDriver::ReleaseAt(float x, float y) {
  if (!_mouse) return;
  // The move and the release fall in the same frame, unlike Drag, where a frame with the button
  // still down comes first.
  _mouse->MoveTo(static_cast<int>(x), static_cast<int>(y));
  Release();
}

void FieldDriver::Drag(int a, int b) {
  if (!_mouse) return;
  Press(a);
  const zant::core::vec2 to = CellCenter(b);
  _mouse->MoveTo(static_cast<int>(to.x), static_cast<int>(to.y));
  InputFrame();
  Release();
}

void FieldDriver::RightClick(int cell) {
  if (!_mouse) return;
  const zant::core::vec2 at = CellCenter(cell);
  _mouse->MoveTo(static_cast<int>(at.x), static_cast<int>(at.y));
  _mouse->Hold(1, true);
  InputFrame();
  _mouse->Hold(1, false);
  InputFrame();
}

void FieldDriver::Hover(int cell) {
  if (!_mouse) return;
  const zant::core::vec2 at = CellCenter(cell);
  _mouse->MoveTo(static_cast<int>(at.x), static_cast<int>(at.y));
  InputFrame();
}

void FieldDriver::HoverOutside() {
  if (!_mouse) return;
  _mouse->MoveTo(static_cast<int>(kOutside), static_cast<int>(kOutside));
  InputFrame();
}

void FieldDriver::Step(float dt) {
  ++_frames;
  // The clock moves before input and update, so both read this frame's time. An input frame with
  // the default step of 0 still counts in _frames but leaves the clock alone.
  if (_own_loop_clock) g_driver_loop_seconds += dt;
  if (_mouse) _mouse->Poll();
  Input(dt);
  Advance(dt);
  Draw();
}

void FieldDriver::Input(float dt) { _stage->ProcessInput(dt); }

void FieldDriver::Advance(float dt) {
  _host.Frame(dt);
  _stage->Update(dt);
  RecordSequence();
}

void FieldDriver::RecordSequence() {
  SequenceStep now;
  now.frame = _frames;
  now.phase = _field->GetAppearPhase();
  now.opening = _field->IsOpening();
  now.closing = _field->IsClosing();
  now.chips_hidden = _field->AreChipsHidden();
  // The frame number is left out of the comparison, so a step is added only when the state
  // differs, and it carries the frame where that was first seen.
  if (!sequence.empty()) {
    const SequenceStep& last = sequence.back();
    if (last.phase == now.phase && last.opening == now.opening && last.closing == now.closing &&
        last.chips_hidden == now.chips_hidden)
      return;
  }
  sequence.push_back(now);
}

void FieldDriver::Draw() {
  if (render) _stage->Render();
}

bool FieldDriver::StepUntilIdle(float dt, int max_frames) {
  // A frame is stepped before the first check, so a field that is idle already still gets one. The
  // check after the loop matters when max_frames is 0.
  for (int i = 0; i < max_frames; ++i) {
    Step(dt);
    if (_field->IsIdle()) return true;
  }
  return _field->IsIdle();
}

bool FieldDriver::SelectBonus(int index) {
  return _field->SelectBonus(index, FieldTestHost::BonusButtonPosition(index));
}

void FieldDriver::UseLastChance() {
  _field->UnselectBonus(false);
  _field->UseLastChanceBonus();
}

std::vector<std::string> FieldDriver::LoggedErrors() const { return _log ? _log->Lines() : std::vector<std::string>(); }

std::vector<int> FieldDriver::AffectedCells() const { return _field->GetBonusCells(); }

bool FieldDriver::StepUntilBonusDone(float dt, int max_frames) {
  // Here the check comes first, so nothing is stepped when no bonus is running.
  for (int i = 0; i < max_frames && _field->GetBonusSelection().HasActive(); ++i) Step(dt);
  return !_field->GetBonusSelection().HasActive();
}

std::string FieldDriver::BoardString() const {
  const CChipsField& chips = _field->GetChips();
  const CTilesField& tiles = _field->GetTiles();
  const int width = chips.GetWidth();
  std::string line;
  for (int i = 0; i < chips.GetCellCount(); ++i) {
    std::string token = "..";
    if (tiles.HasTile(i)) {
      // The live tile and ball are written into a level record, so the token comes from the same
      // form a board is parsed into. With a width of 8, cell 19 is x 3, y 2. A cell without a tile
      // stays ".." whatever else it holds.
      LevelCellData cell;
      cell.x = i % width;
      cell.y = i / width;
      tiles.WriteTile(i, cell.tile);
      chips.WriteBall(i, cell.ball);
      token = zant::gamedata::BoardToken(cell);
    }
    if (!line.empty()) line += ' ';
    line += token;
  }
  return line;
}
