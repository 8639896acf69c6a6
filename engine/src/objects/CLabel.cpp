/*
 * Turns a localised or free text into textured quads and draws them in one batch. Setters and the
 * base object's hooks only record what changed in _dirty; Prepare then runs the needed stages in a
 * fixed order: FormatText fills in the parameters, LayoutGlyphs places glyph records in unscaled
 * label coordinates, and BuildVertices applies scale, angle, position and colour. OnRender,
 * GetBounds and the glyph and quad getters go through Prepare, so they see current data. With a
 * shadow, each character owns two neighbouring records, the shadow first, and several loops rely
 * on that even and odd order.
 */
#include "objects/CLabel.h"

#include <algorithm>
#include <cmath>

#include "core/failure.h"
#include "core/format.h"
#include "core/math.h"
#include "core/picture.h"
#include "core/utf8.h"
#include "kernel/IGraphics.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "systems/ILocale.h"
#include "systems/engine.h"

namespace zant {

namespace {

bool LocaleAlive() { return engine::locale.Get() != nullptr && engine::locale.IsAlive(); }

// A static object, because callers keep a reference to the result after the call.
const FontData& NoFont() {
  static const FontData empty;
  return empty;
}

const FontData& LocaleFont(int index) { return LocaleAlive() ? engine::locale->GetFont(index) : NoFont(); }

// Byte length of the character at p, never past end.
size_t CharBytes(const char* p, const char* end) {
  const size_t length = core::utf8_lead_length(static_cast<unsigned char>(*p));
  // A lead byte that claims three bytes with two left yields 2, so a scanning loop stops exactly
  // at end.
  return std::min(length, static_cast<size_t>(end - p));
}

// The end of the last whole character within limit bytes, stepping as the layout steps:
// a character whose lead byte claims more bytes than are left (the buffer's cut fell
// inside it, or the text is malformed) is dropped with everything after it.
size_t WholeCharactersWithin(const std::string& text, size_t limit) {
  const size_t end = std::min(text.size(), limit);
  size_t at = 0;
  while (at < end) {
    const size_t next = at + core::utf8_lead_length(static_cast<unsigned char>(text[at]));
    // With a limit of 5, a three-byte character starting at 3 would end at 6, so the text is cut
    // to 3 bytes.
    if (next > end) break;
    at = next;
  }
  return at;
}

// Replaces the top byte and keeps the colour: 0x80FFFFFF with alpha 300 gives 0xFFFFFFFF.
uint32_t WithAlpha(uint32_t color, int alpha) {
  const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
  return (color & 0x00FFFFFFu) | (a << 24);
}

// The alpha byte times (1 - t), rounded as the vertex colours always were; a value that
// rounds up to 256 stays 255 instead of spilling into the red byte.
uint32_t Faded(uint32_t color, float transparency) {
  // The negated test also sends a NaN transparency back with the colour unchanged.
  if (!(transparency > 0.0f)) return color;
  const float t = std::min(transparency, 1.0f);
  const float a = static_cast<float>(color >> 24);
  return WithAlpha(color, std::min(core::Round(a * (1.0f - t) + 0.5f), 255));
}

// All four edges count as inside, so a point on an edge shared by two glyphs belongs to both.
bool Contains(const core::rect& r, float x, float y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

CLabel::CLabel() : AGfxObject(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nullptr) {}

CLabel::CLabel(const std::string& alias, const LabelStyle& style, float x, float y, float width, float height,
               float angle)
    : AGfxObject(x, y, 0.0f, 0.0f, 0.0f, angle, nullptr), _alias(alias), _style(style) {
  // The text must be loaded before CountParams, which reads _text and stops the program on a bad
  // count.
  LoadAlias();
  CountParams();
  _quads.render_state = _style.render_state;
  TakeFont();
  // Both sides must be positive for a fixed box. Otherwise the label takes its size from its text,
  // and 0.01 only stands in for a missing side until the first layout.
  _fixed_box = width > 0.0f && height > 0.0f;
  SetBaseSize(width > 0.0f ? width : 0.01f, height > 0.0f ? height : 0.01f, true);
}

// Records, vertices and the dirty flags are copied together, so a clone of a prepared label needs
// no new layout. _line_ends is left out because LayoutGlyphs rebuilds it from nothing.
CLabel::CLabel(const CLabel& other)
    : AGfxObject(other),
      core::object_chain<CLabel>(other),
      _alias(other._alias),
      _text(other._text),
      _text_offset(other._text_offset),
      _style(other._style),
      _param_count(other._param_count),
      _params{other._params[0], other._params[1]},
      _formatted(other._formatted),
      _quads(other._quads),
      _font_texture_size(other._font_texture_size),
      _visible_fraction(other._visible_fraction),
      _soft_reveal(other._soft_reveal),
      _fixed_box(other._fixed_box),
      _dirty(other._dirty),
      _glyphs(other._glyphs),
      _bounds(other._bounds),
      _bounds_dirty(other._bounds_dirty) {}

CLabel::~CLabel() = default;

std::shared_ptr<AGfxObject> CLabel::Clone() const { return std::make_shared<CLabel>(*this); }

void CLabel::Mark(unsigned flags) {
  core::picture::Changed();
  MarkLayout(flags);
}

// Flags add up until the next Prepare, so several changes in one frame cost one rebuild. The
// bounds are dropped for every kind of change, even a colour.
void CLabel::MarkLayout(unsigned flags) {
  _dirty |= flags;
  _bounds_dirty = true;
}

void CLabel::LoadAlias() {
  if (LocaleAlive()) {
    _text = engine::locale->GetString(_alias);
    _text_offset = engine::locale->GetStringOffset(_alias);
  } else {
    _text.clear();
    _text_offset = core::vec2();
  }
}

void CLabel::TakeFont() {
  _quads.texture = LocaleFont(_style.font).texture;
  // Never below 1 by 1, even without a texture, because BuildVertices divides texel positions by
  // this size.
  _font_texture_size = core::vec2(1.0f, 1.0f);
  if (_quads.texture) {
    _font_texture_size.x = std::max(1.0f, static_cast<float>(_quads.texture->GetWidth()));
    _font_texture_size.y = std::max(1.0f, static_cast<float>(_quads.texture->GetHeight()));
  }
}

// '%' counts one, a '%' right after a '%' takes one back: "%%" is 0, "%d%%" is 1, "%%%"
// is -1, which is as fatal as three.
void CLabel::CountParams() {
  int count = 0;
  uint32_t previous = ' ';
  const char* p = _text.data();
  const char* end = p + _text.size();
  while (p < end) {
    const uint32_t c = core::utf8_get(p, end);
    if (c == '%') count += previous == '%' ? -1 : 1;
    previous = c;
    p += CharBytes(p, end);
  }
  _param_count = count;
  // The cast turns a negative count into a huge number, so one comparison catches both -1 and 3.
  if (static_cast<unsigned>(count) > 2)
    ZANT_CRASH(
        core::FormatString("CLabel: label '%s' has %d params in text! Can be 0, 1 or 2 only.", _alias.c_str(), count));
}

void CLabel::SetAlias(const std::string& alias) {
  // An empty stored alias never counts as equal: after SetText the label holds free text, and any
  // alias must load again.
  if (!_alias.empty() && _alias == alias) return;
  _alias = alias;
  LoadAlias();
  CountParams();
  Mark(TEXT);
}

void CLabel::SetText(const std::string& text) {
  // One byte outside ASCII rejects the whole text, and the label keeps what it showed before.
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      log::Warning("CLabel: can't set free format text because it's not ascii.");
      return;
    }
  _alias.clear();
  _text = text;
  _text_offset = core::vec2();
  // Free text is still a format text: a single '%' in it makes the label expect a parameter.
  CountParams();
  Mark(TEXT);
}

void CLabel::SetParam(const core::variant& value) {
  if (value == _params[0]) return;
  _params[0] = value;
  Mark(TEXT);
}

void CLabel::SetParams(const core::variant& first, const core::variant& second) {
  if (first == _params[0] && second == _params[1]) return;
  _params[0] = first;
  _params[1] = second;
  Mark(TEXT);
}

void CLabel::SetIntParam(int value) {
  // A change of type alone counts as a change: a held float 5 is replaced by the integer 5.
  if (_params[0].GetType() == core::variant::int_type && _params[0].GetInt() == value) return;
  _params[0] = core::variant(value);
  Mark(TEXT);
}

void CLabel::SetFloatParam(float value) {
  if (_params[0].GetType() == core::variant::float_type && _params[0].GetFloat() == value) return;
  _params[0] = core::variant(value);
  Mark(TEXT);
}

void CLabel::SetStringParam(const std::string& value) {
  if (_params[0].GetType() == core::variant::string_type && value == _params[0].GetChars()) return;
  _params[0] = core::variant(value);
  Mark(TEXT);
}

void CLabel::SetStyle(const LabelStyle& style) {
  // A missing texture also leads here, so a label built while the locale was down can still get
  // its font. The font number is stored first because TakeFont reads it from _style.
  if (style.font != _style.font || !_quads.texture) {
    _style.font = style.font;
    TakeFont();
    _quads.render_state = style.render_state;
    Mark(FONT);
  }
  _style = style;
  Mark(LAYOUT);
}

void CLabel::SetColor(uint32_t color) {
  if (color == _style.color) return;
  _style.color = color;
  Mark(COLOR);
}

void CLabel::SetAlpha(int alpha) {
  // Compares after clamping, so asking for 300 on a colour with alpha 255 changes nothing.
  if (WithAlpha(_style.color, alpha) == _style.color) return;
  _style.color = WithAlpha(_style.color, alpha);
  Mark(COLOR);
}

void CLabel::SetShadowAlpha(int alpha) {
  if (WithAlpha(_style.shadow_color, alpha) == _style.shadow_color) return;
  _style.shadow_color = WithAlpha(_style.shadow_color, alpha);
  Mark(COLOR);
}

void CLabel::SetVisibleFraction(float fraction, bool soft) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction == _visible_fraction && soft == _soft_reveal) return;
  _visible_fraction = fraction;
  _soft_reveal = soft;
  Mark(REVEAL);
}

