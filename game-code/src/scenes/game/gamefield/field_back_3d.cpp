/*
 * Prepares the pictures behind the field's 3D open and close sequence and works out which piece of
 * the frame each cell shows. A factory makes the object only with its three screen-sized targets
 * in place; a scroll is then built over the board and frame textures, drawn into its own target,
 * and that target is laid over the screen with a fading alpha. The frame and alpha rules are
 * static and touch no graphics, so they depend on their arguments alone.
 */
#include "scenes/game/gamefield/field_back_3d.h"

#include <algorithm>
#include <cmath>

#include "core/timer.h"
#include "kernel/kernel.h"
#include "objects/CScroll3d.h"
#include "objects/CSprite.h"
#include "scenes/game/gamefield/game_field.h"

namespace {

// The meshes are fitted to this size when they are only loaded ahead.
constexpr int kPreloadSize = 256;

// Column and row are tested apart because a flat index would hide an overrun: in a field 5 wide,
// column -1 of row 2 gives index 9, a valid cell of row 1.
bool FrameCellInField(int column, int row, int width, int height) {
  return column >= 0 && row >= 0 && column < width && row < height;
}

}  // namespace

std::unique_ptr<CFieldBack3d> CFieldBack3d::Create() {
  if (!zant::kernel::graphics.IsAlive()) return nullptr;
  zant::IGraphics& graphics = *zant::kernel::graphics.Get();
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<CFieldBack3d> back(new CFieldBack3d());
  back->_width = graphics.GetWidth();
  back->_height = graphics.GetHeight();
  back->_board = graphics.CreateTarget(back->_width, back->_height, false, false);
  back->_frame = graphics.CreateTarget(back->_width, back->_height, false, false);
  back->_scroll_target = graphics.CreateTarget(back->_width, back->_height, false, true);
  // All three or none: the field then keeps its flat form for good.
  if (!back->_board || !back->_frame || !back->_scroll_target) return nullptr;
  return back;
}

CFieldBack3d::~CFieldBack3d() = default;

// The scroll built here is a local that dies on return and leaves _scroll alone, so a running
// sequence is not disturbed.
void CFieldBack3d::Preload(const std::string& ani_file, const std::string& bounding_box_file,
                           const std::string& plane_file) {
  if (ani_file.empty() || !zant::kernel::graphics3d.IsAlive()) return;
  zant::CScroll3d loaded(ani_file, bounding_box_file, plane_file, kPreloadSize, kPreloadSize, kPreloadSize,
                         kPreloadSize);
  loaded.SetTexture(0, _board->GetTexture());
}

zant::CScroll3d* CFieldBack3d::MakeScroll(const std::string& ani_file, const std::string& bounding_box_file,
                                          const std::string& plane_file, int w, int h) {
  // Dropped before the check below, so a failed call leaves no old scroll behind. Raw pointers
  // handed out earlier must not be used after this.
  _scroll.reset();
  if (!zant::kernel::graphics3d.IsAlive()) return nullptr;
  const zant::texture_ptr board = _board->GetTexture();
  // The texture's own size counts when there is one; the screen size only stands in for a missing
  // texture.
  const int texture_width = board ? board->GetWidth() : _width;
  const int texture_height = board ? board->GetHeight() : _height;
  _scroll =
      std::make_shared<zant::CScroll3d>(ani_file, bounding_box_file, plane_file, texture_width, texture_height, w, h);
  _scroll->SetTexture(0, board);
  _scroll->SetTexture(1, _frame->GetTexture());
  _scroll->SetVisible(true);
  _scroll->SetTransparency(0.0f);
  return _scroll.get();
}

void CFieldBack3d::DropScroll() { _scroll.reset(); }

void CFieldBack3d::DrawScrollIntoTarget() {
  if (!_scroll || !zant::kernel::graphics.IsAlive()) return;
  zant::IGraphics& graphics = *zant::kernel::graphics.Get();
  graphics.BeginScene(_scroll_target.get());
  // The target keeps its last picture, so without this clear earlier frames would show wherever
  // the scroll no longer covers. Zero also clears the alpha.
  graphics.Clear(0x00000000, 1);
  _scroll->Render();
  graphics.EndScene();
}

void CFieldBack3d::DrawScrollTarget(int alpha) const {
  const zant::texture_ptr texture = _scroll_target ? _scroll_target->GetTexture() : zant::texture_ptr();
  if (!texture) return;
  const float w = static_cast<float>(_width);
  const float h = static_cast<float>(_height);
  zant::CSprite picture(texture, zant::core::rect(0.0f, 0.0f, w, h), 0.0f, 0.0f, w, h, 0.0f);
  // Clamped before the cast, since a byte would wrap 256 to 0 and turn a full picture invisible.
  picture.SetAlpha(static_cast<uint8_t>(std::min(std::max(alpha, 0), 255)));
  picture.Render();
}

// For a time of 0.5 s, 250 ms gives 250 / 500 = 0.5 and so 128; 500 ms gives 256, which is held at
// 255.
int CFieldBack3d::WaitAlpha(float ms, float alpha_time, bool opening) {
  // Without a time, or past it, the picture is whole while opening and gone while closing.
  if (!(alpha_time > 0.0f) || !std::isfinite(alpha_time)) return opening ? 255 : 0;
  const float fraction = ms / (alpha_time * 1000.0f);
  // A tiny time can still overflow the division, and converting a non-finite float to int is
  // undefined.
  if (!std::isfinite(fraction)) return opening ? 255 : 0;
  // A whole fraction would make 256, which a byte shows as nothing.
  const float value = std::trunc(fraction * 256.0f);
  return static_cast<int>(std::min(std::max(value, 0.0f), 255.0f));
}

