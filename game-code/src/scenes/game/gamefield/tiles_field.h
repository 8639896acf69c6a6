// The layer of tiles under the chips: one slot per field cell, in cell-index order. A
// tile that carries puzzle layers shows the level's puzzle look for its count; breaking
// every layer on the field completes the level. It also runs the timed looks over the
// tiles: the light wave and the glow of the last puzzle tiles (tiles_field_wave.cpp),
// and the blitz super mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/referrable.h"
#include "core/timer.h"
#include "scenes/game/depots/hint_arrow_data.h"
#include "scenes/game/gamefield/tile_cell.h"

namespace zant {
class AEmitter;
class AGfxObject;
class CXmlNode;
class IChannel;
}  // namespace zant

struct LevelTileData;
struct PuzzleStatistics;

// One tile lit by the glow of the last puzzle tiles: its slot (-1: the item is free), the
// layers it carried when it began to glow, and the glow's emitter over it.
struct GlowItem {
  int slot = -1;
  int puzzle_count = 0;
  std::shared_ptr<zant::AEmitter> emitter;
};

// One tile's turn in the light wave: it lights delay_ms after the wave starts, for one
// cell delay.
struct WaveStep {
  enum State { kWaiting = 0, kLit = 1, kDone = 2 };
  int cell = -1;
  uint32_t delay_ms = 0;
  int state = kDone;
  zant::core::timer timer;  // loop clock
};

// The light wave's timings, in whole milliseconds.
struct LightwaveSettings {
  uint32_t cell_delay_ms = 100;  // between two diagonals, and how long one tile stays lit
  uint32_t period_min_ms = 20000;
  uint32_t period_max_ms = 20000;  // never below period_min_ms
};

// The glow of the last puzzle tiles: it runs while 1..n_cells_left tiles still carry
// layers, and lights at most that many at once.
struct LastPuzzlesGlowSettings {
  int n_cells_left = 3;        // never negative
  uint32_t period_ms = 10000;  // from the start of one glow to the start of the next
  uint32_t first_start_delay_ms = 5000;
};

// The heat looks of the blitz super mode: the samples and the two fades of the fire's end.
struct HeatFieldFrameSettings {
  std::string sound_heating;  // looped while the level is 1..99
  std::string sound_fire_start;
  std::string sound_fire_end;
  float fire_emitter_fade_time = 0.1f;  // seconds, never negative
  float fire_sprite_fade_time = 0.1f;
};

class CTilesField {
public:
  // The largest layer count a level may carry; more (a damaged profile) is clamped.
  static constexpr int kMaxPuzzleCount = 255;

  // Bound to the field's puzzle statistics (not owned; may be null).
  explicit CTilesField(PuzzleStatistics* statistics);
  ~CTilesField();
  CTilesField(const CTilesField&) = delete;
  CTilesField& operator=(const CTilesField&) = delete;

  // The Cell/Tile elements of the level's Field element; the level depot has read the
  // same document. A fresh start counts the layers into the statistics, a resume not.
  void Load(const zant::CXmlNode& field, bool fresh_start);
  // The cell's Tile as the level text keeps it: its own type and angle, never a puzzle
  // look's. False, with out untouched, for a cell without a tile.
  bool WriteTile(int cell, LevelTileData& out) const;

  bool HasTile(int cell) const;
  bool IsTileShown(int cell) const;
  int GetPuzzleCount(int cell) const;
  // Adds up to n layers, clipped to the level's puzzle looks; the number added.
  int AddPuzzles(int cell, int n);
  // Removes up to n layers through the DEAD state (with its sound and effect when
  // with_effects); the number removed.
  int BreakPuzzles(int cell, int n, bool with_effects);
  // The placement of the first tile, in cell order, carrying exactly count layers.
  HintArrowData FindPuzzleTile(int count) const;
  void CollectTileSprites(int cell, std::vector<std::shared_ptr<zant::AGfxObject>>& out) const;
  void SetTileColor(int cell, uint32_t argb);
  void Offset(float dx, float dy);

  void Update(float dt);
  void Render(bool with_glow);
  void RenderTile(int cell);

  // The tiles' class-wide settings from the game settings' Common element; missing parts
  // take their defaults, so a reload starts from scratch.
  static void LoadTilesFieldSettings(const zant::CXmlNode& common);
  static const HeatFieldFrameSettings& GetHeatSettings();
  static const LightwaveSettings& GetLightwaveSettings();
  // For a host that stands in for the game: one fixed pause between waves, until the next
  // settings load.
  static void SetWavePause(uint32_t ms);
  static const LastPuzzlesGlowSettings& GetGlowSettings();

  // The light wave and the tile super mode. at_once: the wave stops without finishing the
  // running pass; immediately: the level shows without its change being animated.
  void StartLightWave();
  void StopLightWave(bool at_once = false);
  // 0 stopped, 1 waiting for the next wave, 2 running, 3 running its last wave.
  int GetWaveState() const { return _wave_state; }
  // The wave's tiles in the order they light (diagonal by diagonal from the top left).
  const std::vector<WaveStep>& GetWaveSchedule() const { return _wave_schedule; }
  // 0 idle, 1 waiting for the next glow, 2 glowing.
  int GetGlowMode() const { return _glow_mode; }
  const std::vector<GlowItem>& GetGlowItems() const { return _glow_items; }
  void SetSuperLevel(int level, bool immediately = false);
  int GetSuperLevel() const { return _super_level; }
  // -1 none, 0 requested, 1 the fire emitters fading, 2 the second sprites fading.
  int GetSuperEndPhase() const { return _super_end_phase; }

  // The colour of the field's frame tiles while the level time runs out (factor 0..1):
  // opaque white at 0, turning to A 255, R 240, G 10, B 10 at 1.
  static uint32_t TintColor(float factor);

  const std::vector<TileCell>& Tiles() const { return _tiles; }

private:
  TileCell* Slot(int cell);
  const TileCell* Slot(int cell) const;
  // Sets the count (clipped upwards to the looks), takes the count's look in state (or
  // DEFAULT where the look lacks it); the change of the count.
  int SetPuzzleCount(TileCell& slot, int count, int state);

  // The Lightwave and LastPuzzlesGlow parts of the tiles' settings, back to their
  // defaults first.
  static void LoadWaveAndGlowSettings(const zant::CXmlNode& common);
  void BuildLightWave();
  void RestartWavePause();
  void ResetGlow();
  void UpdateLightWave();
  void UpdateGlow(float dt);
  // How many tiles still carry layers, when that is 1..n_cells_left; else 0.
  unsigned FewPuzzleCellsLeft() const;
  void StartGlow();
  // The item's tile leaves its glow look; the item becomes free.
  void DropGlowItem(GlowItem& item);
  void UpdateSuperEnd();
  // Fades the heating sample out and stops it, when it still plays.
  void FadeOutHeating();

  std::vector<TileCell> _tiles;
  PuzzleStatistics* _statistics = nullptr;
  zant::core::game_timer _glow_timer;
  int _glow_mode = 0;
  std::vector<GlowItem> _glow_items;
  zant::core::timer _wave_timer;
  int _wave_state = 0;
  std::vector<WaveStep> _wave_schedule;
  int _super_level = 0;  // 0..100
  zant::core::ref_ptr<zant::IChannel> _heating_channel;
  int _super_end_phase = -1;
  zant::core::timer _super_end_timer;
};
