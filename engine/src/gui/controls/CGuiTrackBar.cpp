/*
 * Lets the user pick an integer by dragging a thumb, pressing arrows or clicking the track,
 * horizontally or vertically. ApplyKind builds the pieces and works out _track_start and
 * _track_length, which PlaceThumb uses to turn the value into a position and ValueAt to turn a
 * position back into a value. User input goes through SetValue, which clamps, tells the receiver
 * and then updates thumb, back colour and filled part. OnLeftDown records the part being held in
 * _pressed_part, which steers dragging and hovering until Release clears it.
 */
#include "gui/controls/CGuiTrackBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/picture.h"
#include "gui/IGuiEventReceiver.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/GuiControlHelpers.h"
#include "kernel/IMouse.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/GuiTrackBarDesc.h"
#include "resources/IGuiCache.h"
#include "resources/ISpriteCache.h"
#include "resources/SpriteDesc.h"
#include "resources/resources.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

core::vec2 TrackBarMousePosition() {
  if (!kernel::mouse.IsAlive()) return {};
  return {static_cast<float>(kernel::mouse->GetX()), static_cast<float>(kernel::mouse->GetY())};
}

// Arrows and thumb are optional, so an empty pointer counts as a miss.
bool TrackBarPartHit(const std::shared_ptr<CGuiGlyph>& part, const core::vec2& point) {
  return part && part->HitTest(point.x, point.y);
}

uint32_t MixTrackBarChannel(uint32_t filled, uint32_t empty, int shift, int value) {
  const float f = static_cast<float>((filled >> shift) & 0xFFu);
  const float e = static_cast<float>((empty >> shift) & 0xFFu);
  // The value itself is the percentage of the filled colour. With channels of 200 filled and 100
  // empty, a value of 25 gives 50 + 75 = 125.
  const float mixed = f * static_cast<float>(value) / 100.0f + e * (100.0f - static_cast<float>(value)) / 100.0f;
  // Outside 0..100 the mix leaves a byte; clamped, it cannot carry into its neighbour.
  return static_cast<uint32_t>(std::clamp(std::trunc(mixed), 0.0f, 255.0f));
}

}  // namespace

CGuiTrackBar::CGuiTrackBar(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 2, 1) {
  const std::string kind_name = node.GetAttribute("kind");
  const GuiTrackBarDesc* kind = resources::gui.IsAlive() ? resources::gui->GetTrackBarKind(kind_name.c_str()) : nullptr;
  if (kind != nullptr) {
    ApplyKind(kind, node);
    return;
  }
  GuiTrackBarDesc inline_kind;
  ParseTrackBarKind(node, inline_kind);
  ApplyKind(&inline_kind, node);
}

CGuiTrackBar::~CGuiTrackBar() = default;

