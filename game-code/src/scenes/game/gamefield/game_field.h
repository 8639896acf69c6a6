// The match-three field: the widget that plays one level frame by frame. It owns the
// level's statistics, the tiles and chips layers, the explosions, the cell marks and the
// bonus selection; it turns clicks into swaps, breaks lines and scores them, refills,
// handles a field without moves, the chain combo, the blitz heat and the level's end.
// Its rules are split by concern: frame, level, save and render (game_field*.cpp); input
// and swapping (game_field_input.cpp); matches and scoring (game_field_matches.cpp).
// The class-wide settings are shared by every field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/timer.h"
#include "core/vec2.h"
#include "gui/AWidget.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/explosion_container.h"
#include "scenes/game/depots/hint_arrow_data.h"
#include "scenes/game/gamefield/avail_move_hint.h"
#include "scenes/game/gamefield/bonus_selection.h"
#include "scenes/game/gamefield/cell_mark.h"
#include "scenes/game/gamefield/cell_swap.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/explosion_list.h"
#include "scenes/game/gamefield/field_settings.h"
#include "scenes/game/gamefield/prize_chip.h"
#include "scenes/game/gamefield/tiles_field.h"
#include "scenes/game/level_play_statistics.h"

namespace zant {
class AEmitter;
class AGfxObject;
class CXmlNode;
}  // namespace zant

class CFieldBack3d;
class CFlyingChip;
class IFieldSceneServices;
struct CellMatchRecord;
struct ChipDesc;
struct MatchGroup;
struct MoveStatData;
struct ParallelLine;

// The two cells of a move, or (-1, -1).
using CellPair = std::pair<int, int>;

// The rows and columns the level's tiles take up: the first and last rows with a tile;
// the columns from those rows' tiles and the playing cells of the rows between.
struct OccupiedArea {
  int first_column = 0;
  int last_column = 0;
  int first_row = 0;
  int last_row = 0;
};

class CGameField : public zant::AWidget, public IExplosionContainer, public IBonusDataSource {
public:
  // Observers event sent with the level result when a level ends.
  static constexpr int kLevelEndEvent = 200;
  // Level results.
  enum LevelResult : int { RESULT_NONE = 0, RESULT_TIME_OUT = 1, RESULT_BY_SCENE = 2, RESULT_ALL_PUZZLES = 3 };

  // --- Class-wide settings ---
  // The Common element of game_settings.xml; missing parts give the defaults.
  static void LoadSettings(const zant::CXmlNode& common);
  static void ReadAppearBlock(const zant::CXmlNode& node, FieldAppearDesc& out);
  // Also the time panel's reader of its own number.
  static void ReadFlyingNumberBlock(const zant::CXmlNode& node, ScoreFlyingCompoundDesc& out);

  static const FieldSettings& Settings() { return s_settings; }
  // Tests only: back to the defaults, so each test reads its own Common.
  static void ResetSettingsForTest() { s_settings = FieldSettings(); }
  // The wait before a board without a move breaks chips of its own, instead of the
  // content's (a demo that a script drives keeps its board that way).
  static void SetNoMovesDelay(int ms) { s_settings.no_moves.delay_ms = ms; }

  // --- Construction, level, frame ---
  // scene: not owned; outlives the field.
  explicit CGameField(IFieldSceneServices* scene);
  // Drops the level depot first.
  ~CGameField() override;

  // level: the Level element. saved: the statistics of a resumed level (null starts it
  // afresh with the signature). A resumed document that fails the level check is refused
  // with a log line, leaving no level; the answer is whether a level is loaded.
  bool LoadLevel(const zant::CXmlNode& level, const LevelPlayStatistics* saved, int level_signature);
  // The level as level text and a copy of the statistics; false, an empty text and fresh
  // statistics without a level.
  bool SaveLevelState(std::string& text, LevelPlayStatistics& statistics) const;
  bool HasLevel() const { return _has_level; }
  // Of the level loaded now; all 0 without one.
  OccupiedArea MeasureOccupiedArea() const;
  const OccupiedArea& GetOccupiedArea() const { return _area; }

