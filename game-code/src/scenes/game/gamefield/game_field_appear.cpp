// The game field's appear and disappear: the chips (and, without the 3D back, the tiles)
// grow or shrink row by row, the 3D back rolls the board in or out and fades, and the
// level-start emitter plays at the end of the appear. Also the hidden-chips mode.
#include <algorithm>
#include <cmath>

#include "effects/CScaleEffect.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/AnimationFlags.h"
#include "objects/CScroll3d.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/field_back_3d.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/tile_field_object.h"
#include "systems/IMedia.h"
#include "systems/IParticles.h"
#include "systems/engine.h"

namespace {

// The flat form spreads the rows' start over this many seconds.
constexpr float kFlatAppearSpan = 2.5f;
// Pictures start and end their growth at a third of their size, and wait almost invisible.
constexpr float kAppearEdgeZoom = -3.0f;
constexpr float kAppearHiddenZoom = -100.0f;
// At -100 a picture lies far below the -2 drawing limit, so it stays out of sight until its own
// growth starts writing the scale.
constexpr float kAppearVanishTime = 0.01f;
// A picture at this zoom or below is not drawn while the sequence runs.
constexpr float kAppearDrawnAbove = -2.0f;

// An empty alias means the settings ask for no sound. Without a media system the call does
// nothing, so callers need no check of their own.
void PlayAppearSound(const std::string& alias) {
  if (!alias.empty() && zant::engine::media.Get()) zant::engine::media->PlaySound(alias);
}

std::shared_ptr<zant::AEffect> MakeAppearScale(float delay, float duration, float from, float to) {
  CScaleEffect::Params params;
  params.delay = delay;
  params.duration = duration;
  params.from = from;
  params.to = to;
  return std::make_shared<CScaleEffect>(params);
}

}  // namespace

// --- Opening and closing ---

bool CGameField::BeginOpening() {
  // Play is off for the whole opening. Without a level the phase stays APPEAR_NONE, so the first
  // StepOpening falls through its default case and completes the opening at once.
  DisablePlay(false);
  _finished = !_has_level;
  _moved_this_frame = false;
  ResetIdleReport();
  _appear_phase = APPEAR_NONE;
  if (!_has_level) return true;
  if (_back_3d) {
    StartScrollSequence(s_settings.appear, true);
  } else {
    StartFlatSequence(s_settings.appear, true);
  }
  return true;
}

// The phase is reset first, so a field without a level keeps APPEAR_NONE and StepClosing completes
// on its first step. With a level, the start method sets the first phase: APPEAR_EFFECTS for the
// flat form, APPEAR_BACK_OUT for the 3D back.
bool CGameField::BeginClosing() {
  _appear_phase = APPEAR_NONE;
  if (_has_level) {
    if (_back_3d) {
      StartScrollSequence(s_settings.disappear, false);
    } else {
      StartFlatSequence(s_settings.disappear, false);
    }
  }
  DisablePlay(false);
  _bonus_selection.CancelAll();
  _explosions.Clear();
  ResetIdleReport();
  _chain_timer.Pause();
  _super_timer.Pause();
  return true;
}

// Outside a closing the appear block is returned, so callers must ask only while a sequence is
// open if the difference matters to them.
const FieldAppearDesc& CGameField::SequenceBlock() const {
  return IsClosing() ? s_settings.disappear : s_settings.appear;
}

// Brings the field to a neutral look before the pictures are scaled or the tiles are drawn into
// textures. It also measures _area, on which the row delays, the scroll's size and the textures
// depend, so it has to run first in both start methods.
void CGameField::PrepareSequence() {
  _mouse_over_mark.Clear();
  _bonus_over_mark.Clear();
  // The selected cell is known only through the mark, so the chip goes back to DEFAULT before the
  // mark is cleared. A value of -1 means nothing is selected.
  const int selected = _selection_mark.GetCell();
  if (selected != -1) _chips.SetChipState(selected, FieldObjectState::DEFAULT, false);
  _selection_mark.Clear();
  _move_hint.Reset();
  _tiles.StopLightWave(true);
  _area = MeasureOccupiedArea();
}