void CGuiTrackBar::ApplyKind(const GuiTrackBarDesc* kind, const CXmlNode& node) {
  if (kind == nullptr) {
    log::Warning("Track bar '%s': kind not set. Control ignored.", GetId().c_str());
    return;
  }
  // The size has to be settled first: the back, the far arrow and the track length are all
  // measured from it.
  if (GetWidth() == 0.0f && GetHeight() == 0.0f) SetSize(kind->size.x, kind->size.y);
  _horizontal = !kind->vertical;
  if (kind->has_back) BuildBack(*kind);

  const float x = GetX();
  const float y = GetY();
  if (kind->has_arrows) {
    const GuiGlyphPart& first = kind->decrease_arrow;
    const GuiGlyphPart& second = kind->increase_arrow;
    _decrease_glyph = std::make_shared<CGuiGlyph>(&first, x + first.offset.x, y + first.offset.y, nullptr, 0.0f, 0.0f,
                                                  _mouse_transparency);
    // The second arrow hangs from the far end along the bar. At x = 10 with a width of 200 and an
    // arrow 16 wide it lands at 194, before its offset.
    const float far_x = _horizontal ? x + GetWidth() - second.width + second.offset.x : x + second.offset.x;
    const float far_y = _horizontal ? y + second.offset.y : y + GetHeight() - second.height + second.offset.y;
    _increase_glyph = std::make_shared<CGuiGlyph>(&second, far_x, far_y, nullptr, 0.0f, 0.0f, _mouse_transparency);
  }
  if (kind->has_thumb) {
    // thumb_margin.x is the space before the track whichever way the bar runs, so it is added on
    // the axis of travel.
    _thumb_offset = kind->thumb_offset;
    (_horizontal ? _thumb_offset.x : _thumb_offset.y) += kind->thumb_margin.x;
    _thumb = std::make_shared<CGuiGlyph>(&kind->thumb, x + _thumb_offset.x, y + _thumb_offset.y, nullptr, 0.0f, 0.0f,
                                         _mouse_transparency);
    _pressed_delay = kind->pressed_delay;
  }

  core::vec2 margin;
  // The thumb's own margin takes precedence; the back's margin serves only a bar without a thumb.
  if (kind->has_thumb) {
    margin = kind->thumb_margin;
  } else if (kind->has_back) {
    margin = kind->margin;
  }
  const float thumb_length = !_thumb ? 0.0f : _horizontal ? _thumb->GetWidth() : _thumb->GetHeight();
  // This is the distance the thumb's centre can travel. With a width of 200, margins of 10 and 10
  // and a thumb of 20 it is 160, and it starts 20 from the left edge, so the thumb's own edges
  // stay within the margins.
  _track_length = (_horizontal ? GetWidth() : GetHeight()) - margin.x - margin.y - thumb_length;
  _track_start = (_horizontal ? x : y) + margin.x + thumb_length / 2.0f;

  const CXmlNode value = node.GetChild("Value");
  // Without a Value child the limits and the step keep the values they already have.
  if (value.IsValid()) {
    _min = value.GetAttributeInt("min", 0);
    _max = value.GetAttributeInt("max", 0);
    _step = value.GetAttributeInt("step", 0);
  }
  // The thumb is placed first because UpdateFilled measures up to its centre.
  PlaceThumb();
  UpdateBackColor();
  UpdateFilled();
}

void CGuiTrackBar::BuildBack(const GuiTrackBarDesc& kind) {
  _tiled = kind.tiled;
  if (!resources::sprites.IsAlive()) return;
  const SpriteDesc& desc = resources::sprites->GetSprite(kind.back_sprite);
  _back.clear();
  const float along = _horizontal ? GetX() : GetY();
  const float extent = _horizontal ? GetWidth() : GetHeight();
  const float start = along + kind.margin.x;
  const float end = along + extent - kind.margin.y;
  const float across = _horizontal ? GetY() + kind.back_offset.y : GetX() + kind.back_offset.x;
  const float shift = _horizontal ? kind.back_offset.x : kind.back_offset.y;
  // Turns a distance along the bar into a point, so the code below need not care about the
  // direction.
  const auto place = [&](float position) {
    return _horizontal ? core::vec2(position + shift, across) : core::vec2(across, position + shift);
  };
  const float tile =
      _horizontal ? desc.source_rect.right - desc.source_rect.left : desc.source_rect.bottom - desc.source_rect.top;

  // A tile of no length would never reach the end: such a back is stretched instead.
  if (_tiled && tile > 0.0f) {
    // Tiles run until the end is covered. From 0 to 100 with a tile of 40 they start at 0, 40 and
    // 80, and the last sticks out by 20.
    for (float position = start; end > position; position += tile) {
      const core::vec2 at = place(position);
      auto sprite = std::make_shared<CSprite>(desc, at.x, at.y, 0.0f, 0.0f, 0.0f);
      const float overrun = position + tile - end;
      if (overrun > 0.0f) {
        // Source and drawn size lose the same amount, so the last tile is cut off and not
        // squeezed.
        core::rect source = sprite->GetSourceRect();
        (_horizontal ? source.right : source.bottom) -= overrun;
        sprite->SetSourceRect(source);
        _horizontal ? sprite->Grow(-overrun, 0.0f) : sprite->Grow(0.0f, -overrun);
      }
      _back.push_back(std::move(sprite));
    }
  } else if (end > start) {
    const core::vec2 at = place(start);
    const float width = _horizontal ? end - start : 0.0f;
    const float height = _horizontal ? 0.0f : end - start;
    _back.push_back(std::make_shared<CSprite>(desc, at.x, at.y, width, height, 0.0f));
    // Only a stretched back can have a filled sprite; it lies exactly over the back.
    if (!_tiled && !kind.filled_sprite.empty()) {
      _filled.push_back(std::make_shared<CSprite>(resources::sprites->GetSprite(kind.filled_sprite), at.x, at.y, width,
                                                  height, 0.0f));
    }
  }
  if (!_filled.empty()) {
    // The uncropped rectangle, size and position. UpdateFilled changes the sprite itself, so it
    // needs these to start from each time.
    _filled_rect = _filled.front()->GetSourceRect();
    _filled_size = _filled.front()->GetSize();
    _filled_origin = _filled.front()->GetPosition();
  }
  _empty_color = kind.empty_color;
  _filled_color = kind.filled_color;
}

