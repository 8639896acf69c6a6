/*
 * Reads the class-wide field settings, builds the field and drops its level, and carries out what
 * the scene and the bonuses ask for: ending and resuming play, multipliers, hints, bounds, drawing
 * and cell queries. Most cell queries go straight to the chips and tiles layers, while time,
 * targets and flights go to the scene, whose pointer is checked before use. Control rests on a few
 * shared flags: _has_level, _finished and _level_result decide whether EnablePlay may switch
 * _input_enabled and _hints_enabled on. LoadSettings has to run before a field is built, because
 * the constructor takes its mark sprites and the 3D back's files from s_settings.
 */
#include "scenes/game/gamefield/game_field.h"

#include <string>

#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/CScroll3d.h"
#include "objects/CSprite.h"
#include "scenes/game/bonus_stat_data.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/bounce_effect.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/field_back_3d.h"
#include "scenes/game/gamefield/field_scene_services.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/flying_chip.h"
#include "scenes/game/gamefield/flying_chips_widget.h"
#include "systems/IObservers.h"
#include "systems/engine.h"
#include "user/IPlayerRecord.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

FieldSettings CGameField::s_settings;

namespace {

// The flying-number elements in FlyingNumber order; the magnifier's keeps its spelling.
const char* const kFlyingNumberElements[FLYING_NUMBER_COUNT] = {
    "ScoreFlyingCompoundEmitter",          "MatchFlyingCompoundEmitter",      "ComboFlyingCompoundEmitter",
    "MagnifireScoreFlyingCompoundEmitter", "ChainComboFlyingCompoundEmitter", "PrizeMoneyFlyingCompoundEmitter",
    "PrizeStuffFlyingCompoundEmitter",     "PrizeFoodFlyingCompoundEmitter"};

// Must follow the order of the fill tile indices, since LoadSettings uses one index both for the
// element name here and for the slot in s.fill_tiles.
const char* const kFillTileElements[FILL_TILE_COUNT] = {"LeftTile", "LeftTopTile", "TopTile", "RightTopTile",
                                                        "RightTile"};

// Reads a time given in seconds and returns it in milliseconds. The text passed along names the
// source of the value, for instance the settings file followed by Common/NoMoves@delay, so
// SecondsToMs knows which attribute it is converting.
int FieldMs(const zant::CXmlNode& node, const char* name, float def, const char* element) {
  const std::string where = std::string(kGameSettingsFile) + " " + element + "@" + name;
  return SecondsToMs(node.GetAttributeFloat(name, def), where.c_str());
}

}  // namespace

void CGameField::ReadAppearBlock(const zant::CXmlNode& node, FieldAppearDesc& out) {
  out.sound = node.GetAttribute("sound");
  // An empty ani_file in the Appear block keeps the constructor from creating the 3D back, so this
  // attribute also chooses between the flat and the scroll form.
  out.ani_file = node.GetAttribute("ani_file");
  out.plane_file = node.GetAttribute("plane_file");
  out.bounding_box_file = node.GetAttribute("bounding_box_file");
  out.back_texture = node.GetAttribute("back_texture");
  out.chips_delay = node.GetAttributeFloat("chips_delay", 0.0f);
  out.chips_time_correction = node.GetAttributeFloat("chips_time_correction", 0.0f);
  out.alpha_time = node.GetAttributeFloat("alpha_time", 0.0f);
  out.skip_ani_frames = node.GetAttributeInt("skip_ani_frames", 0);
}

