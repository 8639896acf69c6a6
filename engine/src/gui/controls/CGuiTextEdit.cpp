/*
 * An editable text field that filters typed characters into _text and shows them through a label
 * with a blinking cursor behind it. OnChar and the setters change _text and raise _dirty; the next
 * DoUpdate builds _shown_text, hands it to the label and moves the cursor to its end. _saved_text
 * holds the text that Escape brings back. The receiver, if there is one, hears of typed changes,
 * of the end of editing and of refused characters.
 */
#include "gui/controls/CGuiTextEdit.h"

#include "core/picture.h"
#include "core/utf8.h"
#include "gui/IGuiEventReceiver.h"
#include "objects/FontData.h"
#include "objects/TextAlignment.h"
#include "systems/ILocale.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

constexpr float kEditBlinkPeriod = 0.6f;
constexpr float kEditCursorShownAfter = 0.3f;
constexpr int kEditEnter = 13;
constexpr int kEditEscape = 27;
constexpr int kEditBackspace = 8;

// Written out rather than <cctype>, which follows the process locale and stops at 255.
bool IsEditLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c > 127; }
bool IsEditDigit(int c) { return c >= '0' && c <= '9'; }
bool IsEditPunctuation(int c) {
  return (c >= 32 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// "|" marks up label text; doubled it shows once.
std::string EscapeEditBars(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    shown += c;
    if (c == '|') shown += '|';
  }
  return shown;
}

}  // namespace

CGuiTextEdit::CGuiTextEdit(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 2, 1) {
  Load(node);
}

CGuiTextEdit::~CGuiTextEdit() = default;

void CGuiTextEdit::Load(const CXmlNode& node) {
  _text.clear();
  const LabelStyle style =
      engine::locale.IsAlive() ? engine::locale->GetStyle(node.GetAttribute("style")) : LabelStyle();
  _label.SetStyle(style);
  // The text goes in as a parameter of a fixed pattern, so later edits only replace the parameter.
  _label.SetText("%s");
  _label.SetStringParam(_text);

  LabelStyle cursor_style = style;
  // Left and centre make the cursor's position the middle of its left edge, which PlaceCursor puts
  // at the middle of the label's right edge.
  cursor_style.h_align = alignment::LEFT;
  cursor_style.v_align = alignment::CENTER;
  _cursor.SetStyle(cursor_style);
  const std::string cursor = node.GetAttribute("cursor", "_");
  // A single bar would be taken as label markup, so it is doubled.
  _cursor.SetText(cursor == "|" ? "||" : cursor);

  _max_length = node.GetAttributeInt("max_length", 100);
  _max_width = node.GetAttributeInt("max_width", 800);
  _letters = node.GetAttributeBool("letters", true);
  _digits = node.GetAttributeBool("digits", true);
  _punctuation = node.GetAttributeBool("punctuation", true);
  _others = node.GetAttributeBool("others", true);
  _password = node.GetAttributeBool("password", false);
  _lower = node.GetAttributeBool("lower", false);
  _upper = node.GetAttributeBool("upper", false);

  // The label is anchored at its alignment point: centred in a field at 10 that is 200 wide, it
  // goes to 110.
  float x = GetX();
  float y = GetY();
  if (style.h_align == alignment::CENTER) x += GetWidth() / 2.0f;
  if (style.h_align == alignment::RIGHT) x += GetWidth();
  if (style.v_align == alignment::CENTER) y += GetHeight() / 2.0f;
  if (style.v_align == alignment::BOTTOM) y += GetHeight();
  _label.SetPosition(x, y);
  PlaceCursor();
}

// Reads the label's bounds, so it has to run after the label's text or position changes.
void CGuiTextEdit::PlaceCursor() {
  const core::rect bounds = _label.GetBounds();
  _cursor.SetPosition(bounds.right, bounds.top + (bounds.bottom - bounds.top) / 2.0f);
}

// Leaves _saved_text alone, so Escape still returns to the earlier text. Neither this nor
// ResetText applies the typing filters or tells the receiver.
void CGuiTextEdit::SetText(const std::string& text) {
  core::picture::Changed();
  _text = text;
  _dirty = true;
}

void CGuiTextEdit::ResetText(const std::string& text) {
  _text = text;
  _saved_text = text;
  _dirty = true;
}

void CGuiTextEdit::NotifyChanged() {
  if (_receiver != nullptr) _receiver->OnTextChanged(this);
}

void CGuiTextEdit::NotifyDone() {
  if (_receiver != nullptr) _receiver->OnTextDone(this);
}

