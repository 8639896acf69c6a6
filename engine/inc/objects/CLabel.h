// The engine's text object: one UTF-8 string drawn as a batch of glyph quads from a
// bitmap font of the current locale. The text comes from the locale by alias or is set
// as free ASCII text, and may carry up to two printf parameters that change every frame
// without touching the text. All heavy work (formatting, layout, vertices, bounds) waits
// for the next draw or measure, and each change redoes only the stages it touched.
//
// More than two parameters in a text is fatal (content must be fixed); a conversion
// that does not fit its parameter shows nothing and is logged by the formatter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/object_chain.h"
#include "core/rect.h"
#include "core/variant.h"
#include "core/vec2.h"
#include "kernel/BatchTypes.h"
#include "objects/AGfxObject.h"
#include "objects/LabelStyle.h"

namespace zant {

// One placed glyph, in label space (relative to the anchor, y down).
struct LabelGlyph {
  unsigned code = 0;
  core::rect texture;  // texels
  core::rect layout;
  core::rect scaled;
  core::vec2 corners[4];  // scaled and turned: top-left, top-right, bottom-right, bottom-left
};

class CLabel : public AGfxObject, public core::object_chain<CLabel> {
public:
  // Stages to redo.
  enum dirty : unsigned {
    SCALE = 0x1,
    ANGLE = 0x2,
    POSITION = 0x4,
    UV = 0x8,
    DEPTH = 0x10,
    COLOR = 0x20,
    REVEAL = 0x80,
    TEXT = 0x100,
    LAYOUT = 0x200,
    FONT = 0x400,
  };
  // The formatted text is cut to this many bytes, at a character boundary.
  static constexpr size_t kMaxFormattedBytes = 2047;

  CLabel();
  // A width and height both above 0 make a fixed box the text wraps in; otherwise the
  // label grows around (x, y) to fit its text.
  CLabel(const std::string& alias, const LabelStyle& style, float x, float y, float width, float height, float angle);
  CLabel(const CLabel& other);
  CLabel& operator=(const CLabel&) = delete;
  ~CLabel() override;

  // Reloads text and offset from the locale unless the alias is the same non-empty one.
  void SetAlias(const std::string& alias);
  // Free text, ASCII only: any byte from 0x80 up logs a warning and keeps the old text.
  void SetText(const std::string& text);
  void SetParam(const core::variant& value);
  void SetParams(const core::variant& first, const core::variant& second);
  // These three change the first parameter only when it is not already that value of
  // that kind, so calling them every frame with a steady value costs one comparison.
  void SetIntParam(int value);
  void SetFloatParam(float value);
  void SetStringParam(const std::string& value);

  // The batch takes the style's render state only together with a new font.
  void SetStyle(const LabelStyle& style);
  void SetColor(uint32_t color);
  void SetAlpha(int alpha);
  void SetShadowAlpha(int alpha);
  // The revealed share of the text, clamped to 0..1; soft fades the glyph at the edge in.
  void SetVisibleFraction(float fraction, bool soft = false);
  // Ignored when inverted. Positive width and height make it a fixed box; the label
  // moves to its top-left corner and turns to angle.
  void SetBox(const core::rect& box, float angle);

  const core::rect& GetBounds();
  // Threshold above 255 is never a hit, 0 is the bounds test; otherwise the glyph's
  // texel alpha must reach it. A texel outside the texture or a texture that cannot be
  // read counts as a hit.
  bool HitTest(float x, float y, unsigned alpha_threshold);
  texture_ptr GetFontTexture() const { return _quads.texture; }

  const std::string& GetAlias() const { return _alias; }
  const std::string& GetText() const { return _text; }
  const core::vec2& GetTextOffset() const { return _text_offset; }
  const LabelStyle& GetStyle() const { return _style; }
  int GetParamCount() const { return _param_count; }
  const core::variant& GetParam(int index) const { return _params[index == 0 ? 0 : 1]; }
  float GetVisibleFraction() const { return _visible_fraction; }
  bool IsSoftReveal() const { return _soft_reveal; }
  bool HasFixedBox() const { return _fixed_box; }
  unsigned GetDirty() const { return _dirty; }
  // The text with its parameters, formatted now when it changed.
  const std::string& GetFormattedText();
  // After the stages are brought up to date: the placed glyphs and the batch drawn.
  const std::vector<LabelGlyph>& GetGlyphs();
  const QuadBatch& GetQuads();

  bool IsPlaying() const override { return false; }
  std::shared_ptr<AGfxObject> Clone() const override;

protected:
  void OnPositionChanged() override;
  void OnMoved() override;
  void OnTransparencyChanged() override;
  void OnScaleChanged() override;
  void OnAngleChanged() override;
  void OnUpdate(float) override {}
  void OnRender() override;

private:
  void LoadAlias();
  void TakeFont();
  void CountParams();
  void Prepare();
  void FormatText();
  void LayoutGlyphs();
  void BuildVertices();
  void Mark(unsigned flags);
  // The same, for a change the object's setters have told the picture of.
  void MarkLayout(unsigned flags);

  std::string _alias;
  std::string _text;
  core::vec2 _text_offset;
  LabelStyle _style;
  int _param_count = 0;
  core::variant _params[2];
  std::string _formatted;
  QuadBatch _quads;
  core::vec2 _font_texture_size{1.0f, 1.0f};
  float _visible_fraction = 1.0f;
  bool _soft_reveal = false;
  bool _fixed_box = false;
  unsigned _dirty = ~0u;
  std::vector<LabelGlyph> _glyphs;
  core::rect _bounds;
  bool _bounds_dirty = true;
  // Reused by every layout, so steady changes allocate nothing.
  std::vector<int> _line_ends;
};

}  // namespace zant