void CGameField::ReadFlyingNumberBlock(const zant::CXmlNode& node, ScoreFlyingCompoundDesc& out) {
  out.height = node.GetAttributeFloat("height", 0.0f);
  out.base_alias = node.GetAttribute("base_alias");
  out.base_offset = node.GetAttributeVec2("base_offset", zant::core::vec2());
  out.base_width = node.GetAttributeFloat("base_width", 0.0f);
  const zant::CXmlNode digits = node.GetChild("Digits");
  out.digit_offset = digits.GetAttributeVec2("digit_offset", zant::core::vec2());
  out.digit_width = digits.GetAttributeFloat("digit_width", 0.0f);
  out.digit_scale = digits.GetAttributeFloat("digit_scale", 0.0f);
  // The descriptions live in static settings that can be read again; without the clear a second
  // read would append its digits after the old ones. The aliases keep document order and their
  // number is not checked, so the list is as long as the count of Digit elements.
  out.digit_aliases.clear();
  out.digit_aliases.reserve(10);
  const zant::CXmlNodeList list = digits.GetNodes("Digit");
  for (unsigned i = 0; i < list.GetCount(); ++i) out.digit_aliases.push_back(list.GetNode(i).GetAttribute("alias"));
}

void CGameField::LoadSettings(const zant::CXmlNode& common) {
  FieldSettings& s = s_settings;
  const zant::CXmlNode appear = common.GetChild("FieldAppear");
  ReadAppearBlock(appear.GetChild("Appear"), s.appear);
  ReadAppearBlock(appear.GetChild("Disappear"), s.disappear);
  const zant::CXmlNode fill = appear.GetChild("FillTiles");
  for (int i = 0; i < FILL_TILE_COUNT; ++i) {
    const zant::CXmlNode tile = fill.GetChild(kFillTileElements[i]);
    s.fill_tiles[i].type = tile.GetAttributeInt("type", 0);
    s.fill_tiles[i].angle = tile.GetAttributeFloat("angle", 0.0f);
  }

  const zant::CXmlNode hide = common.GetChild("Common/ChipsHideMode");
  s.hide_mode.hide_time_ms = FieldMs(hide, "hide_time", 0.0f, "Common/ChipsHideMode");
  s.hide_mode.show_time_ms = FieldMs(hide, "show_time", 0.0f, "Common/ChipsHideMode");

  const zant::CXmlNode start = common.GetChild("LevelStart");
  s.level_start.emitter = start.GetAttribute("emitter");
  s.level_start.offset = start.GetAttributeVec2("offset", zant::core::vec2());
  s.level_start.sound = start.GetAttribute("sound");

  const zant::CXmlNode selections = common.GetChild("Selections");
  s.selections.selected_cell_sprite = selections.GetAttribute("selected_cell_sprite");
  s.selections.mouse_over_sprite = selections.GetAttribute("mouse_over_sprite");
  s.selections.bonus_over_sprite = selections.GetAttribute("bonus_over_sprite");

  // Counts through consecutive enum values, each of which picks both its element name and its
  // slot. A value inserted into the enum needs a name at the same place in kFlyingNumberElements,
  // or the following blocks are read into the wrong numbers.
  for (int i = FLYING_SCORE; i <= FLYING_MAGNIFIER_SCORE; ++i)
    ReadFlyingNumberBlock(common.GetChild(kFlyingNumberElements[i]), s.flying_numbers[i]);
  s.match_combo_distance = common.GetAttributeVec2("match_combo_distance", zant::core::vec2());
  ReadFlyingNumberBlock(common.GetChild(kFlyingNumberElements[FLYING_CHAIN_COMBO]),
                        s.flying_numbers[FLYING_CHAIN_COMBO]);
  // Without the attributes the chain combo needs 5 moves to show, with a start delay of 1 s (1000
  // ms) that shrinks by the regress attribute's default of 0.05 s (50 ms) per move.
  s.chain_combo.min_moves_to_show = common.GetAttributeInt("chain_combo_min_moves_to_show", 5);
  s.chain_combo.start_delay_between_moves_ms = FieldMs(common, "chain_combo_start_delay_between_moves", 1.0f, "Common");
  s.chain_combo.regress_delay_per_move_ms = FieldMs(common, "chain_combo_regress_delay_per_move", 0.05f, "Common");
  s.chain_combo.sound = common.GetAttribute("chain_combo_sound");
  for (int i = FLYING_PRIZE_MONEY; i <= FLYING_PRIZE_FOOD; ++i)
    ReadFlyingNumberBlock(common.GetChild(kFlyingNumberElements[i]), s.flying_numbers[i]);

  const zant::CXmlNode no_moves = common.GetChild("NoMoves");
  s.no_moves.delay_ms = FieldMs(no_moves, "delay", 0.002f, "Common/NoMoves");
  s.no_moves.kill_chips = no_moves.GetAttributeInt("kill_chips", 2);

  s.fall_sounds.clear();
  const zant::CXmlNodeList falls = common.GetChild("FallSounds").GetNodes("FallSound");
  for (unsigned i = 0; i < falls.GetCount(); ++i) s.fall_sounds.push_back(falls.GetNode(i).GetAttribute("alias"));

  // The readers of the field's parts follow here, in order, with the same element.
  CTilesField::LoadTilesFieldSettings(common);
  CChipsField::LoadSettings(common);
  CBounceEffect::LoadBounceSettings(common.GetChild("BounceEffect"));
  CAvailMoveHint::LoadAvailMoveHintSettings(common.GetChild("AvailMoveHint"));
}

