/*
 * Draws a framed panel out of sprites: a glass area, four borders made of repeated pieces, and
 * four corners. ApplyKind copies the description, has BuildFrames list the rectangles the panel
 * grows through, and BuildSprites then lays out the pieces for one of them. DoOpen goes back to
 * the first rectangle and each DoUpdate moves on by one until the last is reached. Sprites are
 * rebuilt from scratch for each rectangle, so _frames, _frame_index and _sprites have to stay in
 * step.
 */
#include "gui/controls/CGuiPanel.h"

#include "core/picture.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/IGuiCache.h"
#include "resources/ITextureCache.h"
#include "resources/resources.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

// Bits of CGuiPanel::_warned_parts.
enum PanelRunPart : int { kPanelGlass = 1, kPanelTop = 2, kPanelBottom = 4, kPanelLeft = 8, kPanelRight = 16 };

// Truncation toward zero, refused for NaN and values outside int: converting those is
// undefined, and in practice an endless loop or a huge allocation.
bool TruncatePanelValue(double value, int& out) {
  // Both limits are exclusive and exact in a double, so -2147483648.5 still passes and truncates
  // to the lowest int. Written as a negated range test because a NaN fails both comparisons.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
  out = static_cast<int>(value);
  return true;
}

float PanelRectWidth(const core::rect& r) { return r.right - r.left; }
float PanelRectHeight(const core::rect& r) { return r.bottom - r.top; }

}  // namespace

CGuiPanel::CGuiPanel(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 0, 0) {
  const std::string kind_name = node.GetAttribute("kind");
  const GuiPanelDesc* kind = resources::gui.IsAlive() ? resources::gui->GetPanelKind(kind_name.c_str()) : nullptr;
  GuiPanelDesc inline_kind;
  // An unknown kind is read from the node itself. The local description may die with the
  // constructor, since ApplyKind copies it; an invalid node leaves the pointer null for ApplyKind
  // to report.
  if (kind == nullptr && node.IsValid()) {
    ParsePanelKind(node, inline_kind);
    kind = &inline_kind;
  }
  ApplyKind(kind, node.GetAttributeBool("expand", false));
}

CGuiPanel::CGuiPanel(const GuiPanelDesc* kind, float x, float y, float width, float height) : CGuiControl(0, 0) {
  // Position and size come first: ApplyKind lays the pieces out from GetRect.
  AssignPosition(x, y);
  SetSize(width, height);
  ApplyKind(kind, false);
}

CGuiPanel::~CGuiPanel() = default;

void CGuiPanel::ApplyKind(const GuiPanelDesc* kind, bool expand) {
  // Returning before _has_kind is set keeps DoOpen and DoUpdate away from an empty _frames.
  if (kind == nullptr) {
    log::Warning("Panel '%s': kind not set. Control ignored.", GetId().c_str());
    return;
  }
  _kind = *kind;
  _has_kind = true;
  // A new kind may warn again about each part.
  _warned_parts = 0;
  // Only the cache's own lookup loads the texture; inline kinds and button kinds come
  // without it.
  if (!_kind.texture_ref && !_kind.texture.empty() && resources::textures.IsAlive())
    _kind.texture_ref = resources::textures->GetTexture(_kind.texture, 0);
  BuildFrames(expand);
  _frame_index = 0;
  // Index 0 is always there, as BuildFrames leaves either one rectangle or seven.
  BuildSprites(_frames[0]);
}

void CGuiPanel::BuildFrames(bool expand) {
  const core::rect whole = GetRect();
  _frames.clear();
  // The height between the corners, which is what unrolls. With a height of 100 and corners of 20
  // and 20 it is 60 and the step is 10: the frames are 40, 50, 60, 70, 80 and 90 high around the
  // same middle, then the full 100.
  const float c = PanelRectHeight(whole) - _kind.top_left.height - _kind.bottom_left.height;
  // Corners that fill the height leave nothing to unroll: the panel shows itself at once.
  if (!expand || !(c > 0.0f)) {
    _frames.push_back(whole);
    return;
  }
  // Whole steps rather than a float sum, so there are always seven frames and the last
  // is the rectangle itself.
  const float step = c / 6.0f;
  core::rect frame(whole.left, whole.top + c / 2.0f, whole.right, whole.bottom - c / 2.0f);
  for (int i = 0; i < 6; ++i) {
    _frames.push_back(frame);
    frame.top -= step / 2.0f;
    frame.bottom += step / 2.0f;
  }
  _frames.push_back(whole);
}