void CGameField::StartFlatSequence(const FieldAppearDesc& block, bool opening) {
  PrepareSequence();
  const ChipsFieldSettings& chips = CChipsField::Settings();
  const float t = opening ? chips.ball_grow_time : chips.ball_die_time;
  // A field whose tiles fill one row spreads nothing: the rows' delay is divided by one.
  const int rows = std::max(1, _area.last_row - _area.first_row);
  // The span left after one picture's own growth is shared among the rows. With no correction, t =
  // 0.5 and rows 0 to 8, the step is (2.5 - 0.5) / 8 = 0.25 s. The last row then starts at 7 *
  // 0.25 = 1.75 s and ends at 2.25 s.
  _row_delay = (kFlatAppearSpan - t + block.chips_time_correction) / static_cast<float>(rows);
  AttachAppearEffects(t, 0.0f, opening, true);
  PlayAppearSound(block.sound);
  _appear_phase = APPEAR_EFFECTS;
}

// Gives each picture its delayed scale effect and gathers the pictures in _appear_effects, which
// the update, the end test and the drawing all walk. _area and _row_delay must be set before the
// call.
void CGameField::AttachAppearEffects(float t, float extra_delay, bool opening, bool with_tiles) {
  _appear_effects.clear();
  const int width = _chips.GetWidth();
  // The row is found by dividing by the width, so an empty field leaves here with an empty list,
  // and AppearPicturesPlaying then reports the end at once.
  if (width <= 0) return;
  std::vector<std::shared_ptr<zant::AGfxObject>> pictures;
  for (int cell = 0; cell < _chips.GetCellCount(); ++cell) {
    const int row = cell / width;
    // Rows are counted from the top when opening and from the bottom when closing, so the field
    // fills downwards and empties upwards.
    const int d = opening ? row - _area.first_row : _area.last_row - row;
    // The first row's delay is below 0 and counts as none, so the first two rows go together.
    const float delay = static_cast<float>(d - 1) * _row_delay + extra_delay;
    pictures.clear();
    if (with_tiles) _tiles.CollectTileSprites(cell, pictures);
    _chips.CollectCellSprites(cell, pictures, 4);
    for (const std::shared_ptr<zant::AGfxObject>& picture : pictures) {
      // Effects left over from play would be counted by AppearPicturesPlaying as well, and could
      // hold the sequence open after the growth has ended.
      picture->RemoveAllEffects(false);
      if (opening) {
        picture->AddEffect(MakeAppearScale(delay, t, kAppearEdgeZoom, 0.0f));
        // Until its delay runs out the effect has not begun to grow the picture, so the hidden
        // zoom is set by hand to keep later rows from showing at full size.
        picture->SetScale(kAppearHiddenZoom, kAppearHiddenZoom);
      } else {
        picture->AddEffect(MakeAppearScale(delay, t, 0.0f, kAppearEdgeZoom));
        // Vanishes once its shrink has ended: a delay below 0 shrank from the start, so
        // the vanish waits for the whole shrink, never cutting in while it still writes.
        picture->AddEffect(
            MakeAppearScale(t + std::max(delay, 0.0f), kAppearVanishTime, kAppearEdgeZoom, kAppearHiddenZoom));
      }
      _appear_effects.push_back(picture);
    }
  }
}

// While the pictures grow or shrink, the step methods do not call the update of the chips and
// tiles, so this is what moves the effects on.
void CGameField::UpdateAppearPictures(float dt) {
  for (const std::shared_ptr<zant::AGfxObject>& picture : _appear_effects) picture->Update(dt);
}

bool CGameField::AppearPicturesPlaying() const {
  // Every picture, not only the last: closing, the last cell's row is the first to end.
  for (const std::shared_ptr<zant::AGfxObject>& picture : _appear_effects)
    if (picture->GetPlayingEffectCount() > 0) return true;
  // An empty list also ends here, so a field without pictures does not wait.
  return false;
}