// --- Construction ---

uint32_t CGameField::DurationMs(float seconds) {
  const int ms = SecondsToMs(seconds, "GameField");
  // The clamp comes before the cast because the result is unsigned: -1 ms would otherwise turn
  // into 4294967295 ms, a timer of more than 49 days.
  return ms > 0 ? static_cast<uint32_t>(ms) : 0u;
}

// The layers receive addresses inside _statistics, and the move hint receives the address of
// _tiles. Members are constructed in the order of their declaration and destroyed in reverse, so
// _statistics has to stay declared before both layers, and _tiles before _move_hint.
CGameField::CGameField(IFieldSceneServices* scene)
    : zant::AWidget(0, 1, Closed),
      _scene(scene),
      _tiles(&_statistics.puzzle_statistics),
      _chips(&_statistics.lock_statistics),
      _move_hint(&_tiles) {
  // From here on the bonuses ask about cells and act on the board through the IBonusDataSource
  // functions that this class implements.
  _bonus_selection.SetDataSource(this);
  const SelectionSprites& marks = s_settings.selections;
  _mouse_over_mark.Make(marks.mouse_over_sprite, std::string());
  _bonus_over_mark.Make(marks.bonus_over_sprite, std::string());
  _selection_mark.Make(marks.selected_cell_sprite, std::string());
  // The 3D back needs its three targets, the 3D device and the Appear block's meshes;
  // without any of them the field keeps the flat form for its life.
  if (!s_settings.appear.ani_file.empty() && zant::kernel::graphics3d.IsAlive()) _back = CFieldBack3d::Create();
  _back_3d = _back != nullptr;
  if (_back_3d)
    _back->Preload(s_settings.appear.ani_file, s_settings.appear.bounding_box_file, s_settings.appear.plane_file);
}

CGameField::~CGameField() {
  // The depot points back at this field's explosions.
  DestroyLevelDepot();
}

// Clears the level's input, timers, marks, explosions, hint and area. The statistics, the two
// layers' contents and _level_result are not touched, so a caller must not take them as reset.
void CGameField::DropLevel() {
  DestroyLevelDepot();
  _has_level = false;
  // While this is set, EnablePlay and RequestRecheck do nothing, which keeps an empty field from
  // taking input.
  _finished = true;
  _input_enabled = false;
  _hints_enabled = false;
  _button_held = false;
  _swap.Clear();
  _queued_swap.Clear();
  _no_moves_timer.Stop();
  _no_moves_start_due = false;
  _mouse_over_mark.Clear();
  _bonus_over_mark.Clear();
  _selection_mark.Clear();
  _explosions.Clear();
  _move_hint.Reset();
  _move_hint.ClearMoves();
  _area = OccupiedArea();
  _start_emitter.reset();
}

// --- Operations of the scene ---