void CGuiPanel::AddPiece(const core::rect& source, float x, float y, float width, float height, int flags) {
  core::picture::Changed();
  auto sprite = std::make_shared<CSprite>(_kind.texture_ref, source, x, y, width, height, 0.0f);
  if (flags != 0) sprite->SetFlip(flags);
  _sprites.push_back(std::move(sprite));
}

// BuildSprites runs once per frame of the opening, so without the bit one bad size would be logged
// over and over.
void CGuiPanel::SkipRun(int part, const char* name) {
  if ((_warned_parts & part) != 0) return;
  _warned_parts |= part;
  log::Warning("Panel '%s': the %s pieces cannot be laid out (zero, invalid or huge size); skipped.", GetId().c_str(),
               name);
}

// Sprites are drawn in the order they are added here, so the order of the blocks is the stacking
// order, glass at the bottom.
void CGuiPanel::BuildSprites(const core::rect& f) {
  _sprites.clear();
  const GuiPanelDesc& k = _kind;
  const core::rect& m = k.glass_margins;

  // Glass. The stretched form adds the right and bottom margins, the tiled one
  // subtracts them: content writes negative ones for a stretched inset.
  const float glass_width = PanelRectWidth(k.glass_rect);
  const float glass_height = PanelRectHeight(k.glass_rect);
  if (glass_width > 0.0f && glass_height > 0.0f) {
    if (!k.tiled) {
      // With edges at 0 and 200, a left margin of 8 and a right margin of -8, the glass starts at
      // 8 and is 200 - 8 - 8 = 184 wide.
      const float x = f.left + m.left;
      const float y = f.top + m.top;
      AddPiece(k.glass_rect, x, y, f.right + m.right - x, f.bottom + m.bottom - y, 0);
    } else {
      int columns = 0;
      int rows = 0;
      if (TruncatePanelValue((PanelRectWidth(f) - m.left - m.right) / glass_width, columns) &&
          TruncatePanelValue((PanelRectHeight(f) - m.top - m.bottom) / glass_height, rows)) {
        // Only whole tiles are laid. A width of 100 with margins of 10 and 10 and a tile of 32
        // gives 80 / 32 = 2.5, so 2 columns, and the last 16 units stay bare. A negative count
        // simply lays none.
        for (int i = 0; i < rows; ++i)
          for (int j = 0; j < columns; ++j)
            AddPiece(k.glass_rect, f.left + m.left + j * glass_width, f.top + m.top + i * glass_height, glass_width,
                     glass_height, 0);
      } else {
        SkipRun(kPanelGlass, "glass");
      }
    }
  }

  // Top border, in floats throughout.
  if (k.top.width > 0.0f) {
    // The run spans the gap between the two corners, each taken at its own offset, so moving a
    // corner also moves the end of the border.
    const float x0 = f.left + k.top_left.offset.x + k.top_left.width;
    const float x1 = f.right + k.top_right.offset.x - k.top_right.width;
    int n = 0;
    if (TruncatePanelValue((x1 - x0) / k.top.width, n)) {
      for (int i = 0; i < n; ++i)
        AddPiece(k.top.tex_rect, x0 + i * k.top.width, f.top, k.top.width, k.top.height, k.top.flags);
    } else {
      SkipRun(kPanelTop, "top border");
    }
  }

  // The other borders truncate their ends first.
  if (k.bottom.width > 0.0f) {
    int x0 = 0;
    int x1 = 0;
    int n = 0;
    if (TruncatePanelValue(f.left + k.bottom_left.offset.x + k.bottom_left.width, x0) &&
        TruncatePanelValue(f.right + k.bottom_right.offset.x - k.bottom_right.width, x1) &&
        TruncatePanelValue((static_cast<double>(x1) - x0) / k.bottom.width, n)) {
      // The start has lost its fraction: a left edge of 10.6 and a corner of 20 begin the run at
      // 30, not 30.6. The ends were subtracted as doubles because the difference of two ints can
      // overflow an int.
      for (int i = 0; i < n; ++i)
        AddPiece(k.bottom.tex_rect, x0 + i * k.bottom.width, f.bottom - k.bottom.height, k.bottom.width,
                 k.bottom.height, k.bottom.flags);
    } else {
      SkipRun(kPanelBottom, "bottom border");
    }
  }

  // The width decides whether there is a border at all; a zero height with a positive width counts
  // as a bad size and is reported.
  if (k.left.width > 0.0f) {
    int y0 = 0;
    int y1 = 0;
    int n = 0;
    // A vertical run steps by the piece's height, which may be 0.
    if (k.left.height > 0.0f && TruncatePanelValue(f.top + k.top_left.offset.y + k.top_left.height, y0) &&
        TruncatePanelValue(f.bottom + k.bottom_left.offset.y - k.bottom_left.height, y1) &&
        TruncatePanelValue((static_cast<double>(y1) - y0) / k.left.height, n)) {
      for (int i = 0; i < n; ++i)
        AddPiece(k.left.tex_rect, f.left, y0 + i * k.left.height, k.left.width, k.left.height, k.left.flags);
    } else {
      SkipRun(kPanelLeft, "left border");
    }
  }

  if (k.right.width > 0.0f) {
    int y0 = 0;
    int y1 = 0;
    int n = 0;
    // The height is tested first so that the division in the last condition never sees zero.
    if (k.right.height > 0.0f && TruncatePanelValue(f.top + k.top_right.offset.y + k.top_right.height, y0) &&
        TruncatePanelValue(f.bottom + k.bottom_right.offset.y - k.bottom_right.height, y1) &&
        TruncatePanelValue((static_cast<double>(y1) - y0) / k.right.height, n)) {
      for (int i = 0; i < n; ++i)
        AddPiece(k.right.tex_rect, f.right - k.right.width, y0 + i * k.right.height, k.right.width, k.right.height,
                 k.right.flags);
    } else {
      SkipRun(kPanelRight, "right border");
    }
  }

  // Corners last, over the borders.
  if (k.top_left.width > 0.0f)
    AddPiece(k.top_left.tex_rect, f.left + k.top_left.offset.x, f.top + k.top_left.offset.y, k.top_left.width,
             k.top_left.height, k.top_left.flags);
  // Right-hand corners hang from the right edge: the width is taken off before the offset is
  // added.
  if (k.top_right.width > 0.0f)
    AddPiece(k.top_right.tex_rect, f.right - k.top_right.width + k.top_right.offset.x, f.top + k.top_right.offset.y,
             k.top_right.width, k.top_right.height, k.top_right.flags);
  if (k.bottom_left.width > 0.0f)
    AddPiece(k.bottom_left.tex_rect, f.left + k.bottom_left.offset.x,
             f.bottom - k.bottom_left.height + k.bottom_left.offset.y, k.bottom_left.width, k.bottom_left.height,
             k.bottom_left.flags);
  if (k.bottom_right.width > 0.0f)
    AddPiece(k.bottom_right.tex_rect, f.right - k.bottom_right.width + k.bottom_right.offset.x,
             f.bottom - k.bottom_right.height + k.bottom_right.offset.y, k.bottom_right.width, k.bottom_right.height,
             k.bottom_right.flags);
}

void CGuiPanel::DoOpen() {
  if (!_has_kind) return;
  _frame_index = 0;
  BuildSprites(_frames[0]);
  if (engine::media.IsAlive()) engine::media->PlaySound(_kind.open_sound);
}

// Advances by calls and not by elapsed time: a panel of seven frames is fully open after six
// updates.
bool CGuiPanel::DoUpdate(float) {
  if (_has_kind && _frame_index + 1 < _frames.size()) {
    ++_frame_index;
    BuildSprites(_frames[_frame_index]);
  }
  return true;
}

void CGuiPanel::DoRender() {
  for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->Render();
}

// GetX and GetY must still give the old position here. The stored frames move with the sprites, or
// the next rebuild would put the panel back where it was.
bool CGuiPanel::OnMoving(float& x, float& y) {
  const float dx = x - GetX();
  const float dy = y - GetY();
  for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->MoveBy(dx, dy);
  for (core::rect& frame : _frames)
    frame = core::rect(frame.left + dx, frame.top + dy, frame.right + dx, frame.bottom + dy);
  return true;
}

std::string CGuiPanel::Describe(CXmlNode* node) { return DescribeControl("panel", "kind", node); }

}  // namespace zant
