/*
 * Shows a value within a range as a bar, either by cropping one sprite (LINEAR) or by choosing one
 * of several images (MULTI_IMAGE), with an optional colour that follows the fill and a crest that
 * rides on its front edge. The setters for value and range mostly store numbers and raise bits in
 * _dirty; DoUpdate then settles the range, moves _value towards _target and refreshes bar, colour
 * and crest in that order. The order matters because the crest takes its place from the bar
 * sprite. That sprite is created by the first refresh that needs it, so it may be missing before
 * then. While the range is empty the bar is neither updated nor drawn.
 */
#include "gui/controls/CGuiProgressBar.h"

#include <cmath>

#include "core/picture.h"
#include "kernel/SafeLog.h"
#include "objects/AEffect.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "resources/IGuiCache.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

// Out of a byte's range either way gives 255, as the colour stages always have.
uint32_t ProgressChannel(core::curve& curve, float ratio) {
  const float value = curve.GetValue(ratio);
  // The negated test also catches NaN. A value such as 255.9 passes and truncates to 255, so the
  // result always fits its eight bits.
  if (!(value >= 0.0f && value < 256.0f)) return 255u;
  return static_cast<uint32_t>(value);
}

// truncate(ratio × 100), kept inside int for a ratio out of any sane range.
int ProgressPercent(float ratio) {
  const float percent = ratio * 100.0f;
  // NaN fails both comparisons as well and ends up at the negative limit. An ordinary ratio of
  // 0.337 gives 33.
  if (!(percent > -1e9f && percent < 1e9f)) return percent > 0.0f ? 1000000000 : -1000000000;
  return static_cast<int>(percent);
}

std::shared_ptr<CSprite> MakeProgressSprite(const std::string& alias, float x, float y, float width, float height) {
  // Without the sprite cache the result is an empty pointer, which the callers test for.
  if (!resources::sprites.IsAlive()) return {};
  return std::make_shared<CSprite>(resources::sprites->GetSprite(alias), x, y, width, height, 0.0f);
}

}  // namespace

CGuiProgressBar::CGuiProgressBar(const CXmlNode& node, IGuiEventReceiver* receiver)
    : CGuiControl(node, receiver, 0, 0) {
  const std::string kind_name = node.GetAttribute("kind");
  const GuiProgressBarDesc* kind =
      resources::gui.IsAlive() ? resources::gui->GetProgressBarKind(kind_name.c_str()) : nullptr;
  if (kind != nullptr) {
    ApplyKind(kind);
    return;
  }
  // The local description only has to last for the call, since ApplyKind copies it.
  GuiProgressBarDesc inline_kind;
  ParseProgressBarKind(node, inline_kind);
  ApplyKind(&inline_kind);
}

CGuiProgressBar::CGuiProgressBar(const GuiProgressBarDesc* kind, float x, float y, float width, float height,
                                 int mouse_transparency)
    : CGuiControl(0, 0, nullptr, 0) {
  AssignPosition(x, y);
  SetSize(width, height);
  ApplyKind(kind);
  _mouse_transparency = mouse_transparency;
}

CGuiProgressBar::~CGuiProgressBar() = default;