void CLabel::SetBox(const core::rect& box, float angle) {
  const float width = box.right - box.left;
  const float height = box.bottom - box.top;
  // A box turned inside out is ignored whole, position and angle included. A zero side is accepted
  // and makes the label size itself by its text.
  if (width < 0.0f || height < 0.0f) return;
  _fixed_box = width > 0.0f && height > 0.0f;
  SetBaseSize(width > 0.0f ? width : 0.01f, height > 0.0f ? height : 0.01f, true);
  SetAngle(angle);
  SetPosition(box.left, box.top);
  // The position and angle hooks do not ask for a layout, but line breaks and alignment depend on
  // the box.
  Mark(LAYOUT);
}

// The object's setters have told the picture already, and only of a real change.
void CLabel::OnPositionChanged() { MarkLayout(POSITION); }
void CLabel::OnMoved() { MarkLayout(POSITION); }
void CLabel::OnTransparencyChanged() { MarkLayout(COLOR); }
void CLabel::OnScaleChanged() { MarkLayout(SCALE); }
void CLabel::OnAngleChanged() { MarkLayout(ANGLE); }

void CLabel::Prepare() {
  if (_dirty == 0) return;
  // The order matters: FormatText replaces the flags with LAYOUT, which makes the next test true,
  // and LayoutGlyphs in turn sets the flags BuildVertices reads.
  if (_dirty & TEXT) FormatText();
  if (_dirty & LAYOUT) LayoutGlyphs();
  BuildVertices();
}