  bool DoUpdate(float dt) override;
  void DoRender() override;
  zant::core::rect GetBounds() override;
  // The whole of every border cell takes the mouse, not only the span between the
  // outer cells' centres.
  bool ContainsPoint(float x, float y) override;
  bool GetHitBox(zant::core::rect& box) override;
  bool OnMoving(float& x, float& y) override;
  bool BeginOpening() override;
  bool BeginClosing() override;
  void OnLeftDown() override;
  void OnLeftUp() override;
  void OnRightDown() override;

  // --- Operations of the scene ---
  // Ends play with a level result; the field then waits for rest before it finishes.
  void FinishLevel(int code);
  bool IsIdle() const;
  void DisablePlay(bool keep_hints);
  void EnablePlay();
  // Nothing, and false, while no bonus is armed.
  bool UnselectBonus(bool with_sound);
  // Play goes on after a level end was answered.
  void ResumePlay();
  void ResetCounters();
  void ResetLevelEffects();
  void SetTimeAlert(bool alert) { (void)alert; }
  // Held while a window of the scene is up: a settled field is not searched for lines.
  void SetSettleHold(bool hold) { _settle_hold = hold; }
  bool IsSettleHeld() const { return _settle_hold; }
  // Lines held back meanwhile break at the next update.
  void RequestRecheck();
  void ClearExplosions() { _explosions.Clear(); }
  // The tiles of the cells outside the playing area take the time-alert colour (0..1).
  void TintTiles(float factor);
  void RenderTiles();
  // The move hint shows within 0.01 s (the scene's hint button).
  void RequestMoveHint();
  // Whether the hovered cell gives the hint a new candidate list.
  bool CanRefreshMoveHint(int cell) const;
  CAvailMoveHint& GetMoveHint() { return _move_hint; }
  const CAvailMoveHint& GetMoveHint() const { return _move_hint; }

  // Hint-arrow queries; an empty record when nothing is found.
  HintArrowData GetPuzzleTilePosition(int count) const;
  HintArrowData GetFreezePosition() const;
  HintArrowData GetLockPosition(int count) const;
  HintArrowData GetChipPosition(int type) const;

  // --- Explosions ---
  void AddExplosion(float x, float y, const std::string& alias, float scale) override;
  void AddExplosionAtCell(int cell, const std::string& alias, float scale) override;

  // --- What the bonuses ask of the field ---
  zant::core::vec2 GetTargetPosition(int index) const override;
  zant::core::vec2 GetTimeTargetPosition() const override;
  bool IsCellValid(int cell) const override;
  // 1, not the layer count, while any puzzle layer is left: the bonuses only ask whether.
  int GetTilePuzzleCount(int cell) const override;
  bool HasChip(int cell) const override;
  bool IsCellPlaced(int cell) const override;
  bool IsChipReady(int cell) const override;
  bool IsMultiBall(int cell) const override;
  bool IsPrizeBall(int cell) const override;
  bool IsChipLocked(int cell) const override;
  bool IsCellFrozen(int cell) const override;
  bool IsChipAvailable(int cell) const override;
  int GetChipType(int cell) const override;
  // The field's own breaking, outside a move and without a line's record.
  bool DestroyCells(int cell, int hits, bool score) override;
  void FreezeTime(float seconds) override;
  bool SwapCells(int a, int b) override;
  void SetMultiplierForMoves(int multiplier, int moves) override;
  void SetMultiplierForTime(int multiplier, float seconds) override;
  void OnBonusUsed(int index) override;
  void AddFlyingChip(std::shared_ptr<CFlyingChip> flight) override;