// With limits of 0 and 200, a value of 50, a track of 160 starting at 20 and a thumb of 20, the
// travel is 40 and the thumb's near edge goes to 40 + 20 - 10 = 50.
void CGuiTrackBar::PlaceThumb() {
  if (!_thumb) return;
  const float thumb_length = _horizontal ? _thumb->GetWidth() : _thumb->GetHeight();
  // In double: the difference of two ints need not fit an int. An empty range puts the
  // thumb at the track's start.
  const double range = static_cast<double>(_max) - _min;
  const float travel =
      range == 0.0 ? 0.0f : static_cast<float>((static_cast<double>(_value) - _min) / range * _track_length);
  const float p = travel + _track_start - thumb_length / 2.0f;
  if (_horizontal) {
    _thumb->SetPosition(p, GetY() + _thumb_offset.y);
  } else {
    _thumb->SetPosition(GetX() + _thumb_offset.x, p);
  }
}

void CGuiTrackBar::UpdateBackColor() {
  // Two equal colours mean there is nothing to blend, and the back keeps the colour it has.
  if (_back.empty() || _empty_color == _filled_color) return;
  // The alpha of both colours is ignored; the back is always tinted opaque.
  const uint32_t color = 0xFF000000u | MixTrackBarChannel(_filled_color, _empty_color, 16, _value) << 16 |
                         MixTrackBarChannel(_filled_color, _empty_color, 8, _value) << 8 |
                         MixTrackBarChannel(_filled_color, _empty_color, 0, _value);
  for (const std::shared_ptr<CSprite>& sprite : _back) sprite->SetColor(color);
}

void CGuiTrackBar::UpdateFilled() {
  if (_filled.empty() || !_thumb) return;
  CSprite& filled = *_filled.front();
  core::rect source = _filled_rect;
  float extent = 0.0f;
  if (_horizontal) {
    const float centre = _thumb->GetX() + _thumb->GetWidth() / 2.0f;
    // The left edge never moves here, so the sprite's current x will do. A sprite at 0 that is 200
    // wide with the thumb's centre at 60 is filled to 0.3.
    const float f = _filled_size.x > 0.0f ? std::clamp((centre - filled.GetX()) / _filled_size.x, 0.0f, 1.0f) : 0.0f;
    source.right = source.left + (_filled_rect.right - _filled_rect.left) * f;
    extent = _filled_size.x * f;
    filled.SetSourceRect(source);
    filled.SetSize(extent, filled.GetHeight());
  } else {
    // Measured along the track, from the bottom up to the thumb's centre.
    const float bottom = _filled_origin.y + _filled_size.y;
    const float centre = _thumb->GetY() + _thumb->GetHeight() / 2.0f;
    const float f = _filled_size.y > 0.0f ? std::clamp((bottom - centre) / _filled_size.y, 0.0f, 1.0f) : 0.0f;
    source.top = source.bottom - (_filled_rect.bottom - _filled_rect.top) * f;
    extent = _filled_size.y * f;
    filled.SetSourceRect(source);
    filled.SetPosition(filled.GetX(), bottom - extent);
    filled.SetSize(filled.GetWidth(), extent);
  }
  filled.SetVisible(extent > 0.0f);
}