// True means a sequence is still running. The frame that completes it already returns false, as
// does a field that is neither opening nor closing.
bool CGameField::StepSequence(float dt) {
  if (IsOpening()) return StepOpening(dt);
  if (IsClosing()) return StepClosing(dt);
  return false;
}

// The 3D form goes from APPEAR_WAIT through APPEAR_EFFECTS to APPEAR_START, while the flat form
// enters at APPEAR_EFFECTS. APPEAR_START is skipped when there is no start emitter.
bool CGameField::StepOpening(float dt) {
  zant::CScroll3d* scroll = _back ? _back->GetScroll() : nullptr;
  switch (_appear_phase) {
    case APPEAR_WAIT:
      if (!_appear_timer.IsExpired()) return true;
      if (scroll) {
        scroll->PlayAnimation();
        // The roll was held at this frame during the wait and goes on from it. A negative setting
        // is raised to 0 before the cast, since -1 would turn into a huge unsigned frame number.
        scroll->SetFrame(static_cast<unsigned>(std::max(s_settings.appear.skip_ani_frames, 0)));
        // A step of zero time brings the scroll to the chosen frame without moving the animation
        // on.
        scroll->Update(0.0f);
      }
      _appear_timer.Stop();
      _appear_phase = APPEAR_EFFECTS;
      return true;
    case APPEAR_EFFECTS: {
      if (scroll) scroll->Update(dt);
      UpdateAppearPictures(dt);
      // With a 3D back the roll alone decides the end, and the chips' row delays were derived from
      // its length to fit. Without a scroll the pictures decide.
      const bool running = _back_3d && scroll ? scroll->IsAnimationPlaying() : AppearPicturesPlaying();
      if (running) return true;
      // The back fades in from 0 at speed 1, which takes one second. StepBackFade carries it on
      // independently of the phase, so the opening does not wait for it.
      _back_fading = _back_3d;
      _back_fade = 0.0f;
      _back_fade_speed = 1.0f;
      if (_start_emitter) {
        PlayAppearSound(s_settings.level_start.sound);
        // Played once: a looping start would keep the level from ever starting.
        _start_emitter->SetLoop(false);
        _start_emitter->Start(true);
        _appear_phase = APPEAR_START;
        return true;
      }
      break;
    }
    case APPEAR_START:
      // From here the field is drawn the normal way, so the tiles and chips take their normal
      // updates again instead of the picture list.
      _tiles.Update(dt);
      _chips.UpdateCells(dt);
      if (_start_emitter) {
        _start_emitter->Update(dt);
        if (_start_emitter->IsEmitting()) return true;
        _start_emitter.reset();
      }
      break;
    default:
      break;
  }
  // The phase and the list are cleared before the completion calls, so anything those calls start
  // anew is not wiped afterwards.
  _appear_phase = APPEAR_NONE;
  _appear_effects.clear();
  CompleteOpening();
  OnOpeningDone();
  return false;
}

// The 3D form goes from APPEAR_BACK_OUT through APPEAR_EFFECTS to APPEAR_WAIT, the reverse of the
// opening. The flat form has only APPEAR_EFFECTS.
bool CGameField::StepClosing(float dt) {
  zant::CScroll3d* scroll = _back ? _back->GetScroll() : nullptr;
  switch (_appear_phase) {
    case APPEAR_BACK_OUT:
      // The chips and tiles are still drawn as in play while the back fades, so they keep their
      // normal updates.
      _tiles.Update(dt);
      _chips.UpdateCells(dt);
      // The back's fade has stepped already this frame.
      if (_back_fade <= 0.0f) {
        // The 3D disappear sound belongs to the roll, so it waits for the fade;
        // StartScrollSequence plays its sound only for an opening.
        PlayAppearSound(s_settings.disappear.sound);
        _appear_phase = APPEAR_EFFECTS;
      }
      return true;
    case APPEAR_EFFECTS:
      if (scroll) scroll->Update(dt);
      UpdateAppearPictures(dt);
      if (_back_3d && scroll) {
        const unsigned skip = static_cast<unsigned>(std::max(s_settings.disappear.skip_ani_frames, 0));
        // The roll plays backward, so its frame number falls. With a skip of 5 it stops on
        // reaching frame 5 or less, leaving out the same first frames that an appear with that
        // setting would skip.
        if (!scroll->IsAnimationPaused() && scroll->GetFrame() <= skip) {
          scroll->PauseAnimation();
          // The roll is paused first and then drawn into the target, because APPEAR_WAIT shows
          // only that still picture while it fades.
          DrawBackgroundTarget();
          _appear_timer.Restart(DurationMs(s_settings.disappear.alpha_time));
          _appear_phase = APPEAR_WAIT;
        }
        return true;
      }
      // Reached only without a running 3D scroll: the flat closing ends when the last shrink and
      // vanish have played.
      if (AppearPicturesPlaying()) return true;
      break;
    case APPEAR_WAIT:
      if (!_appear_timer.IsExpired()) return true;
      _appear_timer.Stop();
      break;
    default:
      break;
  }
  _appear_phase = APPEAR_NONE;
  _appear_effects.clear();
  CompleteClosing();
  return false;
}