void CGameField::FinishLevel(int code) {
  // One end per level: a later code (the time running out after the scene ended the
  // level) neither replaces the first nor tells the observers again.
  if (code == RESULT_NONE || _level_result != RESULT_NONE) return;
  // Play is shut down before the result is announced: when the observers run, input and hints are
  // off, the selected chip has its default state again and an armed bonus has been sent back.
  _tiles.StopLightWave(false);
  DisablePlay(false);
  UnselectBonus(false);
  // Stored before Notify, so an observer that calls FinishLevel again is turned away by the check
  // above, and one that calls ResumePlay does not have its cleared result overwritten afterwards.
  _level_result = code;
  if (zant::engine::observers.Get()) zant::engine::observers->Notify(kLevelEndEvent, zant::core::variant(code));
}

// The field is at rest only when nothing is pending anywhere: no fall wait, unprocessed change,
// settle check, explosion, swap, running bonus or flight, and stable chips. The wait is compared
// with exactly 0, so whatever counts it down has to end on 0 and not on a small remainder. A
// missing scene counts as having no flights.
bool CGameField::IsIdle() const {
  if (_fall_wait != 0.0f || _dirty || _settle_check || _explosions.HasAny() || _swap.IsValid()) return false;
  if (_bonus_selection.HasActive()) return false;
  const CFlyingChipsWidget* flights = _scene ? _scene->GetFlyingChips() : nullptr;
  if (flights && !flights->GetFlights().empty()) return false;
  return _chips.IsStable();
}

void CGameField::DisablePlay(bool keep_hints) {
  // The cell is read before the mark is cleared; the other way round, the chip to put back into
  // its default state would no longer be known. -1 means that no cell is selected.
  const int selected = _selection_mark.GetCell();
  if (selected != -1) _chips.SetChipState(selected, FieldObjectState::DEFAULT, false);
  _selection_mark.Clear();
  _input_enabled = false;
  _button_held = false;
  // The argument sets the flag instead of preserving it: true switches hints on even if they were
  // off before.
  _hints_enabled = keep_hints;
  if (!keep_hints) _move_hint.Reset();
}

void CGameField::EnablePlay() {
  if (_finished || _level_result != RESULT_NONE) return;
  _input_enabled = true;
  _hints_enabled = true;
}

bool CGameField::UnselectBonus(bool with_sound) {
  if (!_bonus_selection.IsArmed()) return false;
  return _bonus_selection.FlyBack(with_sound);
}

void CGameField::ResumePlay() {
  // Both blocks that EnablePlay checks are lifted before it is called. Without a level _finished
  // stays true, and EnablePlay then changes nothing.
  _level_result = RESULT_NONE;
  _finished = !_has_level;
  _tiles.StartLightWave();
  EnablePlay();
}

// Zeroes the heat's move count without telling the tiles. StopLevelHeat resets the tiles' heat
// level only while that count is not 0, so when both are wanted it has to run first. The resource
// multiplier is not a counter here and ends in EndTimedMultiplier.
void CGameField::ResetCounters() {
  _match_series.clear();
  _cascade = 0;
  _chain_moves = 0;
  _chain_timer.Stop();
  _super_moves = 0;
  _super_timer.Stop();
}

void CGameField::ResetLevelEffects() {
  _bonus_selection.FinishAll();
  // A paused timer counts as well, since its multiplier is still in force and would outlast the
  // reset.
  if (_multiplier_timer.IsRunning() || _multiplier_timer.IsPaused()) EndTimedMultiplier(true);
  StopLevelHeat();
  // Keeps IsIdle false until the flag is cleared again.
  _dirty = true;
}

// The field's own multiplier returns to 1 immediately in either case; at_once is only handed on to
// the scene.
void CGameField::EndTimedMultiplier(bool at_once) {
  _multiplier = 1;
  _multiplier_timer.Stop();
  if (_scene) _scene->EndResourceMultiplier(at_once);
}

