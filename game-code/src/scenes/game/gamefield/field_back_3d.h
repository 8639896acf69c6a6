// The game field's 3D back: the three render targets of the screen's size (the board's
// texture, the frame's texture, and the scroll's still picture), the scroll of the running
// sequence, and the rules of the back that need nothing of the field: which piece of the
// frame each cell shows, and the alpha of the still picture while it fades.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/timer.h"
#include "kernel/ITarget.h"

namespace zant {
class CScroll3d;
}  // namespace zant

struct OccupiedArea;

class CFieldBack3d {
public:
  // What a cell of the frame texture shows.
  enum FrameCode : int {
    FRAME_LEFT = 0,
    FRAME_LEFT_TOP = 1,
    FRAME_TOP = 2,
    FRAME_RIGHT_TOP = 3,
    FRAME_RIGHT = 4,
    FRAME_OWN_TILE = 5,  // the cell's own tile
    FRAME_BACK = 6,      // a piece of the back texture
  };
  // The alpha test's comparison: greater or equal.
  static constexpr int kAlphaGreaterEqual = 7;
  // The frame is drawn under the alpha test with this reference at a full back fade.
  static constexpr int kFrameAlphaReference = 191;

  // Null when the graphics system cannot make any one of the three targets; nothing of
  // them is kept then.
  static std::unique_ptr<CFieldBack3d> Create();
  ~CFieldBack3d();
  CFieldBack3d(const CFieldBack3d&) = delete;
  CFieldBack3d& operator=(const CFieldBack3d&) = delete;

  // The meshes of a block are loaded once ahead of the first sequence; an empty mesh name
  // loads nothing.
  void Preload(const std::string& ani_file, const std::string& bounding_box_file, const std::string& plane_file);
  // A new scroll over the board and frame textures, w × h pixels, centred on the screen;
  // null (with the old one dropped) when the graphics system is gone.
  zant::CScroll3d* MakeScroll(const std::string& ani_file, const std::string& bounding_box_file,
                              const std::string& plane_file, int w, int h);
  zant::CScroll3d* GetScroll() const { return _scroll.get(); }
  void DropScroll();

  zant::ITarget* Board() const { return _board.get(); }
  zant::ITarget* Frame() const { return _frame.get(); }
  zant::ITarget* ScrollTarget() const { return _scroll_target.get(); }
  int Width() const { return _width; }
  int Height() const { return _height; }

  // The scroll drawn into its target (cleared first).
  void DrawScrollIntoTarget();
  // The scroll's target over the whole screen with that alpha byte.
  void DrawScrollTarget(int alpha) const;

  // Per cell in index order (width × height cells): playing, whether the cell is in the
  // playing area; shows_tile, whether its tile is shown. The area is the field's occupied
  // area. Cells outside the playing area that reach the border show their own tile; the
  // frame runs along the area's first row and its first and last columns; what it
  // encloses, and every playing cell or inner hole, shows the back texture.
  static std::vector<int> ComputeFrameCodes(int width, int height, const std::vector<bool>& playing,
                                            const std::vector<bool>& shows_tile, const OccupiedArea& area);

  // The still picture's alpha byte: the part of alpha_time seconds that ms (elapsed
  // while opening, remaining while closing) makes, in 0..255. Without a time it is
  // fully shown while opening and gone while closing.
  static int WaitAlpha(float ms, float alpha_time, bool opening);
  static int WaitAlpha(const zant::core::timer& timer, float alpha_time, bool opening);

private:
  CFieldBack3d() = default;

  zant::target_ptr _board;
  zant::target_ptr _frame;
  zant::target_ptr _scroll_target;
  int _width = 0;
  int _height = 0;
  std::shared_ptr<zant::CScroll3d> _scroll;
};