// Moves _back_fade between 0 and 1 at the set speed: a speed of 1 takes a second to fade in, and
// -2 takes half a second to fade out.
void CGameField::StepBackFade(float dt) {
  if (!_back_fading) return;
  _back_fade += dt * _back_fade_speed;
  // The sign of the speed is tested too, since a fade out starts at 1 and a fade in at 0. Without
  // the test, a frame of zero time would end either one at its starting value.
  if (_back_fade >= 1.0f && _back_fade_speed > 0.0f) {
    _back_fade = 1.0f;
    _back_fading = false;
  } else if (_back_fade <= 0.0f && _back_fade_speed < 0.0f) {
    _back_fade = 0.0f;
    _back_fading = false;
  }
  _back_fade = std::min(std::max(_back_fade, 0.0f), 1.0f);
}

void CGameField::RenderSequence() {
  switch (_appear_phase) {
    case APPEAR_WAIT:
      if (_back)
        _back->DrawScrollTarget(CFieldBack3d::WaitAlpha(_appear_timer, SequenceBlock().alpha_time, IsOpening()));
      break;
    case APPEAR_EFFECTS:
      // The scroll goes first, so the chips lie on top of the rolling board.
      if (_back && _back->GetScroll()) _back->GetScroll()->Render();
      for (const std::shared_ptr<zant::AGfxObject>& picture : _appear_effects)
        if (picture->GetScaleX() > kAppearDrawnAbove) picture->Render();
      break;
    case APPEAR_START:
      RenderTiles();
      _chips.Render();
      if (_start_emitter) _start_emitter->Render();
      break;
    case APPEAR_BACK_OUT:
      RenderTiles();
      _chips.Render();
      break;
    default:
      break;
  }
}

void CGameField::CreateStartEmitter() {
  // The old emitter is dropped before the checks, so an empty alias or a missing particle system
  // leaves none, and StepOpening then ends without APPEAR_START.
  _start_emitter.reset();
  const std::string& alias = s_settings.level_start.emitter;
  if (alias.empty() || !zant::engine::particles.Get()) return;
  const zant::core::vec2 at = _area_center + _start_emitter_offset;
  _start_emitter = zant::engine::particles->CreateEmitter(alias, at.x, at.y, false);
}

// --- Hidden chips ---

void CGameField::HideChips() {
  // Chips already hidden or on their way out keep their timer, so repeated calls do not restart
  // the fade.
  if (_chips_hidden && _chips_hiding) return;
  DisablePlay(false);
  const int ms = std::max(s_settings.hide_mode.hide_time_ms, 0);
  _chips_timer.Restart(static_cast<uint32_t>(ms));
  // The rate is alpha per millisecond: 500 ms gives 0.002, so 250 ms left means an alpha of 0.5. A
  // time of 0 gets a rate of 0 to avoid dividing by zero.
  _chips_fade_rate = ms > 0 ? 1.0f / static_cast<float>(ms) : 0.0f;
  _chips_hidden = true;
  _chips_hiding = true;
}