void CGameField::StopLevelHeat() {
  // Counted moves mean that heat is still building, and it is dropped here on the tiles. The super
  // mode is looked at only when that count is 0, and is ended through the scene because the player
  // record, not this field, says whether it runs.
  if (_super_moves != 0) {
    _super_moves = 0;
    _super_timer.Stop();
    _tiles.SetSuperLevel(0, true);
  } else if (GetPlayerRecord() && GetPlayerRecord()->IsBlitzSuperMode() && _scene) {
    _scene->EndSuperMode(true);
  }
}

void CGameField::RequestRecheck() {
  if (!_finished) _settle_check = true;
}

void CGameField::TintTiles(float factor) {
  const uint32_t colour = CTilesField::TintColor(factor);
  // The two layers share their cell numbers: the chips layer says which cells are outside play,
  // and the tile of the same number takes the colour.
  for (int cell = 0; cell < _chips.GetCellCount(); ++cell) {
    if (_chips.GetCell(cell)->_cell_state == CChipsField::CELL_INACTIVE) _tiles.SetTileColor(cell, colour);
  }
}

void CGameField::RequestMoveHint() {
  _move_hint.SetMode(CAvailMoveHint::MODE_ASKED);
  _move_hint.ResetCountdown();
}

bool CGameField::CanRefreshMoveHint(int cell) const {
  if (!_input_enabled || !_hints_enabled || _finished) return false;
  if (_bonus_selection.HasActive() || _bonus_selection.IsArmed()) return false;
  if (_fall_wait != 0.0f || _swap.IsValid()) return false;
  if (_move_hint.IsShowing()) return false;
  // Staying on one cell is not enough for a new list unless the hint has no moves or the chips
  // report a change. With _hovered_cell at 12, asking for 13 passes at once, while 12 passes only
  // through one of the other two conditions.
  return cell != _hovered_cell || _move_hint.HasNoMoves() || _chips.IsHintDirty();
}

HintArrowData CGameField::GetPuzzleTilePosition(int count) const { return _tiles.FindPuzzleTile(count); }
HintArrowData CGameField::GetFreezePosition() const { return _chips.FindFirstFrozenCell(); }
HintArrowData CGameField::GetLockPosition(int count) const { return _chips.FindFirstLockedCell(count); }
HintArrowData CGameField::GetChipPosition(int type) const { return _chips.FindNearestChipOfType(type); }

// --- The widget ---

bool CGameField::OnMoving(float& x, float& y) {
  // The arguments are the new position, while GetX and GetY must still give the old one. Moving
  // from (100, 50) to (110, 45) yields (10, -5), and every part that keeps its own coordinates is
  // shifted by that difference; one left out would stay behind.
  const zant::core::vec2 delta(x - GetX(), y - GetY());
  _chips.MoveAll(delta);
  _tiles.Offset(delta.x, delta.y);
  if (GetLevelDepot()) GetLevelDepot()->OffsetField(delta);
  if (_start_emitter) _start_emitter->SetPosition(delta.x, delta.y, true);
  return true;
}

zant::core::rect CGameField::GetBounds() {
  const CGameCommonDepot* common = GetCommonDepot();
  const float w = common ? common->cell_w : 0.0f;
  const float h = common ? common->cell_h : 0.0f;
  // Cells are placed by their centres, so half a cell is taken off to reach the outer edge. With
  // 40 wide cells, columns 2 to 5 and the widget at x = 100, left is 80 + 100 - 20 = 160 and right
  // is 160 + 4 * 40 = 320. Without the common depot the cell size is 0 and the box shrinks to the
  // widget's position.
  const float left = w * static_cast<float>(_area.first_column) + GetX() - w / 2.0f;
  const float top = h * static_cast<float>(_area.first_row) + GetY() - h / 2.0f;
  return zant::core::rect(left, top, left + w * static_cast<float>(_area.last_column - _area.first_column + 1),
                          top + h * static_cast<float>(_area.last_row - _area.first_row + 1));
}