// Only formats; the layout stays pending for the next Prepare.
const std::string& CLabel::GetFormattedText() {
  if (_dirty & TEXT) FormatText();
  return _formatted;
}

const std::vector<LabelGlyph>& CLabel::GetGlyphs() {
  Prepare();
  return _glyphs;
}

const QuadBatch& CLabel::GetQuads() {
  Prepare();
  return _quads;
}

void CLabel::FormatText() {
  // Formatted in place of a stack buffer: the string keeps its capacity between frames.
  if (_param_count == 0) {
    _formatted = _text;
  } else {
    _formatted.resize(core::kFormatParamsSize);
    char* out = &_formatted[0];
    if (_param_count == 2)
      core::FormatParams(out, _text.c_str(), _params[0], _params[1]);
    else
      core::FormatParam(out, core::kFormatParamsSize, _text.c_str(), _params[0]);
    // FormatParams receives no size, so the buffer has the agreed length, and the forced
    // terminator keeps the length search below inside it.
    out[core::kFormatParamsSize - 1] = '\0';
    _formatted.resize(std::char_traits<char>::length(out));
  }
  _formatted.resize(WholeCharactersWithin(_formatted, kMaxFormattedBytes));
  // Assigned rather than added: this drops TEXT, and the layout that must follow sets the vertex
  // flags afresh.
  _dirty = LAYOUT;
  _bounds_dirty = true;
}