int CFieldBack3d::WaitAlpha(const zant::core::timer& timer, float alpha_time, bool opening) {
  if (opening) return WaitAlpha(static_cast<float>(timer.GetElapsed()), alpha_time, true);
  const float remaining = timer.IsExpired() ? 0.0f : static_cast<float>(timer.GetRemaining());
  return WaitAlpha(remaining, alpha_time, false);
}

// Works in passes where later ones overwrite earlier ones: outer cells, frame sides, top row,
// corners, then the enclosed fill. The order matters, as each pass reads or replaces codes of
// those before it.
std::vector<int> CFieldBack3d::ComputeFrameCodes(int width, int height, const std::vector<bool>& playing,
                                                 const std::vector<bool>& shows_tile, const OccupiedArea& area) {
  const int count = width > 0 && height > 0 ? width * height : 0;
  std::vector<int> codes(static_cast<size_t>(count), FRAME_BACK);
  // Lists shorter than the field would be read past their end, so such input gives the back
  // everywhere.
  if (count == 0 || playing.size() < static_cast<size_t>(count) || shows_tile.size() < static_cast<size_t>(count))
    return codes;
  const auto index = [width](int column, int row) { return column + row * width; };

  // The cells outside the playing area that reach the border through such cells are the
  // outer region; they show their own tiles. Inner holes stay with the back.
  std::vector<int> pending;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const bool border = row == 0 || column == 0 || row == height - 1 || column == width - 1;
      const int cell = index(column, row);
      if (border && !playing[cell] && codes[cell] != FRAME_OWN_TILE) {
        codes[cell] = FRAME_OWN_TILE;
        pending.push_back(cell);
      }
    }
  }
  const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // A cell is marked before it is pushed, so it enters the list once and the loop ends. Only the
  // four side neighbours count: a hole that touches the outer region by a corner stays a hole.
  while (!pending.empty()) {
    const int cell = pending.back();
    pending.pop_back();
    for (const auto& step : steps) {
      const int column = cell % width + step[0];
      const int row = cell / width + step[1];
      if (!FrameCellInField(column, row, width, height)) continue;
      const int next = index(column, row);
      if (playing[next] || codes[next] == FRAME_OWN_TILE) continue;
      codes[next] = FRAME_OWN_TILE;
      pending.push_back(next);
    }
  }

  // The clamp keeps every index below valid even for an area outside the field; count above 0
  // guarantees that width - 1 and height - 1 are not negative.
  const int first_column = std::min(std::max(area.first_column, 0), width - 1);
  const int last_column = std::min(std::max(area.last_column, 0), width - 1);
  const int first_row = std::min(std::max(area.first_row, 0), height - 1);
  // The frame's sides: every row above the lowest one whose side cell shows a tile.
  bool left_seen = false, right_seen = false;
  // Runs from the bottom up and sets the flags after writing, so the lowest shown cell keeps its
  // code. With first_row 1 and the lowest left tile in row 4, rows 3, 2 and 1 become FRAME_LEFT,
  // and row 1 is then replaced by the corner.
  for (int row = height - 1; row >= first_row; --row) {
    if (left_seen) codes[index(first_column, row)] = FRAME_LEFT;
    if (right_seen) codes[index(last_column, row)] = FRAME_RIGHT;
    if (shows_tile[index(first_column, row)]) left_seen = true;
    if (shows_tile[index(last_column, row)]) right_seen = true;
  }
  for (int column = first_column; column <= last_column; ++column) codes[index(column, first_row)] = FRAME_TOP;
  // The corners come after the top row, which has just covered them. In an area one column wide
  // the right corner wins.
  codes[index(first_column, first_row)] = FRAME_LEFT_TOP;
  codes[index(last_column, first_row)] = FRAME_RIGHT_TOP;

  // What the frame encloses shows the back: a fill over own-tile cells from just inside
  // each side and just below the top.
  const auto fill_from = [&](int column, int row) {
    // Anything but an own-tile cell is a wall, frame pieces included, so a fill cannot cross the
    // frame. The pending list is shared with the outer fill and is empty at each start, because
    // every loop drains it.
    if (!FrameCellInField(column, row, width, height) || codes[index(column, row)] != FRAME_OWN_TILE) return;
    codes[index(column, row)] = FRAME_BACK;
    pending.push_back(index(column, row));
    while (!pending.empty()) {
      const int cell = pending.back();
      pending.pop_back();
      for (const auto& step : steps) {
        const int c = cell % width + step[0];
        const int r = cell / width + step[1];
        if (!FrameCellInField(c, r, width, height) || codes[index(c, r)] != FRAME_OWN_TILE) continue;
        codes[index(c, r)] = FRAME_BACK;
        pending.push_back(index(c, r));
      }
    }
  };
  for (int row = first_row + 1; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int code = codes[index(column, row)];
      if (code == FRAME_LEFT) fill_from(column + 1, row);
      if (code == FRAME_RIGHT) fill_from(column - 1, row);
    }
  }
  // When the first row is also the last, the row below is outside the field and fill_from turns it
  // away.
  for (int column = 0; column < width; ++column)
    if (codes[index(column, first_row)] == FRAME_TOP) fill_from(column, first_row + 1);
  return codes;
}