void CGuiProgressBar::ApplyKind(const GuiProgressBarDesc* kind) {
  // Set before the null check, so the iterators are valid even when no kind is applied.
  _crest_upper = _crest_lower = _kind.crest_sizes.end();
  if (kind == nullptr) {
    log::Warning("Progress bar '%s': kind not set. Control ignored.", GetId().c_str());
    return;
  }
  // A copy of its own: the speed and the first image's size are adjusted below without touching
  // the caller's description.
  _kind = *kind;
  _kind_applied = true;
  // The kind's size is used only when both dimensions are zero; a control with just one of them
  // set keeps what it has.
  if (GetWidth() == 0.0f && GetHeight() == 0.0f) SetSize(_kind.size.x, _kind.size.y);
  _horizontal = !_kind.vertical;
  // A negative speed would carry the shown value away from its target for ever.
  if (_kind.fill_speed < 0.0f) {
    log::Warning("Progress bar '%s': negative fill_speed %g. Filled at once.", GetId().c_str(),
                 static_cast<double>(_kind.fill_speed));
    _kind.fill_speed = 0.0f;
  }

  if (_kind.has_crest) {
    const float cx = GetX() + _kind.crest_offset.x;
    const float cy = GetY() + _kind.crest_offset.y;
    if (_kind.crest_is_emitter) {
      if (engine::particles.IsAlive()) _crest_emitter = engine::particles->CreateEmitter(_kind.crest, cx, cy, true);
      if (_crest_emitter) {
        _crest_emitter->SetLoop(true);
        // Hidden until RefreshCrest finds the value strictly between the two ends of the range.
        _crest_emitter->SetVisible(false);
      }
    } else {
      _crest_sprite = MakeProgressSprite(_kind.crest, cx, cy, _kind.crest_size.x, _kind.crest_size.y);
      if (_crest_sprite) _crest_sprite->SetVisible(false);
    }
  }

  if (_kind.discretes.empty()) {
    if (_kind.type == progress_type::LINEAR || _kind.type == progress_type::MULTI_IMAGE)
      log::Warning("Progress bar '%s': no discretes. Bar not shown.", GetId().c_str());
  } else {
    // A reference into the bar's own copy, so the size found here is what RefreshLinear and
    // GetCrestPosition read later. Only the first image gets a size this way.
    GuiProgressDiscrete& first = _kind.discretes.front();
    if (first.size.x == 0.0f && first.size.y == 0.0f && resources::sprites.IsAlive()) {
      const core::rect source = resources::sprites->GetSprite(first.sprite).source_rect;
      first.size = {source.right - source.left, source.bottom - source.top};
    }
  }
  // Copying the kind replaced the contents of the map, so the iterators are taken again from the
  // map as it now stands.
  _crest_upper = _crest_lower = _kind.crest_sizes.end();

  if (_kind.has_colors && !_kind.colors.empty()) {
    std::vector<float> keys;
    std::vector<float> channels[4];
    for (const auto& [percent, color] : _kind.colors) {
      // Keys are percentages, the curves are sampled by ratio: 50 becomes 0.5.
      keys.push_back(static_cast<float>(percent) * 0.01f);
      // Channel 0 is alpha, then red, green and blue. 0x80FF4000 splits into 128, 255, 64 and 0.
      for (int c = 0; c < 4; ++c) channels[c].push_back(static_cast<float>((color >> (24 - 8 * c)) & 0xFFu));
    }
    const core::curve_method method = _kind.linear_colors ? core::LinearMethod : core::SplineMethod;
    _alpha_curve.Build(keys, channels[0], method);
    _red_curve.Build(keys, channels[1], method);
    _green_curve.Build(keys, channels[2], method);
    _blue_curve.Build(keys, channels[3], method);
  }
}

// An empty range gives 0 instead of a division by zero. In a range of 20 to 70 a value of 45 gives
// 25 / 50 = 0.5.
float CGuiProgressBar::GetRatio() const { return _min == _max ? 0.0f : (_value - _min) / (_max - _min); }

// The new value becomes the target. With a fill speed and animated set, the shown _value travels
// there over the next updates; otherwise it jumps. The lower limit is applied last, so it wins if
// the range is still inverted.
void CGuiProgressBar::SetValue(float value, bool animated) {
  core::picture::Changed();
  if (value > _max) value = _max;
  if (value < _min) value = _min;
  if (value == _value) return;
  _target = value;
  if (_kind.fill_speed == 0.0f || !animated) _value = value;
  _dirty |= kValueDirty;
}

// Only stores the limits. A value of 80 stays 80 after the range shrinks to 0..50, until the next
// DoUpdate clamps it.
void CGuiProgressBar::SetRange(float min, float max) {
  core::picture::Changed();
  if (min == _min && max == _max) return;
  _min = min;
  _max = max;
  _dirty |= kValueDirty | kRangeDirty;
}

void CGuiProgressBar::SetMin(float min) { SetRange(min, _max); }

void CGuiProgressBar::SetMax(float max) { SetRange(_min, max); }

void CGuiProgressBar::FinishProgress() {
  if (_value == _target) return;
  _value = _target;
  // The bit makes the next update redraw the bar at its final value.
  _dirty |= kValueDirty;
}

const std::shared_ptr<CSprite>& CGuiProgressBar::GetBarSprite() const {
  // Gives the returned reference something lasting to refer to while there is no bar sprite.
  static const std::shared_ptr<CSprite> none;
  return _sprites.empty() ? none : _sprites.front();
}

void CGuiProgressBar::SetTransparency(float transparency) {
  core::picture::Changed();
  if (_crest_sprite) _crest_sprite->SetTransparency(transparency);
  if (_crest_emitter) _crest_emitter->SetTransparency(transparency);
  for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->SetTransparency(transparency);
}