// A pen walks the text from (0, 0) and leaves one record per glyph, or two with a shadow. Lines
// end at '|' or, in a fixed box, at the last blank before the edge. _line_ends keeps the record
// index after each line, which the alignment pass at the end uses to shift line by line.
void CLabel::LayoutGlyphs() {
  const FontData& font = LocaleFont(_style.font);
  const float h = _style.height;
  const float pitch = _style.spacing * h;
  const bool shadow = _style.shadow;
  const unsigned n = core::utf8_length(_formatted);
  // An upper limit, trimmed after the walk: "A|B" with a shadow reserves 6 records and uses 4.
  const size_t needed = shadow ? 2u * n : n;
  if (_glyphs.size() < needed) _glyphs.resize(needed);

  int count = 0;
  int line_start = 0;
  int last_space = -1;
  float widest = 0.0f;
  float pen_x = 0.0f;
  float pen_y = 0.0f;
  _line_ends.clear();
  const float box_width = GetBaseSize().x;

  const char* p = _formatted.data();
  const char* end = p + _formatted.size();
  while (p < end) {
    uint32_t c = core::utf8_get(p, end);
    p += CharBytes(p, end);
    if (c == '|') {
      if (p < end && *p == '|') {
        ++p;  // "||" is one literal '|'
      } else {
        // A line without records adds no end, yet the pen still moves down, so blank lines keep
        // their height.
        if (count > line_start) {
          _line_ends.push_back(count);
          line_start = count;
          widest = std::max(widest, _glyphs[count - 1].layout.right);
        }
        pen_x = 0.0f;
        last_space = -1;
        pen_y += pitch;
        continue;
      }
    } else if (c == ' ') {
      // The index the blank's own record is about to take, which is its shadow record when there
      // is one.
      last_space = count;
    }

    const FontGlyph& glyph = font.GetGlyph(c);
    // A zero aspect marks a character the font cannot show; it takes no room in the line.
    if (glyph.aspect == 0.0f) {
      log::Debug("CLabel: unicode symbol %u in label '%s' not valid or not present.", c, _alias.c_str());
      continue;
    }
    const float w = glyph.aspect * h;
    // The offset moves the pen for good: with offset 1, width 10 and advance 1, a glyph at pen 0
    // covers 1 to 11 and leaves the pen at 12, plus tracking.
    pen_x += glyph.offset;
    const core::rect placed(pen_x, pen_y, pen_x + w, pen_y + h);
    if (shadow) {
      LabelGlyph& record = _glyphs[count++];
      record.code = c;
      record.texture = glyph.rect;
      record.layout = core::rect(placed.left + _style.shadow_offset.x, placed.top + _style.shadow_offset.y,
                                 placed.right + _style.shadow_offset.x, placed.bottom + _style.shadow_offset.y);
    }
    LabelGlyph& record = _glyphs[count++];
    record.code = c;
    record.texture = glyph.rect;
    record.layout = placed;
    pen_x += w + glyph.advance + _style.tracking;

    // Reaching the width exactly also breaks, and a word without a blank before it runs past the
    // box. For "aaa bbb" with glyphs 20 wide, no gaps and a box of 100, the first b fills 80 to
    // 100, so start is 4 and that b moves by -80 to the next line.
    if (_fixed_box && pen_x >= box_width && last_space >= 0) {
      pen_y += pitch;
      pen_x = 0.0f;
      // A blank without a glyph of its own placed nothing: never point past the records.
      const int start = std::min(last_space + (shadow ? 2 : 1), count);
      if (start < count) {
        // Measured from the glyph and not from its shadow, so the glyph lands at 0 and the shadow
        // keeps its offset.
        const float dx = -_glyphs[shadow ? start + 1 : start].layout.left;
        for (int i = start; i < count; ++i) {
          core::rect& r = _glyphs[i].layout;
          r = core::rect(r.left + dx, r.top + pitch, r.right + dx, r.bottom + pitch);
        }
        pen_x = _glyphs[count - 1].layout.right + glyph.advance + _style.tracking;
      }
      _line_ends.push_back(start);
      // The blank stays at the end of the old line and counts towards its width.
      if (start > 0) widest = std::max(widest, _glyphs[start - 1].layout.right);
      line_start = start;
      last_space = -1;
    }
  }
  _glyphs.resize(count);
  if (count > line_start) {
    _line_ends.push_back(count);
    widest = std::max(widest, _glyphs[count - 1].layout.right);
  }
  // The last line counts with its height, not the pitch: two lines of height 20 with spacing 1.5
  // give 30 + 20 = 50.
  const float block_height = pen_y + h;

  const int h_align = _style.h_align;
  const int v_align = _style.v_align;
  if (h_align != alignment::LEFT || v_align != alignment::TOP) {
    const core::vec2 box = GetBaseSize();
    float dy = 0.0f;
    if (v_align != alignment::TOP) {
      dy = _fixed_box ? box.y - block_height : -block_height;
      if (v_align == alignment::CENTER) dy *= 0.5f;
    }
    int from = 0;
    for (const int to : _line_ends) {
      float dx = 0.0f;
      if (h_align != alignment::LEFT && to > from) {
        const float line_right = _glyphs[to - 1].layout.right;
        // A line ending at 60 in a box of 100 moves by 40 for right and 20 for centre. Without a
        // box the position is the anchor, and it moves by -60 or -30.
        dx = _fixed_box ? box.x - line_right : -line_right;
        if (h_align == alignment::CENTER) dx *= 0.5f;
      }
      for (int i = from; i < to; ++i) {
        core::rect& r = _glyphs[i].layout;
        r = core::rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
      }
      from = std::max(from, to);
    }
  }

  // A label without a box learns its size only here, so GetBounds has to prepare it first.
  if (!_fixed_box) SetBaseSize(widest, block_height, false);

  const size_t vertices = 4u * static_cast<size_t>(count);
  // The vertex list only grows; _quads.count says how many quads are valid after a shorter text.
  if (_quads.vertices.size() < vertices) {
    BatchVertex fresh;
    fresh.z = 0.5f;
    _quads.vertices.resize(vertices, fresh);
  }
  _quads.count = count;
  // Vertices built from the old records are stale now, so their parts are asked for again, with
  // REVEAL added for a partly shown text.
  _dirty = 0x7F | (_visible_fraction != 1.0f ? REVEAL : 0u);
  _bounds_dirty = true;
}

