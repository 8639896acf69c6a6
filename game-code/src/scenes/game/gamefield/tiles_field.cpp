/*
 * Keeps one slot per field cell, filled from the level's XML, and changes the layers on it while
 * the callers of SetPuzzleCount mirror the change into the shared statistics. A slot holds the
 * tile's own type and angle, while its object shows either those or the level's puzzle look for
 * the count, so count and look have to change together. Until Load has run there are no slots, and
 * lookups by cell find nothing. The super level switches looks and sounds at once, except that
 * going from 100 to 0 is normally handed to UpdateSuperEnd, which works through timed phases over
 * several updates.
 */
#include "scenes/game/gamefield/tiles_field.h"

#include <algorithm>
#include <cmath>

#include "effects/CTransparencyEffect.h"
#include "kernel/AudioMarkers.h"
#include "kernel/IChannel.h"
#include "kernel/SafeLog.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/level_play_statistics.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace {

// Shared by all fields and replaced whole on a load: a fade already running keeps the time it was
// given, while later phases read the new one.
HeatFieldFrameSettings s_heat_settings;

// The heating volume slides and fades over this time, keeping pan and speed.
constexpr float kHeatingSlideTime = 0.1f;

// A fade time of the fire's end: finite and never negative (a negative one would run the
// fades backwards and never let the timer expire).
float ReadFadeTime(const zant::CXmlNode& heat, const char* name) {
  const float value = ReadFiniteFloat(heat, name, 0.1f, "Common/HeatFieldFrame");
  if (value >= 0.0f) return value;
  zant::log::Warning("%s: Common/HeatFieldFrame '%s' is negative; it counts as 0.", kGameSettingsFile, name);
  return 0.0f;
}

// A negative number of milliseconds is raised to 0 before the cast, because -1 as unsigned would
// make a wait of some 49 days.
uint32_t FadeMs(float seconds) {
  return static_cast<uint32_t>(std::max(SecondsToMs(seconds, "Common/HeatFieldFrame"), 0));
}

void QueueHeatSound(const std::string& alias) {
  if (!alias.empty() && zant::engine::media.IsAlive()) zant::engine::media->QueueSound(alias);
}

// Inside 0..255: a damaged profile's huge count must not overflow the signed statistics.
int ClampedPuzzleCount(int cell, int count) {
  const int clamped = std::clamp(count, 0, CTilesField::kMaxPuzzleCount);
  if (clamped != count) zant::log::Warning("Tiles: cell %d: puzzle_count %d clamped to %d.", cell, count, clamped);
  return clamped;
}

// The look a tile with count layers shows: the level's puzzle look k, else its own.
PuzzleLook LookFor(const TileCell& slot, int count) {
  // Counts start at 1 and looks at 0, so a tile with 3 layers shows look 2. With no layers left
  // the tile shows its own type and angle again.
  if (count >= 1) {
    const CLevelDepot* level = GetLevelDepot();
    if (level) return level->GetPuzzle(static_cast<unsigned>(count - 1));
    return PuzzleLook{-1, 0.0f};
  }
  return PuzzleLook{slot.type, slot.angle};
}

// Capped at 255, so clipping a count to the number of looks cannot lift it over the largest count
// allowed.
int PuzzleLookCount() {
  const CLevelDepot* level = GetLevelDepot();
  return level ? static_cast<int>(std::min<size_t>(level->_puzzles.size(), CTilesField::kMaxPuzzleCount)) : 0;
}

}  // namespace

CTilesField::CTilesField(PuzzleStatistics* statistics) : _statistics(statistics) {}

CTilesField::~CTilesField() = default;

// Null for a cell outside the field, which lets the public methods take unchecked cell numbers.
// The pointer holds only until the next Load, which replaces the vector.
TileCell* CTilesField::Slot(int cell) {
  return cell >= 0 && static_cast<size_t>(cell) < _tiles.size() ? &_tiles[static_cast<size_t>(cell)] : nullptr;
}