// A value that ends up unchanged after clamping does not reach the receiver. During OnValueChanged
// _value is already the new one, while thumb and back still show the old.
void CGuiTrackBar::SetValue(int value) {
  core::picture::Changed();
  if (value > _max) value = _max;
  if (value < _min) value = _min;
  if (value == _value) return;
  _value = value;
  if (_receiver != nullptr) _receiver->OnValueChanged(this);
  PlaceThumb();
  UpdateBackColor();
  UpdateFilled();
}

// The reverse of PlaceThumb: with a track of 160 from 20 and limits of 0 and 200, coordinate 60
// gives 40 / 160 * 200 = 50. Points beyond the track give the nearest limit and fractions are
// dropped. Callers make sure that _track_length is not zero.
int CGuiTrackBar::ValueAt(float coordinate) const {
  // Clamped before the conversion, so no float outside int is ever converted.
  double value =
      static_cast<double>(coordinate - _track_start) / _track_length * (static_cast<double>(_max) - _min) + _min;
  value = std::min(value, static_cast<double>(_max));
  value = std::max(value, static_cast<double>(_min));
  return static_cast<int>(value);
}

void CGuiTrackBar::UpdateHover(const core::vec2& point) {
  std::shared_ptr<CGuiGlyph> candidate;
  // While the button is held only the held part can light up, so dragging the thumb across an
  // arrow leaves the arrow alone. Otherwise the thumb is asked before the arrows.
  if (_pressed) {
    if (TrackBarPartHit(_pressed_part, point)) candidate = _pressed_part;
  } else {
    for (const std::shared_ptr<CGuiGlyph>* part : {&_thumb, &_increase_glyph, &_decrease_glyph}) {
      if (TrackBarPartHit(*part, point)) {
        candidate = *part;
        break;
      }
    }
  }
  // An unchanged part gets no call, which keeps MouseEnter and MouseLeave in pairs.
  if (candidate == _hovered_part) return;
  if (_hovered_part) _hovered_part->MouseLeave();
  _hovered_part = candidate;
  if (_hovered_part) _hovered_part->MouseEnter();
}

void CGuiTrackBar::OnMouseEnter() {
  UpdateHover(TrackBarMousePosition());
  CGuiControl::OnMouseEnter();
}

void CGuiTrackBar::OnMouseLeave() {
  if (_hovered_part) _hovered_part->MouseLeave();
  _hovered_part.reset();
  CGuiControl::OnMouseLeave();
}

void CGuiTrackBar::OnMouseMove(const core::vec2& position, const core::vec2& /*delta*/) {
  // A thumb as long as the track leaves no length to map a drag onto.
  if (_pressed_part && _pressed_part == _thumb && _track_length != 0.0f)
    SetValue(ValueAt(_horizontal ? position.x : position.y));
  // Comes after SetValue, so the test sees the thumb where the drag has just put it.
  UpdateHover(position);
}