// Rewrites only the vertex parts whose flags are set. The scaled rectangle and turned corners are
// kept in each record, so a mere move just adds the new anchor to them.
void CLabel::BuildVertices() {
  const unsigned dirty = _dirty;
  _dirty = 0;
  const int count = _quads.count;
  if (count == 0) return;

  const float angle = GetAngle();
  const bool turned = angle != 0.0f;
  const float sx = GetScaleFactorX();
  const float sy = GetScaleFactorY();
  const float cos_a = turned ? std::cos(angle * core::kDegreesToRadians) : 1.0f;
  const float sin_a = turned ? std::sin(angle * core::kDegreesToRadians) : 0.0f;
  // The text offset is added after scale and rotation, so neither changes it; HitTest takes it off
  // in the same way.
  const core::vec2 anchor = GetPosition() + _text_offset;

  const float transparency = GetTransparency();
  const uint32_t text_color = Faded(_style.color, transparency);
  const uint32_t shadow_color = Faded(_style.shadow_color, transparency);

  // Reveal: the share of visible characters (blanks and '|' are not counted).
  unsigned total = 0;
  // A colour change must run the reveal too, or the fresh colours would make hidden characters
  // visible again.
  const bool revealing = (dirty & (COLOR | REVEAL)) && _visible_fraction < 1.0f;
  if (revealing) {
    const char* p = _formatted.data();
    const char* end = p + _formatted.size();
    while (p < end) {
      const uint32_t c = core::utf8_get(p, end);
      if (c != ' ' && c != '|') ++total;
      p += CharBytes(p, end);
    }
  }
  unsigned k = 0;

  for (int i = 0; i < count; ++i) {
    LabelGlyph& glyph = _glyphs[i];
    BatchVertex* v = &_quads.vertices[4u * static_cast<size_t>(i)];
    if (dirty & SCALE) {
      const core::rect& l = glyph.layout;
      glyph.scaled = core::rect(l.left * sx, l.top * sy, l.right * sx, l.bottom * sy);
    }
    const core::rect& s = glyph.scaled;
    if (dirty & (SCALE | ANGLE)) {
      const core::vec2 corners[4] = {{s.left, s.top}, {s.right, s.top}, {s.right, s.bottom}, {s.left, s.bottom}};
      for (int c = 0; c < 4; ++c)
        glyph.corners[c] =
            core::vec2(corners[c].x * cos_a - corners[c].y * sin_a, corners[c].x * sin_a + corners[c].y * cos_a);
    }
    if (dirty & (SCALE | ANGLE | POSITION)) {
      if (turned) {
        for (int c = 0; c < 4; ++c) {
          v[c].x = anchor.x + glyph.corners[c].x;
          v[c].y = anchor.y + glyph.corners[c].y;
        }
      } else {
        v[0].x = v[3].x = anchor.x + s.left;
        v[1].x = v[2].x = anchor.x + s.right;
        v[0].y = v[1].y = anchor.y + s.top;
        v[2].y = v[3].y = anchor.y + s.bottom;
      }
    }
    if (dirty & UV) {
      const core::rect& t = glyph.texture;
      const float u0 = t.left / _font_texture_size.x, u1 = t.right / _font_texture_size.x;
      const float v0 = t.top / _font_texture_size.y, v1 = t.bottom / _font_texture_size.y;
      v[0].u = v[3].u = u0;
      v[1].u = v[2].u = u1;
      v[0].v = v[1].v = v0;
      v[2].v = v[3].v = v1;
    }
    if (dirty & (COLOR | REVEAL)) {
      const bool is_shadow = _style.shadow && i % 2 == 0;
      uint32_t color = is_shadow ? shadow_color : text_color;
      // A shadow record shares its glyph's place in the reveal.
      if (!is_shadow && glyph.code != ' ' && glyph.code != '|') ++k;
      // The shadow comes before its glyph, when k has not yet counted that glyph, hence the added
      // one.
      const unsigned place = is_shadow && glyph.code != ' ' && glyph.code != '|' ? k + 1 : k;
      // Blanks ahead of the first visible character have place 0 and keep their colour; the test
      // also keeps the unsigned place - 1 below from wrapping.
      if (revealing && total != 0 && place != 0 &&
          static_cast<float>(place) / static_cast<float>(total) > _visible_fraction) {
        int alpha = 0;
        // "ABCD" at fraction 0.625 shows A and B fully. C has 0.625 * 4 - 2 = 0.5 left, so a soft
        // reveal turns alpha 255 into 127 while a hard one gives 0, and D stays hidden in both.
        const float shown = _visible_fraction * static_cast<float>(total) - static_cast<float>(place - 1);
        if (_soft_reveal && _visible_fraction > static_cast<float>(place - 1) / static_cast<float>(total))
          alpha = static_cast<int>(static_cast<float>(color >> 24) * shown);
        color = WithAlpha(color, alpha);
      }
      for (int c = 0; c < 4; ++c) v[c].colour = color;
    }
    if (dirty & DEPTH)
      for (int c = 0; c < 4; ++c) v[c].z = _style.z_order;
  }
}