const TileCell* CTilesField::Slot(int cell) const {
  return cell >= 0 && static_cast<size_t>(cell) < _tiles.size() ? &_tiles[static_cast<size_t>(cell)] : nullptr;
}

void CTilesField::Load(const zant::CXmlNode& field, bool fresh_start) {
  const CLevelDepot* level = GetLevelDepot();
  const unsigned n = level ? level->_cell_count : 0;
  std::vector<TileCell> fresh(n);
  _tiles.swap(fresh);
  // Without a level n is 0 and the loop does not run, so level needs no test inside it.
  for (unsigned i = 0; i < n; ++i) {
    TileCell& slot = _tiles[i];
    slot.cell = static_cast<int>(i);
    slot.object.SetPosition(level->GetCellCenter(i));
  }
  if (level) {
    ForEachLevelCell(field, level->_field_width, level->_field_height,
                     [&](int x, int y, const zant::CXmlNode& tile_node, const zant::CXmlNode&) {
                       TileCell* slot = Slot(level->GetCellIndex(x, y));
                       if (!slot) return;
                       const LevelTileData tile = ReadLevelTile(tile_node);
                       // A later Cell for the same place replaces the earlier one, and so do its layers'
                       // counts: otherwise the level could never have all its layers broken.
                       if (fresh_start && slot->type != -1 && slot->puzzle_count != 0 && _statistics) {
                         _statistics->n_puzzle_cells -= 1;
                         _statistics->n_puzzles -= slot->puzzle_count;
                       }
                       slot->type = tile.type;
                       slot->angle = tile.angle;
                       slot->puzzle_count = 0;
                       if (tile.type == -1) return;
                       slot->puzzle_count = ClampedPuzzleCount(slot->cell, tile.puzzle_count);
                       const PuzzleLook look = LookFor(*slot, slot->puzzle_count);
                       slot->object.SetTypeAndState(look.tile, DEFAULT);
                       slot->object.SetAngle(look.angle);
                       // One counter takes tiles and the other layers: a tile with 3 layers adds 1
                       // to n_puzzle_cells and 3 to n_puzzles. The clamped count is used, so the
                       // totals match what can really be broken.
                       if (fresh_start && slot->puzzle_count != 0 && _statistics) {
                         _statistics->n_puzzle_cells += 1;
                         _statistics->n_puzzles += slot->puzzle_count;
                       }
                     });
  }
  BuildLightWave();
  ResetGlow();
}

bool CTilesField::WriteTile(int cell, LevelTileData& out) const {
  const TileCell* slot = Slot(cell);
  if (!slot || slot->type == -1) return false;
  out.type = slot->type;
  out.angle = slot->angle;
  out.puzzle_count = slot->puzzle_count;
  return true;
}

bool CTilesField::HasTile(int cell) const {
  const TileCell* slot = Slot(cell);
  return slot && slot->type != -1;
}

bool CTilesField::IsTileShown(int cell) const {
  const TileCell* slot = Slot(cell);
  // Asks the drawn object and not the slot's type, so a tile whose look has no parts counts as not
  // shown.
  return slot && slot->object.HasParts();
}

// A bare tile, an empty slot and a cell outside the field all give 0; HasTile tells the first from
// the others.
int CTilesField::GetPuzzleCount(int cell) const {
  const TileCell* slot = Slot(cell);
  return slot ? slot->puzzle_count : 0;
}