void CGuiProgressBar::AddEffect(const std::shared_ptr<AEffect>& effect) {
  core::picture::Changed();
  if (!effect) return;
  // Each object gets its own clone; the effect passed in is not attached to anything itself.
  if (_crest_sprite) _crest_sprite->AddEffect(effect->Clone());
  if (_crest_emitter) _crest_emitter->AddEffect(effect->Clone());
  for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->AddEffect(effect->Clone());
}

void CGuiProgressBar::RemoveEffects() {
  core::picture::Changed();
  if (_crest_sprite) _crest_sprite->RemoveAllEffects(false);
  if (_crest_emitter) _crest_emitter->RemoveAllEffects(false);
  for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->RemoveAllEffects(false);
}

void CGuiProgressBar::PauseAnimation() {
  if (!_sprites.empty()) _sprites.front()->PauseAnimation();
}

void CGuiProgressBar::ResumeAnimation() {
  if (!_sprites.empty()) _sprites.front()->ResumeAnimation();
}

int CGuiProgressBar::GetAnimationFrame() const { return _sprites.empty() ? -1 : _sprites.front()->GetAnimationFrame(); }

void CGuiProgressBar::SetAnimationFrame(int frame) {
  core::picture::Changed();
  // The animation slot is only reached for a sprite that has an animation.
  if (_sprites.empty() || !_sprites.front()->HasAnimation()) return;
  _sprites.front()->AnimationSlot()->SetFrame(frame);
}

// The middle of the bar's front edge: the right edge when horizontal, the top edge when vertical,
// as such a bar fills upwards. A horizontal sprite at (10, 20) sized 50 by 8 gives (60, 24).
core::vec2 CGuiProgressBar::GetCrestPosition() {
  if (!_sprites.empty()) {
    const CSprite& s = *_sprites.front();
    if (_horizontal) return {s.GetX() + s.GetWidth(), s.GetY() + s.GetHeight() / 2.0f};
    return {s.GetX() + s.GetWidth() / 2.0f, s.GetY()};
  }
  // Without a sprite the front is where filling would begin: the left edge of the first image, or
  // the bottom edge of a vertical one.
  if (_kind.discretes.empty()) return {GetX(), GetY()};
  const GuiProgressDiscrete& d = _kind.discretes.front();
  if (_horizontal) return {GetX() + d.offset.x, GetY() + d.offset.y + d.size.y / 2.0f};
  return {GetX() + d.offset.x + d.size.x / 2.0f, GetY() + d.offset.y + d.size.y};
}

void CGuiProgressBar::Refresh() {
  if (_kind.type == progress_type::LINEAR) {
    RefreshLinear();
  } else if (_kind.type == progress_type::MULTI_IMAGE) {
    RefreshMultiImage();
  }
}

void CGuiProgressBar::RefreshLinear() {
  if (_kind.discretes.empty()) return;
  const GuiProgressDiscrete& d = _kind.discretes.front();
  if (_sprites.empty()) {
    std::shared_ptr<CSprite> sprite =
        MakeProgressSprite(d.sprite, GetX() + d.offset.x, GetY() + d.offset.y,
                           GetWidth() > 0.0f ? GetWidth() : d.size.x, GetHeight() > 0.0f ? GetHeight() : d.size.y);
    if (!sprite) return;
    if (_color != 0xFFFFFFFFu) sprite->SetColor(_color);
    // The uncropped size, kept because the sprite's own size shrinks with the value. Each refresh
    // works from this one, so errors do not add up.
    _full_size = sprite->GetSize();
    _frame = -1;
    _sprites.push_back(std::move(sprite));
  }
  CSprite& sprite = *_sprites.front();
  // The sprite's source rectangle is read only when its frame changes. Between changes it holds
  // the crop made below, and reading that back would crop it twice.
  if (sprite.GetAnimationFrame() != _frame) {
    _full_rect = sprite.GetSourceRect();
    _frame = sprite.GetAnimationFrame();
  }
  const float r = GetRatio();
  core::rect source = _full_rect;
  float extent = 0.0f;
  if (_horizontal) {
    // Source and drawn width shrink by the same ratio, so the picture is cut and not squeezed. At
    // 0.25 a source 200 wide drawn 100 wide becomes 50 drawn as 25.
    source.right = source.left + (_full_rect.right - _full_rect.left) * r;
    extent = _full_size.x * r;
    sprite.SetSourceRect(source);
    sprite.SetSize(extent, sprite.GetHeight());
  } else {
    // Here the bottom stays and the top moves. At 0.25 a height of 80 becomes 20, and the sprite
    // is set 60 lower to keep its bottom edge in place.
    source.top = source.bottom - (_full_rect.bottom - _full_rect.top) * r;
    extent = _full_size.y * r;
    sprite.SetSourceRect(source);
    sprite.SetPosition(sprite.GetX(), GetY() + d.offset.y + (1.0f - r) * _full_size.y);
    sprite.SetSize(sprite.GetWidth(), extent);
  }
  sprite.SetVisible(extent > 0.0f);
}