  // --- The bonus selection ---
  // Arms the bonus of that index, taken from the screen point (its button), or applies it
  // at once when it needs no cell. Nothing, and false, while a bonus runs.
  bool SelectBonus(int index, const zant::core::vec2& from);
  // The blast the level time calls for when it runs out; it needs no cell.
  void UseLastChanceBonus();
  // The running bonuses of one layer, while the field is open.
  void RenderBonusSelection(int layer);
  // The armed bonus's index; -1 while none is armed.
  int GetSelectedBonus() const { return _bonus_selection.GetArmedIndex(); }
  bool CanApplySelectedBonusAt(int cell) const { return _bonus_selection.CanApplyAt(cell); }
  // The cells the armed bonus marks at the hovered cell (that cell last), or the running
  // bonuses hold.
  const std::vector<int>& GetBonusCells() const { return _bonus_cells; }

  // --- State read by the scene, the hosts and the tests ---
  int GetResult() const { return _result; }
  int GetLevelResult() const { return _level_result; }
  bool IsFinished() const { return _finished; }
  bool IsInputEnabled() const { return _input_enabled; }
  bool AreHintsEnabled() const { return _hints_enabled; }
  LevelPlayStatistics& GetStatistics() { return _statistics; }
  const LevelPlayStatistics& GetStatistics() const { return _statistics; }
  CTilesField& GetTiles() { return _tiles; }
  const CTilesField& GetTiles() const { return _tiles; }
  CChipsField& GetChips() { return _chips; }
  const CChipsField& GetChips() const { return _chips; }
  const CExplosionList& GetExplosions() const { return _explosions; }
  const CBonusSelection& GetBonusSelection() const { return _bonus_selection; }
  const CCellMark& GetSelectionMark() const { return _selection_mark; }
  const CCellMark& GetMouseOverMark() const { return _mouse_over_mark; }
  const CCellMark& GetBonusOverMark() const { return _bonus_over_mark; }
  int GetSelectedCell() const { return _selection_mark.GetCell(); }
  const CellSwap& GetSwap() const { return _swap; }
  const CellSwap& GetQueuedSwap() const { return _queued_swap; }
  const MatchSeries& GetMatchSeries() const { return _match_series; }
  const zant::core::vec2& GetAreaCenter() const { return _area_center; }
  unsigned GetCascade() const { return _cascade; }
  unsigned GetChainMoves() const { return _chain_moves; }
  const zant::core::timer& GetChainTimer() const { return _chain_timer; }
  unsigned GetSuperMoves() const { return _super_moves; }
  const zant::core::timer& GetSuperTimer() const { return _super_timer; }
  const zant::core::game_timer& GetNoMovesTimer() const { return _no_moves_timer; }
  int GetMultiplier() const { return _multiplier; }
  float GetFallWait() const { return _fall_wait; }
  float GetTimeCarry() const { return _time_carry; }
  bool MovedThisFrame() const { return _moved_this_frame; }
  float GetIdleSeconds() const { return _idle_seconds; }