// With 4 looks, raising a tile from 2 to 6 layers stops at 4 and returns 2, while a tile already
// at 6 stays there when asked for 7. Lowering returns a negative change. The statistics are left
// to the callers.
int CTilesField::SetPuzzleCount(TileCell& slot, int count, int state) {
  if (slot.type == -1) return 0;
  // Only a rising count is clipped, and never below what the tile carries already: a
  // count read beyond the looks keeps its layers until they are broken.
  if (count > slot.puzzle_count) count = std::min(count, std::max(PuzzleLookCount(), slot.puzzle_count));
  const int change = count - slot.puzzle_count;
  slot.puzzle_count = count;
  const PuzzleLook look = LookFor(slot, count);
  if (!slot.object.GetStateDesc(look.tile, state).defined) state = DEFAULT;
  slot.object.SetTypeAndState(look.tile, state);
  slot.object.SetAngle(look.angle);
  return change;
}

int CTilesField::AddPuzzles(int cell, int n) {
  TileCell* slot = Slot(cell);
  if (!slot || slot->type == -1 || n <= 0) return 0;
  const int before = slot->puzzle_count;
  // The sum is made as long long, so a huge n cannot overflow before the cap at 255. Passing the
  // current state on keeps a heated tile heated when its look changes, if the new look has that
  // state.
  const int added = std::max(
      SetPuzzleCount(*slot, static_cast<int>(std::min<long long>(before + static_cast<long long>(n), kMaxPuzzleCount)),
                     slot->object.GetState()),
      0);
  if (_statistics) {
    // Only a bare tile gaining its first layer adds to the number of puzzle tiles; further layers
    // raise n_puzzles alone.
    if (before == 0 && added > 0) _statistics->n_puzzle_cells += 1;
    _statistics->n_puzzles += added;
  }
  return added;
}

int CTilesField::BreakPuzzles(int cell, int n, bool with_effects) {
  TileCell* slot = Slot(cell);
  if (!slot || slot->type == -1 || n <= 0) return 0;
  // Remembered before the switch to DEAD, which has to come while the object still wears the old
  // look: the sound and effect are then those of the layer being broken. SetPuzzleCount afterwards
  // puts the next look into the remembered state.
  const int remembered = slot->object.GetState();
  const int before = slot->puzzle_count;
  n = std::min(n, before);
  if (n != 0) slot->SetState(DEAD, with_effects);
  // The change is negative here: asking for 5 layers from a tile with 2 cuts n to 2,
  // SetPuzzleCount returns -2, and 2 is reported as removed.
  const int removed = std::max(-SetPuzzleCount(*slot, before - n, remembered), 0);
  if (_statistics) {
    // A tile that carried nothing is not broken again.
    if (removed > 0 && before == removed) _statistics->n_puzzle_cells_broke += 1;
    _statistics->n_puzzles_broke += removed;
  }
  return removed;
}

// A count of 0 finds the first tile without layers. When nothing matches, or there is no level,
// the result is a default HintArrowData.
HintArrowData CTilesField::FindPuzzleTile(int count) const {
  const CLevelDepot* level = GetLevelDepot();
  for (const TileCell& slot : _tiles)
    if (slot.type != -1 && slot.puzzle_count == count && level)
      return level->GetCellPlacement(static_cast<unsigned>(slot.cell));
  return HintArrowData();
}

void CTilesField::CollectTileSprites(int cell, std::vector<std::shared_ptr<zant::AGfxObject>>& out) const {
  const TileCell* slot = Slot(cell);
  if (slot) slot->object.CollectSprites(out);
}

// Colours the two sprites, either of which may be absent; an emitter of the tile is left as it is.
void CTilesField::SetTileColor(int cell, uint32_t argb) {
  TileCell* slot = Slot(cell);
  if (!slot || !slot->object.HasParts()) return;
  if (slot->object.GetSprite()) slot->object.GetSprite()->SetColor(argb);
  if (slot->object.GetSprite2()) slot->object.GetSprite2()->SetColor(argb);
}

void CTilesField::Offset(float dx, float dy) {
  for (TileCell& slot : _tiles) slot.object.SetPosition(dx, dy, true);
  // The glow emitters are held apart from the tile objects, so they must be moved along or the
  // glow would stay behind.
  for (GlowItem& item : _glow_items) {
    if (!item.emitter) continue;
    item.emitter->Move(dx, dy, true);
    item.emitter->Update(0.0f);
  }
}