void CLabel::OnRender() {
  Prepare();
  if (kernel::graphics.Get() != nullptr && kernel::graphics.IsAlive()) kernel::graphics->DrawQuads(_quads);
}

const core::rect& CLabel::GetBounds() {
  if (!_bounds_dirty) return _bounds;
  Prepare();
  const core::vec2 position = GetPosition();
  const core::vec2 size = GetSize();
  core::rect b(position.x, position.y, position.x + size.x, position.y + size.y);
  // Repeats the shift LayoutGlyphs gave the glyphs around the anchor. With a fixed box the text is
  // aligned inside it, so the box itself does not move.
  if (!_fixed_box) {
    float dx = 0.0f;
    float dy = 0.0f;
    if (_style.h_align == alignment::CENTER) dx = -size.x * 0.5f;
    if (_style.h_align == alignment::RIGHT || _style.h_align == alignment::BOTTOM) dx = -size.x;
    if (_style.v_align == alignment::CENTER) dy = -size.y * 0.5f;
    if (_style.v_align == alignment::BOTTOM || _style.v_align == alignment::RIGHT) dy = -size.y;
    b = core::rect(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
  }
  const float angle = GetAngle();
  if (angle != 0.0f) {
    const float cos_a = std::cos(angle * core::kDegreesToRadians);
    const float sin_a = std::sin(angle * core::kDegreesToRadians);
    const core::vec2 corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    core::rect turned(position.x, position.y, position.x, position.y);
    for (int c = 0; c < 4; ++c) {
      const float x = corners[c].x - position.x;
      const float y = corners[c].y - position.y;
      const float tx = position.x + x * cos_a - y * sin_a;
      const float ty = position.y + x * sin_a + y * cos_a;
      // The first corner seeds the rectangle, so the label's position does not widen it. A 100 by
      // 20 box at (0, 0) turned by 90 degrees spans -20 to 0 across and 0 to 100 down.
      if (c == 0) turned = core::rect(tx, ty, tx, ty);
      turned.left = std::min(turned.left, tx);
      turned.right = std::max(turned.right, tx);
      turned.top = std::min(turned.top, ty);
      turned.bottom = std::max(turned.bottom, ty);
    }
    b = turned;
  }
  _bounds = b;
  _bounds_dirty = false;
  return _bounds;
}

// Threshold 0 asks only for the bounds, while 1 to 255 also needs a glyph pixel of at least that
// alpha. No alpha exceeds 255, so a higher threshold never hits.
bool CLabel::HitTest(float x, float y, unsigned alpha_threshold) {
  if (alpha_threshold > 255) return false;
  const core::rect& bounds = GetBounds();
  if (!Contains(bounds, x, y)) return false;
  if (alpha_threshold == 0) return true;

  const core::vec2 position = GetPosition();
  // Undoes BuildVertices backwards, first anchor, then angle, then scale, so the point can be
  // compared with the unscaled layout rectangles.
  float px = x - position.x - _text_offset.x;
  float py = y - position.y - _text_offset.y;
  const float angle = GetAngle();
  if (angle != 0.0f) {
    const float back = (360.0f - angle) * core::kDegreesToRadians;
    const float cos_a = std::cos(back);
    const float sin_a = std::sin(back);
    const float rx = px * cos_a - py * sin_a;
    const float ry = px * sin_a + py * cos_a;
    px = rx;
    py = ry;
  }
  px /= GetScaleFactorX();
  py /= GetScaleFactorY();

  const int step = _style.shadow ? 2 : 1;
  // Starts at 1 and steps by 2 with a shadow, so a shadow is never hit.
  for (size_t i = _style.shadow ? 1 : 0; i < _glyphs.size(); i += step) {
    const LabelGlyph& glyph = _glyphs[i];
    const core::rect& l = glyph.layout;
    if (!Contains(l, px, py)) continue;
    const core::rect& t = glyph.texture;
    const float lw = l.right - l.left;
    const float lh = l.bottom - l.top;
    // A point at 15 in a glyph from 10 to 20, whose texture part runs from 40 to 60, reads texel
    // 40 + 5 * 20 / 10 = 50.
    const float tx = t.left + (lw > 0.0f ? (px - l.left) * (t.right - t.left) / lw : 0.0f);
    const float ty = t.top + (lh > 0.0f ? (py - l.top) * (t.bottom - t.top) / lh : 0.0f);
    // Where no pixel can be read, here or in the next two tests, the glyph's rectangle alone
    // counts as a hit.
    if (!(tx >= 0.0f && ty >= 0.0f && tx < _font_texture_size.x && ty < _font_texture_size.y)) return true;
    if (!_quads.texture) return true;
    const auto* pixels = static_cast<const uint32_t*>(_quads.texture->Lock(true));
    if (!pixels) return true;
    const int width = _quads.texture->GetWidth();
    const uint32_t pixel = pixels[static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)];
    _quads.texture->Unlock();
    // The first glyph that contains the point decides, even if a later one overlaps it there.
    return (pixel >> 24) >= alpha_threshold;
  }
  return false;
}

}  // namespace zant