  // --- Appear, disappear and hidden chips (game_field_appear.cpp) ---
  enum AppearPhase : int {
    APPEAR_NONE = 0,
    APPEAR_WAIT = 1,      // the scroll's still picture fades in or out
    APPEAR_EFFECTS = 2,   // the pictures grow or shrink, the scroll rolls
    APPEAR_START = 3,     // the level-start emitter (opening)
    APPEAR_BACK_OUT = 4,  // the 3D back fades out (closing)
  };
  // Hidden chips take no input; play comes back once the show time has passed.
  void HideChips();
  void ShowChips();
  bool AreChipsHidden() const { return _chips_hidden; }
  bool AreChipsHiding() const { return _chips_hiding; }
  // The global alpha the chips are drawn with while hidden (0..1).
  float HiddenChipsAlpha() const;
  // Draws the scroll textures again after the device lost its render targets.
  bool OnDeviceRestored() override;
  int GetAppearPhase() const { return _appear_phase; }
  float GetRowDelay() const { return _row_delay; }
  const std::vector<std::shared_ptr<zant::AGfxObject>>& GetAppearPictures() const { return _appear_effects; }
  const std::shared_ptr<zant::AEmitter>& GetStartEmitter() const { return _start_emitter; }
  // Whether the 3D back is in use; false for the field's life once a target failed.
  bool IsBack3d() const { return _back_3d; }
  const CFieldBack3d* GetBack3d() const { return _back.get(); }
  bool IsBackFading() const { return _back_fading; }
  float GetBackFade() const { return _back_fade; }

private:
  // --- Frame, level and lifecycle (game_field.cpp, game_field_update.cpp) ---
  // The end of the appear: play starts, or a complete level finishes.
  void OnOpeningDone();
  void ResetIdleReport();
  // The blitz heat from the counted moves; starts the super mode when it is full.
  void RecomputeSuperLevel();
  void EndTimedMultiplier(bool at_once);
  // Stops the chain and the heat; ends the super mode when it runs.
  void StopLevelHeat();
  void UpdateIdle(bool idle);
  // The chain combo, or in blitz the heat, of a move just made.
  void CountMove(CellPair move);
  void Refill();
  // Breaks what the move or the settled field lined up; the level may end here.
  void Resolve(CellPair move);
  // Drops the level depot and every trace of a level.
  void DropLevel();
  void RenderMark(const CCellMark& mark, bool second) const;
  // Seconds as a timer's whole milliseconds; below 0 counts as 0.
  static uint32_t DurationMs(float seconds);

  // --- Appear, disappear and hidden chips (game_field_appear.cpp) ---
  void StartFlatSequence(const FieldAppearDesc& block, bool opening);
  void StartScrollSequence(const FieldAppearDesc& block, bool opening);
  // Marks, hint and light wave off; the occupied area measured again.
  void PrepareSequence();
  // The grow or shrink effects on the cells' pictures; tiles too in the flat form.
  void AttachAppearEffects(float t, float extra_delay, bool opening, bool with_tiles);
  // Answers whether the transition still runs.
  bool StepSequence(float dt);
  bool StepOpening(float dt);
  bool StepClosing(float dt);
  void UpdateAppearPictures(float dt);
  bool AppearPicturesPlaying() const;
  void StepBackFade(float dt);
  // Hidden chips' step 1 of the frame: true while they keep the frame to themselves.
  bool StepHiddenChips();
  void RenderSequence();
  void CreateStartEmitter();
  const FieldAppearDesc& SequenceBlock() const;
  // The 3D back: the board and frame textures of the scroll, drawn with the occupied
  // area's top-left corner at the screen origin; the scroll's still picture.
  void RenderScrollTextures(const FieldAppearDesc& block);
  void RenderFrameTexture(const FieldAppearDesc& block);
  void DrawBackgroundTarget();

  // --- Input and swapping (game_field_input.cpp) ---
  void UpdateHover();
  void BeginSwap(int cell);
  CellPair CompleteSwap(CellSwap& swap);
  bool AreNeighbours(int a, int b) const;
  bool CanSelectCell(int cell) const;
  bool BreakIfPrizeBall(int cell);
  void ShowBonusTarget(int cell);
  // The cell under the mouse; -1 outside the field.
  int CellUnderMouse() const;

  // --- Matches and scoring (game_field_matches.cpp) ---
  bool ProcessMatches(CellPair move);
  bool ResolveMatches(CellPair move, MoveStatData& record);
  bool BreakCell(int cell, int hits, bool score, const CellMatchRecord* record, bool from_move);
  void AddChipGain(const ChipDesc& desc, bool flies, int count, int& shown, int& flying);
  void ShowNumber(const ScoreFlyingCompoundDesc& settings, float x, float y, int value);
  void ShowMatchNumbers(CellPair move, const std::vector<CellMatchRecord>& records,
                        const std::vector<MatchGroup>& groups, const std::vector<ParallelLine>& lines);
  void FlyBonusChip(int cell, int amount, float delay);
  bool KillRandomChips(MoveStatData& record, int count);
  bool BreakAllPrizeBalls();
  void UpdateBonusChipsFly();
  bool IsResourceFull(int resource) const;