void CTilesField::Update(float dt) {
  for (TileCell& slot : _tiles) slot.object.Update(dt);
  UpdateLightWave();
  UpdateGlow(dt);
  UpdateSuperEnd();
}

void CTilesField::Render(bool with_glow) {
  for (TileCell& slot : _tiles) slot.object.Render();
  // The emitters are drawn after the whole tile layer, so no neighbouring tile covers a glow.
  if (!with_glow || _glow_mode != 2) return;
  for (GlowItem& item : _glow_items)
    if (item.emitter) item.emitter->Render();
}

void CTilesField::RenderTile(int cell) {
  TileCell* slot = Slot(cell);
  if (slot) slot->object.Render();
}

void CTilesField::LoadTilesFieldSettings(const zant::CXmlNode& common) {
  HeatFieldFrameSettings heat;
  const zant::CXmlNode node = common.GetChild("HeatFieldFrame");
  heat.sound_heating = node.GetAttribute("sound_heating");
  heat.sound_fire_start = node.GetAttribute("sound_fire_start");
  heat.sound_fire_end = node.GetAttribute("sound_fire_end");
  heat.fire_emitter_fade_time = ReadFadeTime(node, "fire_emitter_fade_time");
  heat.fire_sprite_fade_time = ReadFadeTime(node, "fire_sprite_fade_time");
  s_heat_settings = heat;
  LoadWaveAndGlowSettings(common);
}

const HeatFieldFrameSettings& CTilesField::GetHeatSettings() { return s_heat_settings; }

// The channel is kept after the slide, so a level of 1 to 99 set while it is still active reuses
// it and slides the volume up again.
void CTilesField::FadeOutHeating() {
  if (_heating_channel && _heating_channel->IsActive())
    _heating_channel->Slide(kHeatingSlideTime, zant::kAudioFadeOut, zant::kAudioKeepPan, zant::kAudioKeepSpeed);
}

void CTilesField::SetSuperLevel(int level, bool immediately) {
  // Clipping comes before the comparison, so 150 after 100 is no change and does not play the
  // start sound again.
  const int clipped = std::clamp(level, 0, 100);
  if (clipped == _super_level) return;
  // The fire dies down through the end sequence; the level stays at 100 until it has run.
  if (_super_level == 100 && clipped == 0 && !immediately) {
    // A sequence already under way is left alone, so repeated requests for 0 do not start it over.
    if (_super_end_phase == -1) _super_end_phase = 0;
    return;
  }
  // A change that gets this far drops an end sequence that is waiting or running; otherwise its
  // later phases would overwrite the looks set below.
  _super_end_phase = -1;
  _super_end_timer.Stop();
  _super_level = clipped;
  const HeatFieldFrameSettings& heat = s_heat_settings;
  if (clipped == 0) {
    FadeOutHeating();
    for (TileCell& slot : _tiles)
      if (slot.HasState(SUPER)) slot.SetState(DEFAULT, true);
  } else if (clipped < 100) {
    if (!_heating_channel || !_heating_channel->IsActive()) {
      _heating_channel.reset();
      // Starts silent and fades in with the slide below.
      if (!heat.sound_heating.empty() && zant::engine::media.IsAlive())
        _heating_channel = zant::engine::media->PlaySound(heat.sound_heating, 0, true, zant::kAudioOwnPan,
                                                          zant::kAudioOwnSpeed, nullptr, false);
    }
    // The level itself is the volume to reach: level 40 slides to volume 40. The channel is null
    // when no sample is set or the media system is gone.
    if (_heating_channel)
      _heating_channel->Slide(kHeatingSlideTime, clipped, zant::kAudioKeepPan, zant::kAudioKeepSpeed);
    // The second sprite grows more opaque with the level: 25 gives a transparency of 0.75, and 99
    // gives 0.01.
    const float transparency = 1.0f - static_cast<float>(clipped) / 100.0f;
    for (TileCell& slot : _tiles) {
      if (!slot.HasState(PRE_SUPER)) continue;
      // The state is switched once only, or its sound and effect would go off at each step of the
      // level; the transparency below follows every step.
      if (slot.object.GetState() != PRE_SUPER) slot.SetState(PRE_SUPER, true);
      if (slot.object.GetSprite2()) slot.object.GetSprite2()->SetTransparency(transparency);
    }
  } else {
    FadeOutHeating();
    QueueHeatSound(heat.sound_fire_start);
    for (TileCell& slot : _tiles)
      if (slot.HasState(SUPER)) slot.SetState(SUPER, true);
  }
}