bool CGameField::ContainsPoint(float x, float y) {
  // An area of all zeros still measures one cell, because last - first + 1 is 1, so without this
  // check an empty field would catch the mouse there.
  if (!_has_level) return false;
  const zant::core::rect bounds = GetBounds();
  return x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom;
}

// Answers true even without a level; it is ContainsPoint that turns points down in that case.
bool CGameField::GetHitBox(zant::core::rect& box) {
  box = GetBounds();
  return true;
}

void CGameField::ResetIdleReport() {
  // Listeners get the zero report only if idle time had built up, so repeated calls send it once.
  // The value is cleared before the call, so a listener that reads it back sees 0.
  if (_idle_seconds > 0.0f) {
    _idle_seconds = 0.0f;
    if (IFieldUserEvents* events = GetFieldUserEvents()) events->OnIdle(0.0f);
  }
  _idle_timer.Stop();
}

void CGameField::OnOpeningDone() {
  if (!_has_level) return;
  const PuzzleStatistics& puzzles = _statistics.puzzle_statistics;
  // A level can open already complete, such as a resumed one whose last puzzle was broken. A level
  // with no puzzles compares 0 with 0 and ends here as well, before play is enabled.
  if (puzzles.n_puzzles_broke == puzzles.n_puzzles) {
    FinishLevel(RESULT_ALL_PUZZLES);
    ResetLevelEffects();
    return;
  }
  _bonus_selection.IdleAll();
  EnablePlay();
  _tiles.StartLightWave();
  _chain_timer.Pause();
  _super_timer.Pause();
}

// --- Drawing ---

void CGameField::RenderTiles() {
  // While the 3D back fades, the tiles fade in over the scroll (or out of it) under the
  // alpha test.
  zant::IGraphics* graphics = zant::kernel::graphics.IsAlive() ? zant::kernel::graphics.Get() : nullptr;
  const bool fading = _back_fading && graphics;
  if (fading) {
    // The scroll goes first so that the tiles blend over it.
    if (_back && _back->GetScroll()) _back->GetScroll()->Render();
    // The reference shrinks with the fade because the global alpha lowers the tiles' own alpha by
    // the same factor; a fixed reference would cut faint tiles away entirely. At a fade of 0.5 it
    // is half of kFrameAlphaReference, rounded down.
    graphics->SetAlphaFunc(CFieldBack3d::kAlphaGreaterEqual,
                           static_cast<int>(_back_fade * static_cast<float>(CFieldBack3d::kFrameAlphaReference)), 0);
    graphics->SetGlobalAlpha(_back_fade);
  }
  _tiles.Render(!_chips_hidden);
  if (fading) {
    // Both settings belong to the shared graphics object, so leaving them changed would fade and
    // clip whatever is drawn next.
    graphics->SetAlphaFunc(CFieldBack3d::kAlphaGreaterEqual, 1, 0);
    graphics->SetGlobalAlpha(1.0f);
  }
}

void CGameField::RenderMark(const CCellMark& mark, bool second) const { mark.Render(second); }

// The call order is the layering: tiles, the marks' first pass, chips, the hover mark's second
// pass above them, then the hint, the bonuses and the explosions. During opening and closing
// RenderSequence draws the whole field instead.
void CGameField::DoRender() {
  if (!_has_level) return;
  if (IsOpening() || IsClosing()) {
    RenderSequence();
    return;
  }
  RenderTiles();
  // Exactly one hover mark is drawn, the bonus one while a bonus is armed, and the same choice
  // serves both passes.
  const CCellMark& over = _bonus_selection.IsArmed() ? _bonus_over_mark : _mouse_over_mark;
  if (_input_enabled) {
    RenderMark(over, false);
    RenderMark(_selection_mark, false);
  }
  zant::IGraphics* graphics = zant::kernel::graphics.IsAlive() ? zant::kernel::graphics.Get() : nullptr;
  const bool hidden = _chips_hidden && graphics;
  // Set after the tiles, which therefore keep their full strength, and left in force until the
  // last line, so it also covers the hint, the bonuses and the explosions.
  if (hidden) graphics->SetGlobalAlpha(HiddenChipsAlpha());
  _chips.Render();
  if (_input_enabled) RenderMark(over, true);
  if (_hints_enabled) _move_hint.Render();
  RenderBonusSelection(0);
  _explosions.Render();
  if (hidden) graphics->SetGlobalAlpha(1.0f);
}