void CGameField::ShowChips() {
  // Nothing to show, or shown already.
  if (!_chips_hidden || !_chips_hiding) return;
  const int ms = std::max(s_settings.hide_mode.show_time_ms, 0);
  _chips_timer.Restart(static_cast<uint32_t>(ms));
  _chips_fade_rate = ms > 0 ? 1.0f / static_cast<float>(ms) : 0.0f;
  // _chips_hidden stays set during the fade in; StepHiddenChips clears it and allows play again
  // once the timer has expired.
  _chips_hiding = false;
}

float CGameField::HiddenChipsAlpha() const {
  if (!_chips_hidden) return 1.0f;
  if (_chips_timer.IsStopped() || _chips_timer.IsExpired()) return _chips_hiding ? 0.0f : 1.0f;
  // Hiding follows the time left, which falls to 0, and showing follows the time passed, which
  // climbs, so one rate serves both directions.
  const uint32_t ms = _chips_hiding ? _chips_timer.GetRemaining() : _chips_timer.GetElapsed();
  return std::min(std::max(_chips_fade_rate * static_cast<float>(ms), 0.0f), 1.0f);
}

// Returns true for as long as the mode holds, including the time the chips stay fully hidden and
// the frame on which it ends. Play comes back only after a completed show, not after a hide.
bool CGameField::StepHiddenChips() {
  if (!_chips_hidden) return false;
  if (!_chips_hiding && _chips_timer.IsExpired()) {
    EnablePlay();
    _chips_hidden = false;
    _chips_timer.Stop();
  }
  return true;
}

// --- The 3D back ---

void CGameField::StartScrollSequence(const FieldAppearDesc& block, bool opening) {
  PrepareSequence();
  // The heat's look stays out of the textures; a full fire is left alone.
  const int super_level = _tiles.GetSuperLevel();
  const bool cool_for_textures = super_level >= 1 && super_level <= 99;
  if (cool_for_textures) _tiles.SetSuperLevel(0, true);

  const CGameCommonDepot* common = GetCommonDepot();
  const float cell_w = common ? common->cell_w : 0.0f;
  const float cell_h = common ? common->cell_h : 0.0f;
  // First and last column both belong to the area, hence the + 1: columns 2 to 9 with cells 40
  // wide give 8 * 40 = 320.
  const int w = static_cast<int>(static_cast<float>(_area.last_column - _area.first_column + 1) * cell_w);
  const int h = static_cast<int>(static_cast<float>(_area.last_row - _area.first_row + 1) * cell_h);
  zant::CScroll3d* scroll = _back->MakeScroll(block.ani_file, block.bounding_box_file, block.plane_file, w, h);
  if (scroll) {
    scroll->SetPosition(-0.5f, 1.0f, true);
    scroll->SetSize(0.5f, -3.5f, true);
    const float screen_w = static_cast<float>(_back->Width());
    const float screen_h = static_cast<float>(_back->Height());
    // The shift is the field's distance from the place where the area would be centred on the
    // screen. With a screen of 1024, w = 320, first column 2 and cells of 40, the centred field
    // stands at 352 - 60 = 292, so a field at 300 gives 8.
    const float dx = GetX() - ((screen_w - static_cast<float>(w)) / 2.0f -
                               (static_cast<float>(_area.first_column) * cell_w - cell_w / 2.0f));
    const float dy = GetY() - ((screen_h - static_cast<float>(h)) / 2.0f -
                               (static_cast<float>(_area.first_row) * cell_h - cell_h / 2.0f));
    scroll->SetPosition(dx, dy, true);
  }
  RenderScrollTextures(block);
  if (scroll) {
    scroll->SetAnimationMode(opening ? 0 : zant::animation::BACKWARD);
    scroll->PlayAnimation();
    // The opening holds the roll at its first shown frame, so the target drawn below has the
    // picture that APPEAR_WAIT fades in.
    if (opening) {
      scroll->PauseAnimation();
      scroll->SetFrame(static_cast<unsigned>(std::max(block.skip_ani_frames, 0)));
    }
    scroll->Update(0.0f);
  }
  if (opening) {
    _appear_timer.Restart(DurationMs(block.alpha_time));
    DrawBackgroundTarget();
  }
  // The level goes back only after the textures and the target have been drawn; any earlier and
  // the heat would be baked into them.
  if (cool_for_textures) _tiles.SetSuperLevel(super_level, true);

  const ChipsFieldSettings& chips = CChipsField::Settings();
  const float t = opening ? chips.ball_grow_time : chips.ball_die_time;
  const float length = scroll ? scroll->GetAnimationDuration() : 0.0f;
  const int rows = std::max(1, _area.last_row - _area.first_row);
  // The roll's length takes the place of the flat span, so the last rows finish near the end of
  // the roll. A length of 3, t = 0.5 and 10 rows of spread give 0.25 s a row. Without a scroll the
  // length is 0.
  _row_delay = (length - t + block.chips_time_correction) / static_cast<float>(rows);
  // The tiles take no effects here, because they are already part of the board texture on the
  // roll.
  AttachAppearEffects(t, block.chips_delay, opening, false);
  if (opening) PlayAppearSound(block.sound);

  if (opening) {
    _appear_phase = APPEAR_WAIT;
  } else {
    _appear_phase = APPEAR_BACK_OUT;
    _back_fading = true;
    _back_fade = 1.0f;
    _back_fade_speed = -2.0f;
  }
}

