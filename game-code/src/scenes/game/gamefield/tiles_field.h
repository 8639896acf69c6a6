// The layer of tiles under the chips: one slot per field cell, in cell-index order. A
// tile that carries puzzle layers shows the level's puzzle look for its count; breaking
// every layer on the field completes the level. It also holds the state of the timed
// looks over the tiles (the light wave, the glow of the last puzzle tiles, the blitz
// super mode), whose steps are filled in with those looks.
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
class AGfxObject;
class CXmlNode;
class IChannel;
}  // namespace zant

struct LevelTileData;
struct PuzzleStatistics;

// One emitter of the glow over a last puzzle tile, and one step of the light wave's
// schedule; their looks fill them in.
struct GlowItem {
  int cell = -1;
};
struct WaveStep {
  int cell = -1;
  uint32_t delay_ms = 0;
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

  // The light wave and the tile super mode. at_once: the wave stops without finishing the
  // running pass; immediately: the level shows without its change being animated.
  void StartLightWave();
  void StopLightWave(bool at_once = false);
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

  void RebuildWaveSchedule();
  void ResetGlow();
  void UpdateLightWave();
  void UpdateGlow(float dt);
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