// --- Explosions ---

void CGameField::AddExplosion(float x, float y, const std::string& alias, float scale) {
  _explosions.Add(x, y, alias, scale);
}

void CGameField::AddExplosionAtCell(int cell, const std::string& alias, float scale) {
  const CLevelDepot* level = GetLevelDepot();
  float x = 0.0f, y = 0.0f;
  // The sign is tested before the cast, since -1 as unsigned would become a huge cell number. An
  // empty alias, a missing depot or a cell without a centre adds nothing.
  if (alias.empty() || !level || cell < 0 || !level->GetCellCenterXY(static_cast<unsigned>(cell), x, y)) return;
  _explosions.Add(x, y, alias, scale);
}

// --- What the bonuses ask of the field ---

zant::core::vec2 CGameField::GetTargetPosition(int index) const {
  return _scene ? _scene->GetTargetPosition(index) : zant::core::vec2();
}

zant::core::vec2 CGameField::GetTimeTargetPosition() const {
  return _scene ? _scene->GetTimeTargetPosition() : zant::core::vec2();
}

bool CGameField::IsCellValid(int cell) const {
  const CChipsField::Cell* slot = _chips.GetCell(cell);
  return slot && slot->_cell_state != CChipsField::CELL_INACTIVE;
}

int CGameField::GetTilePuzzleCount(int cell) const { return _tiles.GetPuzzleCount(cell) > 0 ? 1 : 0; }
bool CGameField::HasChip(int cell) const { return _chips.HasChip(cell); }
bool CGameField::IsCellPlaced(int cell) const { return _chips.IsCellPlaced(cell); }
bool CGameField::IsChipReady(int cell) const { return _chips.IsChipReady(cell); }
bool CGameField::IsMultiBall(int cell) const { return _chips.IsMultiBall(cell); }
bool CGameField::IsPrizeBall(int cell) const { return _chips.IsPrizeBall(cell); }

bool CGameField::IsChipLocked(int cell) const {
  const CChipsField::Cell* slot = _chips.GetCell(cell);
  // A chip of type -1 does not count as locked, whatever its lock says.
  return slot && slot->_chip && slot->_chip->GetType() != -1 && slot->_chip->IsLocked();
}

bool CGameField::IsCellFrozen(int cell) const {
  const CChipsField::Cell* slot = _chips.GetCell(cell);
  return slot && slot->_freeze_count > 0;
}

bool CGameField::IsChipAvailable(int cell) const {
  const CChipsField::Cell* slot = _chips.GetCell(cell);
  // HasChip has to be asked first, because the next line reads slot->_chip without a null check of
  // its own. A closed cell is unavailable even with a chip in it.
  if (!slot || !_chips.HasChip(cell) || !slot->_open) return false;
  return slot->_cell_state == CChipsField::CELL_OCCUPIED || slot->_chip->IsMoving();
}

int CGameField::GetChipType(int cell) const { return _chips.GetChipType(cell); }

void CGameField::FreezeTime(float seconds) {
  if (_scene) _scene->FreezeTime(seconds);
}

bool CGameField::SwapCells(int a, int b) { return _chips.SwapCells(a, b); }

void CGameField::SetMultiplierForMoves(int multiplier, int moves) {
  _multiplier = multiplier;
  _multiplier_moves = moves;
  // This multiplier is limited by moves and has no duration, so the scene is given 9999 s, more
  // than two and a half hours, in place of one.
  if (_scene) _scene->ShowResourceMultiplier(multiplier, 9999.0f);
}