// The value one step away, held inside int.
int CGuiTrackBar::SteppedValue(int direction) const {
  // Added in 64 bits, as a step near the end of int would overflow: 2147483640 plus 10 is held at
  // 2147483647. SetValue then applies the bar's own limits.
  const long long stepped = static_cast<long long>(_value) + static_cast<long long>(direction) * _step;
  return static_cast<int>(
      std::clamp<long long>(stepped, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CGuiTrackBar::PushThumbForAWhile() {
  // An arrow press shows the thumb pushed too. The timer started here ends that in DoUpdate,
  // whether or not the arrow is still held.
  if (_thumb) _thumb->SetPushed(true, false);
  // A negative delay releases the thumb at the next update.
  _press_timer.Restart(static_cast<uint32_t>(std::max(_pressed_delay, 0)));
}

void CGuiTrackBar::OnLeftDown() {
  _pressed = true;
  const core::vec2 point = TrackBarMousePosition();
  // Arrows are tested before the thumb, and the bare track comes last, so a part lying over the
  // track gets the click.
  if (TrackBarPartHit(_decrease_glyph, point)) {
    SetValue(SteppedValue(-1));
    _pressed_part = _decrease_glyph;
    PushThumbForAWhile();
  } else if (TrackBarPartHit(_increase_glyph, point)) {
    SetValue(SteppedValue(1));
    _pressed_part = _increase_glyph;
    PushThumbForAWhile();
  } else if (TrackBarPartHit(_thumb, point)) {
    _pressed_part = _thumb;
  } else if (!_back.empty() && _track_length != 0.0f) {
    SetValue(ValueAt(_horizontal ? point.x : point.y));
    // From here on the click counts as holding the thumb, so the drag continues without a second
    // press. It is set before UpdateHover, which looks only at the held part while the button is
    // down.
    _pressed_part = _thumb;
    UpdateHover(point);
  }
  // There may be no held part, after a click that hit nothing or on a bar without a thumb.
  if (_pressed_part && !_pressed_part->IsPressed()) _pressed_part->SetPushed(true, false);
}

// Shared by button release and lost capture, so a drag that is cut short does not leave a part
// pushed. Calling it again does no harm, as the held part is already cleared.
void CGuiTrackBar::Release() {
  _pressed = false;
  if (_pressed_part) _pressed_part->SetPushed(false, false);
  _pressed_part.reset();
}

void CGuiTrackBar::OnLeftUp() { Release(); }

void CGuiTrackBar::OnCaptureLost() { Release(); }

bool CGuiTrackBar::ContainsPoint(float x, float y) {
  // The visible pieces decide, not the control's rectangle.
  if (HitTestAny(_back, x, y, _mouse_transparency)) return true;
  const core::vec2 point(x, y);
  return TrackBarPartHit(_increase_glyph, point) || TrackBarPartHit(_decrease_glyph, point) ||
         TrackBarPartHit(_thumb, point);
}

void CGuiTrackBar::OnEnable() {
  for (CGuiGlyph* part : {_decrease_glyph.get(), _increase_glyph.get(), _thumb.get()})
    if (part != nullptr) part->Enable();
}

void CGuiTrackBar::OnDisable() {
  for (CGuiGlyph* part : {_decrease_glyph.get(), _increase_glyph.get(), _thumb.get()})
    if (part != nullptr) part->Disable();
}

bool CGuiTrackBar::DoUpdate(float dt) {
  UpdateAll(_back, dt);
  UpdateAll(_filled, dt);
  for (CGuiGlyph* part : {_decrease_glyph.get(), _increase_glyph.get(), _thumb.get()})
    if (part != nullptr) part->Update(dt);
  if (_press_timer.IsExpired()) {
    // Stopped so that the release happens once per press and not at every update.
    _press_timer.Stop();
    if (_thumb) _thumb->SetPushed(false, false);
  }
  return true;
}

// Back, filled part, arrows, then the thumb on top of them all.
void CGuiTrackBar::DoRender() {
  RenderAll(_back);
  RenderAll(_filled);
  for (CGuiGlyph* part : {_decrease_glyph.get(), _increase_glyph.get(), _thumb.get()})
    if (part != nullptr) part->Render();
}

bool CGuiTrackBar::OnMoving(float& x, float& y) {
  const float dx = x - GetX();
  const float dy = y - GetY();
  MoveAllBy(_back, dx, dy);
  MoveAllBy(_filled, dx, dy);
  // The origin and _track_start are absolute coordinates. Left behind, they would send the filled
  // part or the thumb back to the old place at the next change of value.
  _filled_origin = _filled_origin + core::vec2(dx, dy);
  for (CGuiGlyph* part : {_decrease_glyph.get(), _increase_glyph.get(), _thumb.get()})
    if (part != nullptr) part->MoveBy(core::vec2(dx, dy));
  _track_start += _horizontal ? dx : dy;
  return true;
}

std::string CGuiTrackBar::Describe(CXmlNode* node) { return DescribeControl("trackbar", "kind", node); }

// Built up from the pieces themselves, so a thumb or arrow that sticks out beyond the control's
// size is included.
core::rect CGuiTrackBar::GetBounds() {
  core::rect bounds;
  for (const std::shared_ptr<CSprite>& sprite : _back) ExtendBounds(bounds, sprite->GetBounds());
  for (CGuiGlyph* part : {_decrease_glyph.get(), _increase_glyph.get(), _thumb.get()})
    if (part != nullptr) ExtendBounds(bounds, part->GetBounds());
  return bounds;
}

}  // namespace zant