void CGameField::RenderScrollTextures(const FieldAppearDesc& block) {
  if (!_back || !zant::kernel::graphics.IsAlive()) return;
  zant::IGraphics& graphics = *zant::kernel::graphics.Get();
  const CGameCommonDepot* common = GetCommonDepot();
  const float cell_w = common ? common->cell_w : 0.0f;
  const float cell_h = common ? common->cell_h : 0.0f;
  const float home_x = GetX();
  const float home_y = GetY();
  const float corner_x = home_x + static_cast<float>(_area.first_column) * cell_w - cell_w / 2.0f;
  const float corner_y = home_y + static_cast<float>(_area.first_row) * cell_h - cell_h / 2.0f;
  // Moves the field so that the area's top left corner falls on the target's origin. With first
  // column 2 and cells of 40 the field goes to -60, which puts that column's centre at 20 and its
  // left edge at 0. The home position must be restored once both targets are drawn.
  SetPosition(home_x - corner_x, home_y - corner_y);

  graphics.BeginScene(_back->Board());
  // Clearing to zero alpha leaves the places without tiles transparent in the texture.
  graphics.Clear(0x00000000, 1);
  _tiles.Render(false);
  graphics.EndScene();
  if (zant::CScroll3d* scroll = _back->GetScroll()) scroll->SetTexture(0, _back->Board()->GetTexture());

  graphics.BeginScene(_back->Frame());
  graphics.Clear(0x00000000, 1);
  RenderFrameTexture(block);
  graphics.EndScene();
  if (zant::CScroll3d* scroll = _back->GetScroll()) scroll->SetTexture(1, _back->Frame()->GetTexture());

  SetPosition(home_x, home_y);
}