// Index 0 means no image, 1 to n pick discretes[index - 1]. With a range of 0..100 and four images
// the step is 25: a value of 10 shows nothing, 60 gives 2.4 and so the second image.
void CGuiProgressBar::RefreshMultiImage() {
  const int n = static_cast<int>(_kind.discretes.size());
  if (n == 0) return;
  const float step = (_max - _min) / static_cast<float>(n);
  // Clamped before the conversion; the maximum shows the last image.
  const float position = step == 0.0f ? 0.0f : (_value - _min) / step;
  const int index = position >= static_cast<float>(n) ? n : position > 0.0f ? static_cast<int>(position) : 0;
  if (_sprites.empty()) {
    _image_index = index;
    // No sprite is made for an empty bar; it waits for the first value that reaches an image.
    if (index == 0) return;
    const GuiProgressDiscrete& d = _kind.discretes[static_cast<size_t>(index - 1)];
    std::shared_ptr<CSprite> sprite =
        MakeProgressSprite(d.sprite, GetX() + d.offset.x, GetY() + d.offset.y, d.size.x, d.size.y);
    if (!sprite) return;
    if (_color != 0xFFFFFFFFu) sprite->SetColor(_color);
    _sprites.push_back(std::move(sprite));
    return;
  }
  if (index == _image_index) return;
  _image_index = index;
  CSprite& sprite = *_sprites.front();
  if (index != 0) {
    const GuiProgressDiscrete& d = _kind.discretes[static_cast<size_t>(index - 1)];
    if (resources::sprites.IsAlive()) sprite.SetSprite(resources::sprites->GetSprite(d.sprite));
    sprite.SetPosition(GetX() + d.offset.x, GetY() + d.offset.y);
    // An image with no size of its own is not given one here, which avoids a sprite of zero size.
    if (d.size.x != 0.0f || d.size.y != 0.0f) sprite.SetSize(d.size);
    if (_color != 0xFFFFFFFFu) sprite.SetColor(_color);
  }
  sprite.SetVisible(index != 0);
}

// The colour is worked out again only when the whole percent changes, so 0.501 and 0.509 share one
// colour, sampled at whichever ratio came first.
void CGuiProgressBar::RefreshColor() {
  if (!_kind.has_colors || _kind.colors.empty()) return;
  const float ratio = GetRatio();
  const int p = ProgressPercent(ratio);
  if (p == _color_percent) return;
  _color_percent = p;
  SetBarColor(ProgressChannel(_alpha_curve, ratio) << 24 | ProgressChannel(_red_curve, ratio) << 16 |
              ProgressChannel(_green_curve, ratio) << 8 | ProgressChannel(_blue_curve, ratio));
}

void CGuiProgressBar::RefreshCrest(float dt) {
  if (!_crest_sprite && !_crest_emitter) return;
  const bool at_end = _value == _min || _value == _max;
  if (_crest_sprite) _crest_sprite->SetVisible(!at_end);
  if (_crest_emitter) _crest_emitter->SetVisible(!at_end);
  if (at_end) return;
  const core::vec2 front = GetCrestPosition() + _kind.crest_offset;
  // An emitter follows the front but has no use for the size table below.
  if (_crest_emitter) {
    _crest_emitter->SetPosition(front);
    _crest_emitter->Update(dt);
    return;
  }
  _crest_sprite->SetPosition(front);
  const float ratio = GetRatio();
  const int p = ProgressPercent(ratio);
  if (p != _crest_percent) {
    _crest_percent = p;
    // The upper entry is the first at or above p, the lower one the entry just before it. The
    // search is repeated only when the percent changes.
    _crest_upper = _kind.crest_sizes.lower_bound(p);
    _crest_lower = _kind.crest_sizes.end();
    if (_crest_upper != _kind.crest_sizes.begin()) _crest_lower = std::prev(_crest_upper);
  }
  // With sizes at 20 and 60 percent and the bar at 30, t is 10 / 40 = 0.25, a quarter of the way
  // from the lower size to the upper. Without interpolation the upper size is used as it is; past
  // the last entry the size is left alone. The lower key is below p and the upper is not, so the
  // divisor cannot be zero.
  if (_crest_upper != _kind.crest_sizes.end()) {
    core::vec2 size = _crest_upper->second;
    if (_kind.crest_interpolate && _crest_lower != _kind.crest_sizes.end()) {
      const float t = (ratio * 100.0f - static_cast<float>(_crest_lower->first)) /
                      static_cast<float>(_crest_upper->first - _crest_lower->first);
      const core::vec2& upper = _crest_upper->second;
      const core::vec2& lower = _crest_lower->second;
      size = {upper.x * t + lower.x * (1.0f - t), upper.y * t + lower.y * (1.0f - t)};
    }
    _crest_sprite->SetSize(size);
  }
  _crest_sprite->Update(dt);
}