  // --- Input and scoring helpers (game_field_input.cpp, game_field_matches.cpp) ---
  // The cell's chip is still on its way.
  bool IsCellBusy(int cell) const;
  // The prize Shape of the chip type, around the cell.
  void SetOffShape(int cell, int chip_type);
  // Blitz: the level timer gains the seconds and the display follows at once.
  void AddBlitzTime(float seconds);

  static FieldSettings s_settings;

  // The members in the order of their construction.
  int _result = 0;  // 0 while playing; 4 lost on time, 1 otherwise
  IFieldSceneServices* _scene;
  LevelPlayStatistics _statistics;
  CTilesField _tiles;
  CChipsField _chips;
  zant::core::vec2 _area_center;
  CCellMark _mouse_over_mark;
  CCellMark _bonus_over_mark;
  CCellMark _selection_mark;
  std::vector<int> _bonus_cells;
  bool _deselect_on_release = false;
  CellSwap _swap;
  CellSwap _queued_swap;
  CExplosionList _explosions;
  CAvailMoveHint _move_hint;
  int _hovered_cell = -1;
  MatchSeries _match_series;
  unsigned _cascade = 0;
  unsigned _chain_moves = 0;
  zant::core::timer _chain_timer;
  unsigned _super_moves = 0;
  zant::core::timer _super_timer;
  bool _settle_check = false;
  bool _button_held = false;
  bool _input_enabled = false;
  bool _hints_enabled = false;
  float _fall_wait = 0.0f;
  bool _dirty = false;
  bool _finished = true;
  bool _settle_hold = false;
  bool _moved_this_frame = false;
  float _time_carry = 0.0f;
  zant::core::game_timer _no_moves_timer;
  // A level without moves starts _no_moves_timer at its first frame: its play clock is set
  // up after the load, so a start at the load would count from the last level's clock.
  bool _no_moves_start_due = false;
  std::vector<PrizeChip> _prize_chips;
  int _level_result = RESULT_NONE;
  bool _bonus_chips_fly = false;
  float _bonus_flight_delay = 0.0f;
  CBonusSelection _bonus_selection;
  zant::core::vec2 _start_emitter_offset;
  bool _chips_hidden = false;
  bool _chips_hiding = false;
  float _chips_fade_rate = 0.0f;  // per ms; 0 for a time of 0
  zant::core::timer _chips_timer;
  // The appear and disappear: the 3D back (null in the flat form), the phase, the rows'
  // delay, the pictures that carry the effects, the back's fade and the start emitter.
  bool _back_3d = false;
  std::unique_ptr<CFieldBack3d> _back;
  int _appear_phase = APPEAR_NONE;
  zant::core::timer _appear_timer;
  float _row_delay = 0.0f;
  std::vector<std::shared_ptr<zant::AGfxObject>> _appear_effects;
  bool _back_fading = false;
  float _back_fade = 0.0f;
  float _back_fade_speed = 0.0f;
  std::shared_ptr<zant::AEmitter> _start_emitter;
  int _multiplier = 1;
  int _multiplier_moves = 0;
  zant::core::timer _multiplier_timer;
  float _idle_seconds = 0.0f;
  zant::core::timer _idle_timer;
  unsigned _idle_period = 5000;  // ms
  // Beside the level's own record: whether a level is loaded, its occupied area, its own
  // emitter offset (saved as it came), and the warnings it has given once.
  bool _has_level = false;
  OccupiedArea _area;
  zant::core::vec2 _level_emitter_offset;
  bool _no_kill_logged = false;
  bool _heat_divisor_warned = false;
};

// Open or close a widget even while its opposite transition runs.
void ForceOpen(zant::AWidget& widget);
void ForceClose(zant::AWidget& widget);
