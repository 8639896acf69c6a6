#include "objects/CGfxObjectContainer.h"

#include <algorithm>

#include "core/picture.h"
#include "core/zoom.h"
#include "kernel/IGraphics.h"
#include "kernel/RenderState.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "objects/EffectState.h"

namespace zant {

namespace {

constexpr int kChangePosition = EffectState::changed_position;
constexpr int kChangeMove = EffectState::changed_position | EffectState::changed_move;
constexpr int kChangeTransparency = EffectState::changed_transparency;
constexpr int kChangeZoom = EffectState::changed_zoom;
constexpr int kChangeAngle = EffectState::changed_angle;
constexpr int kBlendOne = 2;
constexpr int kClearColourAndDepth = 3;

core::rect ScreenRect() {
  if (!kernel::graphics.IsAlive()) return {};
  return {0.0f, 0.0f, static_cast<float>(kernel::graphics->GetWidth()),
          static_cast<float>(kernel::graphics->GetHeight())};
}

// The target holds premultiplied colour: its sprite adds it as it is and covers what lies
// under it by the target's alpha. The registry answers the same handle for an equal record.
int PremultipliedRenderState(IGraphics& graphics) {
  RenderState premultiplied;
  premultiplied.src_blend = kBlendOne;
  premultiplied.alpha_test = false;
  return graphics.RegisterRenderState(premultiplied);
}

}  // namespace

CGfxObjectContainer::CGfxObjectContainer()
    : AGfxObject(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nullptr), _rect(ScreenRect()) {}

CGfxObjectContainer::CGfxObjectContainer(const CGfxObjectContainer& other)
    : AGfxObject(other),
      IPostEffecter(other),
      _origin(other._origin),
      _transform_children(other._transform_children),
      _render_to_target(other._render_to_target),
      _rect(other._rect),
      _render_mode(other._render_mode),
      _changing(other._changing) {
  const IPostEffecter* source = &other;
  _children.reserve(other._children.size());
  for (const std::shared_ptr<AGfxObject>& child : other._children) {
    std::shared_ptr<AGfxObject> copy = child ? child->Clone() : nullptr;
    if (!copy) continue;
    // A copy takes over its source's post-effecter, which is the source group.
    if (copy->GetPostEffecter() == source) copy->SetPostEffecter(this);
    _children.push_back(std::move(copy));
  }
}

CGfxObjectContainer::~CGfxObjectContainer() {
  _target_sprite.reset();
  _target.reset();
  const IPostEffecter* self = this;
  for (const std::shared_ptr<AGfxObject>& child : _children) {
    if (child && child->GetPostEffecter() == self) child->SetPostEffecter(nullptr);
  }
  _children.clear();
}

void CGfxObjectContainer::AddChild(std::shared_ptr<AGfxObject> child) {
  core::picture::Changed();
  if (child) _children.push_back(std::move(child));
}

std::shared_ptr<AGfxObject> CGfxObjectContainer::GetChild(size_t index) const {
  return index < _children.size() ? _children[index] : nullptr;
}

void CGfxObjectContainer::SetOrigin(float x, float y) {
  _origin = core::vec2(x, y);
  // A kind handed during the update is still owed to the children's own passes.
  const int pending = _updating ? _changing : 0;
  _changing = kChangePosition;
  ReapplyChildren();
  _changing = pending;
}

void CGfxObjectContainer::HandChange(int kind) {
  _changing = kind;
  if (_updating) return;
  ReapplyChildren();
  _changing = 0;
}

void CGfxObjectContainer::ReapplyChildren() {
  // A child's hooks may change the list; each child is held while it is re-applied.
  for (size_t i = 0; i < _children.size(); ++i) {
    const std::shared_ptr<AGfxObject> child = _children[i];
    if (child) child->ReapplyPostEffect();
  }
}

void CGfxObjectContainer::OnPositionChanged() { HandChange(kChangePosition); }

void CGfxObjectContainer::OnMoved() { HandChange(kChangeMove); }

void CGfxObjectContainer::OnTransparencyChanged() {
  UpdateRenderMode();
  _changing = kChangeTransparency;
  if (_updating) return;
  UpdateRenderMode();
  ReapplyChildren();
  _changing = 0;
}

void CGfxObjectContainer::OnScaleChanged() { HandChange(kChangeZoom); }

void CGfxObjectContainer::OnAngleChanged() { HandChange(kChangeAngle); }

void CGfxObjectContainer::ApplyPostEffect(AGfxObject* object, EffectState* state, int /*change_flags*/) {
  if (object == nullptr || state == nullptr) return;
  const core::vec2 own = state->position_base + state->position_delta;
  const core::vec2& position = GetPosition();
  // A position the child already shows calls no hook: a group moved between frames is
  // composed again by each child's own pass, and a sprite's hook re-places its outline.
  const auto offset_position = [&](core::vec2 offset) {
    if (own + offset != object->GetPosition()) object->OffsetPosition(offset.x, offset.y);
  };
  if (_transform_children) {
    core::vec2 shown(position.x + (own.x - _origin.x) * GetScaleFactorX(),
                     position.y + (own.y - _origin.y) * GetScaleFactorY());
    if (_render_mode == render_target) shown = shown - core::vec2(_rect.left, _rect.top);
    offset_position(shown - own);
  } else if (position.x != 0.0f || position.y != 0.0f || (_changing & kChangeMove) != 0) {
    offset_position(position);
  }

  const core::vec2& zoom = GetScale();
  if (zoom.x != 0.0f || zoom.y != 0.0f || (_changing & kChangeZoom) != 0) object->OffsetScale(zoom.x, zoom.y);

  if (GetAngle() != 0.0f || (_changing & kChangeAngle) != 0) object->OffsetAngle(GetAngle());

  const float transparency = GetTransparency();
  if (transparency != 0.0f || (_changing & kChangeTransparency) != 0) {
    // In the target the children keep their own: the sprite carries the group's, and a
    // fade added while drawn directly must not stay on them.
    if (_render_mode == render_direct)
      object->OffsetTransparency(transparency);
    else if (_render_mode == render_target)
      object->OffsetTransparency(0.0f);
  }
}

void CGfxObjectContainer::UpdateRenderMode() {
  const float transparency = GetTransparency();
  if (transparency >= 1.0f) {
    _render_mode = render_nothing;
  } else if (_transform_children && _render_to_target && transparency > 0.0f && _children.size() >= 2) {
    _render_mode = render_target;
  } else {
    _render_mode = render_direct;
  }

  if (_render_mode == render_target) {
    IGraphics* graphics = kernel::graphics.IsAlive() ? kernel::graphics.Get() : nullptr;
    const int width = static_cast<int>(_rect.right - _rect.left);
    const int height = static_cast<int>(_rect.bottom - _rect.top);
    // With alpha: what no child covers must stay see-through.
    if (!_target && graphics != nullptr && width > 0 && height > 0)
      _target = graphics->CreateTarget(width, height, false, true);
    if (!_target) {
      // The kernel has logged why; the group draws directly until asked again.
      _render_to_target = false;
      _render_mode = render_direct;
    } else if (!_target_sprite && graphics != nullptr) {
      _target_sprite = std::make_shared<CSprite>(
          _target->GetTexture(), core::rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
          _rect.left, _rect.top, 0.0f, 0.0f, 0.0f);
      _target_sprite->SetRenderMode(PremultipliedRenderState(*graphics));
    }
  }

  if (_render_mode == render_target) {
    if (_target_sprite) _target_sprite->SetTransparency(transparency);
  } else {
    ReleaseTarget();
  }
}

void CGfxObjectContainer::ReleaseTarget() {
  _target_sprite.reset();
  _target.reset();
}

void CGfxObjectContainer::Play() {
  for (size_t i = 0; i < _children.size(); ++i) {
    const std::shared_ptr<AGfxObject> child = _children[i];
    if (child) child->Play();
  }
}

void CGfxObjectContainer::Stop() {
  for (size_t i = 0; i < _children.size(); ++i) {
    const std::shared_ptr<AGfxObject> child = _children[i];
    if (child) child->Stop();
  }
}

bool CGfxObjectContainer::IsPlaying() const {
  return std::any_of(_children.begin(), _children.end(),
                     [](const std::shared_ptr<AGfxObject>& child) { return child && child->IsBusy(); });
}

std::shared_ptr<AGfxObject> CGfxObjectContainer::Clone() const { return std::make_shared<CGfxObjectContainer>(*this); }

void CGfxObjectContainer::Restart() {
  for (size_t i = 0; i < _children.size(); ++i) {
    const std::shared_ptr<AGfxObject> child = _children[i];
    if (child) child->Restart();
  }
  AGfxObject::Restart();
}

void CGfxObjectContainer::OnUpdate(float /*dt*/) { _updating = true; }

void CGfxObjectContainer::OnAfterUpdate(float dt) {
  UpdateRenderMode();
  for (size_t i = 0; i < _children.size(); ++i) {
    const std::shared_ptr<AGfxObject> child = _children[i];
    if (child) child->Update(dt);
  }
  if (_render_mode == render_target) RenderToTarget();
  _updating = false;
}

void CGfxObjectContainer::RenderToTarget() {
  if (!_target || !kernel::graphics.IsAlive()) return;
  IGraphics& graphics = *kernel::graphics.Get();
  graphics.BeginScene(_target.get());
  // After BeginScene: a device reset inside it would return the blend states to their
  // defaults.
  graphics.SetCoverageAlpha(true);
  graphics.Clear(0, kClearColourAndDepth);
  for (size_t i = 0; i < _children.size(); ++i) {
    const std::shared_ptr<AGfxObject> child = _children[i];
    if (child) child->Render();
  }
  graphics.SetCoverageAlpha(false);
  graphics.EndScene();
}

void CGfxObjectContainer::OnRender() {
  if (_render_mode == render_direct) {
    for (size_t i = 0; i < _children.size(); ++i) {
      const std::shared_ptr<AGfxObject> child = _children[i];
      if (child) child->Render();
    }
  } else if (_render_mode == render_target && _target_sprite) {
    // The sprite's alpha carries the opacity and the global alpha scales only alpha: the
    // premultiplied colour takes both through the vertex grey.
    const float global_alpha = kernel::graphics.IsAlive() ? kernel::graphics->GetGlobalAlpha() : 1.0f;
    const float grey = std::clamp((1.0f - GetTransparency()) * global_alpha, 0.0f, 1.0f);
    const auto level = static_cast<uint32_t>(grey * 255.0f + 0.5f);
    _target_sprite->SetRgb(level * 0x010101u);
    _target_sprite->Render();
  }
}

}  // namespace zant