// Handles one phase per call, so the end takes at least three updates even with both fade times at
// 0. Phase 0 starts the emitter fade, phase 1 waits for it and starts the sprite fade, and phase 2
// waits for that and clears the level.
void CTilesField::UpdateSuperEnd() {
  const HeatFieldFrameSettings& heat = s_heat_settings;
  switch (_super_end_phase) {
    case 0:
      QueueHeatSound(heat.sound_fire_end);
      _super_end_timer.Restart(FadeMs(heat.fire_emitter_fade_time));
      for (TileCell& slot : _tiles) {
        if (!slot.HasState(POST_SUPER)) continue;
        // The switch comes first, so that GetEmitter below gives the emitter of the new state and
        // the fade is attached to that one.
        slot.SetState(POST_SUPER, true);
        if (slot.object.GetEmitter())
          slot.object.GetEmitter()->AddEffect(std::make_shared<CTransparencyEffect>(
              CTransparencyEffect::Params{heat.fire_emitter_fade_time, 0.0f, 1.0f, true, true}));
      }
      _super_end_phase = 1;
      break;
    case 1:
      // POST_SUPER_2 replaces the state whose emitter is fading, so it has to wait until that
      // fade's time is over.
      if (!_super_end_timer.IsExpired()) break;
      _super_end_timer.Restart(FadeMs(heat.fire_sprite_fade_time));
      for (TileCell& slot : _tiles) {
        if (!slot.HasState(POST_SUPER_2)) continue;
        slot.SetState(POST_SUPER_2, true);
        if (slot.object.GetSprite2())
          slot.object.GetSprite2()->AddEffect(std::make_shared<CTransparencyEffect>(
              CTransparencyEffect::Params{heat.fire_sprite_fade_time, 0.0f, 1.0f, true, true}));
      }
      _super_end_phase = 2;
      break;
    case 2:
      if (!_super_end_timer.IsExpired()) break;
      // Only here does the level drop to 0. Until then GetSuperLevel reports 100, and a level of 1
      // to 99 can still take over through SetSuperLevel.
      _super_level = 0;
      _super_end_timer.Stop();
      for (TileCell& slot : _tiles)
        if (slot.HasState(POST_SUPER_2)) slot.SetState(DEFAULT, true);
      _super_end_phase = -1;
      break;
    default:
      break;
  }
}

uint32_t CTilesField::TintColor(float factor) {
  // Written as a negated test so that NaN, for which every comparison is false, also gives opaque
  // white.
  if (!(factor > 0.0f)) return 0xFFFFFFFFu;
  factor = std::min(factor, 1.0f);
  const auto channel = [factor](float target) {
    // Blends from 255 towards the target and cuts off the fraction: at factor 0.5 the target 240
    // gives 127.5 + 120 = 247.5, so 247, and the target 10 gives 132.
    const float value = std::trunc((1.0f - factor) * 255.0f + factor * target);
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f));
  };
  // Shifts bind tighter than the ors, so each channel lands in its own byte; factor 0.5 gives
  // 0xFFF78484.
  return 0xFF000000u | channel(240.0f) << 16 | channel(10.0f) << 8 | channel(10.0f);
}