void CGameField::SetMultiplierForTime(int multiplier, float seconds) {
  _multiplier = multiplier;
  // The field's timer and the scene get the same duration, so the display and the effect run out
  // together. Restart replaces the time left from an earlier multiplier; the two are not added up.
  _multiplier_timer.Restart(DurationMs(seconds));
  if (_scene) _scene->ShowResourceMultiplier(multiplier, seconds);
}

void CGameField::OnBonusUsed(int index) {
  IPlayerRecord* record = GetPlayerRecord();
  if (record) record->ResetBonus(index);
  if (_scene) _scene->SetUsedBonus(index);
  _match_series.clear();
  _moved_this_frame = true;
  // The last-chance bonus is the time bonus of the blitz itself.
  constexpr int kLastChanceBonus = 8;
  const CGameBlitzDepot* blitz = GetBlitzDepot();
  if (CurrentGameMode() == GAME_MODE_BLITZ && index != kLastChanceBonus && blitz && _scene) {
    // The rate scales the depot's time for the current difficulty: 3 s at a rate of 1.5 adds 4.5
    // s. Without a player record the rate is 1.
    const float rate = record ? record->GetBlitzTimeRate() : 1.0f;
    _scene->AddLevelTime(blitz->GetUseBonusTime(static_cast<unsigned>(CurrentBlitzDifficulty())) * rate);
    // A step of 0 brings the level time up to date without letting any of it pass.
    _scene->UpdateLevelTime(0.0f);
  }
}

void CGameField::AddFlyingChip(std::shared_ptr<CFlyingChip> flight) {
  if (_scene) _scene->AddFlyingChip(std::move(flight));
}

// --- The bonus selection ---

bool CGameField::SelectBonus(int index, const zant::core::vec2& from) {
  if (_bonus_selection.HasActive()) return false;
  _bonus_cells.clear();
  // Select either arms the bonus or applies it at once, and IsArmed tells the two apart
  // afterwards, so it has to be asked after this call.
  const bool selected = _bonus_selection.Select(index, from);
  // A bonus applied at once is spent now; an armed one is counted when a click applies it.
  if (selected && !_bonus_selection.IsArmed()) {
    BonusStatData use;
    // The statistics number bonuses from kFirstBonusValue while the index starts at 0, so index 3
    // is recorded as kFirstBonusValue + 3.
    use.bonus_type = index + kFirstBonusValue;
    use.time = _statistics.time;
    _statistics.AddBonusUse(use);
  }
  // From here on the steps run even if Select refused: the hint and the selected chip are reset
  // either way.
  _move_hint.Reset();
  const int marked = _selection_mark.GetCell();
  if (marked != -1) _chips.SetChipState(marked, FieldObjectState::DEFAULT, false);
  _selection_mark.Clear();
  return selected;
}

void CGameField::UseLastChanceBonus() {
  _move_hint.Reset();
  _move_hint.ClearMoves();
  // The same 8 as in OnBonusUsed, which gives no blitz time for this index; the two constants have
  // to change together. Unlike SelectBonus, this path neither checks for a running bonus nor
  // records a use in the statistics.
  constexpr int kLastChanceBonus = 8;
  _bonus_selection.Select(kLastChanceBonus, zant::core::vec2());
}

void CGameField::RenderBonusSelection(int layer) {
  if (IsOpened()) _bonus_selection.Render(layer);
}

// --- Free helpers ---

void ForceOpen(zant::AWidget& widget) {
  // Completing the closing first lets Open start from a closed widget instead of meeting a
  // transition halfway.
  if (widget.IsClosing()) widget.CompleteClosing();
  widget.Open();
}

void ForceClose(zant::AWidget& widget) {
  // The mirror case: a half-run opening is completed, so Close starts from an open widget.
  if (widget.IsOpening()) widget.CompleteOpening();
  widget.Close();
}