// Runs inside the frame target's scene with the field already moved by RenderScrollTextures. Each
// cell gets a fill tile, its own tile or a piece of the back picture, as its frame code says.
void CGameField::RenderFrameTexture(const FieldAppearDesc& block) {
  zant::IGraphics& graphics = *zant::kernel::graphics.Get();
  const int width = _chips.GetWidth();
  const int height = _chips.GetHeight();
  const CLevelDepot* level = GetLevelDepot();
  const CGameCommonDepot* common = GetCommonDepot();
  if (!level || width <= 0 || height <= 0) return;
  // Without the common depot the level's own cell size is used, so the pieces still have a size.
  const float cell_w = common ? common->cell_w : level->_cell_width;
  const float cell_h = common ? common->cell_h : level->_cell_height;

  std::vector<bool> playing(static_cast<size_t>(width * height));
  std::vector<bool> shown(playing.size());
  for (int cell = 0; cell < width * height; ++cell) {
    playing[cell] = _chips.GetCell(cell)->_cell_state != CChipsField::CELL_INACTIVE;
    shown[cell] = _tiles.IsTileShown(cell);
  }
  const std::vector<int> codes = CFieldBack3d::ComputeFrameCodes(width, height, playing, shown, _area);

  const zant::SpriteDesc* back = nullptr;
  if (!block.back_texture.empty() && zant::resources::sprites.IsAlive())
    back = &zant::resources::sprites->GetSprite(block.back_texture.c_str());
  const float back_w = back ? back->source_rect.right - back->source_rect.left : 0.0f;
  const float back_h = back ? back->source_rect.bottom - back->source_rect.top : 0.0f;

  graphics.SetAlphaTest(true, 0);
  // The alpha limit follows the back's fade. At a fade of 0 the limit is 0 and each pixel passes;
  // it rises as the back becomes visible.
  graphics.SetAlphaFunc(CFieldBack3d::kAlphaGreaterEqual,
                        static_cast<int>(std::trunc(CFieldBack3d::kFrameAlphaReference * _back_fade)), 0);
  for (int cell = 0; cell < width * height; ++cell) {
    const int code = codes[cell];
    const int column = cell % width;
    const int row = cell / width;
    float x = 0.0f, y = 0.0f;
    level->GetCellCenterXY(static_cast<unsigned>(cell), x, y);
    if (code >= CFieldBack3d::FRAME_LEFT && code <= CFieldBack3d::FRAME_RIGHT) {
      // The code itself is the index into fill_tiles, so the order of the settings has to match
      // the codes from FRAME_LEFT to FRAME_RIGHT.
      const FillTileDesc& fill = s_settings.fill_tiles[code];
      CTileFieldObject tile(fill.type, x, y, fill.angle);
      tile.SetState(FieldObjectState::DEFAULT);
      tile.Render();
    } else if (code == CFieldBack3d::FRAME_OWN_TILE) {
      _tiles.RenderTile(cell);
    } else if (back && back_w > 0.0f && back_h > 0.0f) {
      // A cell-sized piece of the back, tiled from the area's first column and last row;
      // the back is a part of an atlas, so the tiling wraps inside that part.
      float piece_x = std::fmod(static_cast<float>(column - _area.first_column - 1) * cell_w, back_w);
      if (piece_x < 0.0f) piece_x += back_w;
      // Counted up from the last row, which starts at 0. With a height of 256 and cells of 40, the
      // row above starts at 216, and seven rows up 256 - 280 = -24 becomes 232.
      float piece_y = std::fmod(back_h - static_cast<float>(_area.last_row - row) * cell_h, back_h);
      if (piece_y < 0.0f) piece_y += back_h;
      const zant::core::rect source(back->source_rect.left + piece_x, back->source_rect.top + piece_y,
                                    back->source_rect.left + piece_x + cell_w,
                                    back->source_rect.top + piece_y + cell_h);
      zant::CSprite piece(*back, x - cell_w / 2.0f, y - cell_h / 2.0f, cell_w, cell_h, 0.0f);
      piece.SetHotSpot(0.0f, 0.0f);
      piece.SetSourceRect(source);
      piece.SetSize(cell_w, cell_h);
      piece.Render();
    }
  }
  // Puts the limit at 1, so later drawing drops only fully transparent pixels, whatever the fade
  // was.
  graphics.SetAlphaFunc(CFieldBack3d::kAlphaGreaterEqual, 1, 0);
}

void CGameField::DrawBackgroundTarget() {
  if (_back) _back->DrawScrollIntoTarget();
}

// Render targets lose their contents with the device, so the board and frame textures are drawn
// again in the middle of a sequence. A flat or idle field has none in use.
bool CGameField::OnDeviceRestored() {
  if (!_back_3d || !_back || !(IsOpening() || IsClosing())) return true;
  RenderScrollTextures(SequenceBlock());
  // The timer runs only during APPEAR_WAIT, the one phase that shows the still picture, so the
  // target is redrawn just then, after the textures it depends on.
  if (_appear_timer.IsRunning()) DrawBackgroundTarget();
  return true;
}