void CGuiProgressBar::SetBarColor(uint32_t argb) {
  core::picture::Changed();
  if (argb == _color) return;
  // Remembered so that a bar sprite created later starts in this colour.
  _color = argb;
  for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->SetColor(argb);
  if (_crest_sprite) _crest_sprite->SetColor(argb);
}

bool CGuiProgressBar::DoUpdate(float dt) {
  if (!_kind_applied) return true;
  // The range is settled before anything reads the ratio. Inverted limits collapse into an empty
  // range, and both the shown value and its target are pulled inside.
  if ((_dirty & kRangeDirty) != 0) {
    if (_max < _min) _max = _min;
    _value = std::min(std::max(_value, _min), _max);
    _target = std::min(std::max(_target, _min), _max);
  }
  // Leaves the dirty bits as they are, so the pending work is done once the range is no longer
  // empty.
  if (_min >= _max) return true;
  if ((_dirty & kValueDirty) != 0) {
    core::picture::Changed();
    if (_value != _target) {
      const float step = _kind.fill_speed * dt;
      // Snapping on the last step avoids overshooting and makes the two exactly equal, which the
      // test at the end relies on. At speed 20 and a dt of 0.1 the step is 2, so 49 goes straight
      // to 50.
      if (std::fabs(_target - _value) < step) {
        _value = _target;
      } else {
        _value += _target > _value ? step : -step;
      }
    }
    for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->Update(dt);
    Refresh();
    RefreshColor();
    RefreshCrest(dt);
  } else {
    // With the value at rest a running animation may still change the frame, and the new frame has
    // to be cropped too.
    if (!_sprites.empty() && _sprites.front()->IsBusy()) {
      for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->Update(dt);
      Refresh();
    }
    if (_crest_sprite && _crest_sprite->IsBusy()) _crest_sprite->Update(dt);
    if (_crest_emitter && _crest_emitter->IsBusy()) _crest_emitter->Update(dt);
  }
  // The bit stays up while the value is travelling, which is what brings the next update back to
  // move it further.
  if (_value == _target) _dirty &= ~kValueDirty;
  _dirty &= ~kRangeDirty;
  return true;
}

void CGuiProgressBar::DoRender() {
  if (_min >= _max) return;
  for (const std::shared_ptr<CSprite>& sprite : _sprites)
    if (sprite->IsVisible()) sprite->Render();
  if (_crest_sprite && _crest_sprite->IsVisible()) _crest_sprite->Render();
  if (_crest_emitter && _crest_emitter->IsVisible()) _crest_emitter->Render();
}

bool CGuiProgressBar::OnMoving(float& x, float& y) {
  const float dx = x - GetX();
  const float dy = y - GetY();
  for (const std::shared_ptr<CSprite>& sprite : _sprites) sprite->MoveBy(dx, dy);
  if (_crest_sprite) _crest_sprite->MoveBy(dx, dy);
  if (_crest_emitter) _crest_emitter->MoveBy(dx, dy);
  return true;
}

std::string CGuiProgressBar::Describe(CXmlNode* node) { return DescribeControl("progressbar", "kind", node); }

core::rect CGuiProgressBar::GetBounds() {
  // Uses the full size, so the bounds do not shrink with the fill.
  if (_kind.type == progress_type::LINEAR)
    return core::rect(GetX(), GetY(), GetX() + _full_size.x, GetY() + _full_size.y);
  if (_kind.type == progress_type::MULTI_IMAGE && !_sprites.empty()) return _sprites.front()->GetBounds();
  return GetRect();
}

}  // namespace zant