void CGuiTextEdit::NotifyRejected() {
  if (_receiver != nullptr) _receiver->OnTextRejected(this);
}

bool CGuiTextEdit::Accepts(int c) const {
  if (c == '|') return false;
  bool allowed = false;
  if (IsEditLetter(c)) {
    allowed = _letters;
  } else if (IsEditDigit(c)) {
    allowed = _digits;
  } else if (IsEditPunctuation(c)) {
    allowed = _punctuation;
  } else {
    // Of the characters OnChar passes on, only code 127 gets this far.
    allowed = _others;
  }
  if (!allowed) return false;
  // Only whole code points become valid UTF-8.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
  // The label's font must be able to draw the character; without the locale nothing is accepted.
  return engine::locale.IsAlive() && engine::locale->GetFont(_label.GetStyle().font).HasGlyph(static_cast<unsigned>(c));
}

void CGuiTextEdit::OnChar(int c) {
  if (c == kEditEnter) {
    // Enter makes the current text the one a later Escape restores.
    _saved_text = _text;
    _dirty = true;
    KillFocus();
    NotifyDone();
    return;
  }
  if (c == kEditEscape) {
    _text = _saved_text;
    _dirty = true;
    NotifyChanged();
    NotifyDone();
    KillFocus();
    return;
  }
  if (c == kEditBackspace) {
    // Nothing to delete, so the receiver is not told of a change.
    if (_text.empty()) return;
    core::utf8_pop_back(_text);
    _dirty = true;
    NotifyChanged();
    return;
  }
  if (c < 32) return;

  // Counted in code points, not bytes, so an accented letter uses up one place.
  const int length = static_cast<int>(core::utf8_length(_text));
  if (length >= _max_length) return;
  // The label as last laid out: every character of one frame sees the same width.
  const core::rect bounds = _label.GetBounds();
  const float width = bounds.right - bounds.left;
  const float average = length == 0 ? 0.0f : width / static_cast<float>(length);
  // Stops half an average character short of the limit. Ten characters 200 wide average 20, so
  // with a limit of 205 anything above 195 is full. A full field ignores the key silently; only
  // Accepts leads to OnTextRejected.
  if (width > static_cast<float>(_max_width) - average / 2.0f) return;

  if (!Accepts(c)) {
    NotifyRejected();
    return;
  }
  // Only ASCII letters change case. With both flags set the second line undoes the first, and the
  // result is upper case.
  if (_lower && c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (_upper && c >= 'a' && c <= 'z') c -= 'a' - 'A';
  core::utf8_append(_text, static_cast<uint32_t>(c));
  _dirty = true;
  NotifyChanged();
}

void CGuiTextEdit::OnLeftUp() {
  if (IsHovered() && _receiver != nullptr) _receiver->OnClick(this);
}

bool CGuiTextEdit::DoUpdate(float dt) {
  _blink_time += dt;
  if (_blink_time >= kEditBlinkPeriod) _blink_time -= kEditBlinkPeriod;
  const bool cursor_was_visible = _cursor_visible;
  // Hidden for the first half of each period and shown for the second, and only with focus.
  _cursor_visible = IsFocused() && _blink_time > kEditCursorShownAfter;
  if (_cursor_visible != cursor_was_visible) core::picture::Changed();
  if (_dirty) {
    // One star per code point. Plain text has its bars doubled to survive the label's markup.
    _shown_text = _password ? std::string(core::utf8_length(_text), '*') : EscapeEditBars(_text);
    _label.SetStringParam(_shown_text);
    PlaceCursor();
    _dirty = false;
  }
  _label.Update(dt);
  _cursor.Update(dt);
  return true;
}

void CGuiTextEdit::DoRender() {
  if (_label.IsVisible()) _label.Render();
  if (_cursor_visible && _cursor.IsVisible()) _cursor.Render();
}

bool CGuiTextEdit::OnMoving(float& x, float& y) {
  const float dx = x - GetX();
  const float dy = y - GetY();
  _label.MoveBy(dx, dy);
  _cursor.MoveBy(dx, dy);
  return true;
}

// The text may reach outside the rectangle, so a hit on either counts.
bool CGuiTextEdit::ContainsPoint(float x, float y) {
  return _label.HitTest(x, y, static_cast<unsigned>(_mouse_transparency)) || IsInsideRect(x, y);
}

std::string CGuiTextEdit::Describe(CXmlNode* node) { return DescribeControl("textedit", "style", node); }

core::rect CGuiTextEdit::GetBounds() {
  if (GetWidth() == 0.0f && GetHeight() == 0.0f) return _label.GetBounds();
  return GetRect();
}

}  // namespace zant
