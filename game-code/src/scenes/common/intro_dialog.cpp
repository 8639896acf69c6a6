#include "scenes/common/intro_dialog.h"

#include <cmath>

#include "controls/screen_fader.h"
#include "core/zoom.h"
#include "effects/CIntroTransformEffect.h"
#include "gui/CPicture.h"
#include "kernel/IGraphics.h"
#include "kernel/IKeyboard.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "objects/AGfxObject.h"
#include "objects/CSprite.h"
#include "objects/EffectState.h"
#include "scenes/common/timeline.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

constexpr int kClearColourAndDepth = 3;

bool Finite(const zant::core::vec2& value) { return std::isfinite(value.x) && std::isfinite(value.y); }

}  // namespace

CIntroDialog::CIntroDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* outer_receiver)
    : CGuiDialogEx(node, outer_receiver, Closed) {
  const bool graphics = zant::kernel::graphics.IsAlive();
  const int video_memory = graphics ? zant::kernel::graphics->GetVideoMemory() : 0;
  const zant::CXmlNodeList pictures = node.GetNodes("Picture");
  for (unsigned i = 0; i < pictures.GetCount(); ++i) AddPicture(pictures.GetNode(i), video_memory > kTargetVideoMemory);
  const zant::CXmlNode fader = node.GetNode("Fader");
  if (fader.IsValid()) {
    _fader = std::make_shared<CScreenFader>(fader, kFaderSpeed);
    AddChild(_fader);
  }
  _timeline = std::make_shared<CTimeline>(node.GetNode("Timeline"), _fader);
  if (graphics) {
    zant::IGraphics& device = *zant::kernel::graphics.Get();
    _render_target = device.CreateTarget(device.GetWidth(), device.GetHeight(), false, true);
  }
}

CIntroDialog::~CIntroDialog() = default;

void CIntroDialog::AddPicture(const zant::CXmlNode& node, bool targets_allowed) {
  auto picture = std::make_shared<zant::CPicture>(node, nullptr);
  picture->SetRenderToTarget(targets_allowed && !node.GetAttributeBool("target_disabled", false));
  const zant::core::vec2 position = node.GetAttributeVec2("pos", zant::core::vec2());
  picture->SetPosition(position.x, position.y);
  const zant::core::vec2 origin = node.GetAttributeVec2("hot_spot", zant::core::vec2());
  picture->SetLayersOrigin(origin.x, origin.y);
  const zant::core::vec2 zoom = node.GetAttributeScale("scale", zant::core::vec2());
  picture->ApplyToLayersXY([](zant::AGfxObject& layer, float x, float y) { layer.SetScale(x, y); }, zoom.x, zoom.y);
  picture->ApplyToLayers([](zant::AGfxObject& layer, float t) { layer.SetTransparency(t); },
                         node.GetAttributeFloat("transparency", 0.0f));
  picture->SetParent(this);
}

void CIntroDialog::DoOpen() {
  _timeline->Reset();
  _control_transforms.clear();
  _snapshot_shown = false;
  _skip_requested = false;
}

bool CIntroDialog::DoUpdate(float dt) {
  if (_timeline->IsFinished()) {
    FinishPlayback();
    return false;
  }
  if (zant::kernel::keyboard.IsAlive() && zant::kernel::keyboard->IsKeyPressed(zant::keys::kEscape)) {
    FinishPlayback();
    return false;
  }
  if (_skip_requested && _timeline->HasSkipPointAhead()) {
    Skip(dt);
    return true;
  }
  if (SnapshotPlays()) {
    _snapshot->Update(dt);
  } else {
    _snapshot_shown = false;
  }
  if (!_snapshot_shown) ProcessTimeline(dt, false, false);
  return true;
}

void CIntroDialog::Skip(float dt) {
  _skip_requested = false;
  _snapshot_shown = false;
  UpdateChildren(dt);
  if (_render_target && zant::kernel::graphics.IsAlive()) {
    zant::IGraphics& graphics = *zant::kernel::graphics.Get();
    graphics.BeginScene(_render_target.get());
    graphics.Clear(0, kClearColourAndDepth);
    Render();
    graphics.EndScene();
  }
  _snapshot_shown = true;
  _timeline->MuteSounds();
  while (ProcessTimeline(kSkipStep, true, false)) UpdateChildren(kSkipStep);
  _timeline->UnmuteSounds();
}

bool CIntroDialog::SnapshotPlays() const { return _snapshot && _snapshot->GetPlayingEffectCount() > 0; }

// The widget's own close: the dialog's would wait for a one-way opening to end first.
void CIntroDialog::FinishPlayback() {
  _timeline->FadeOutSounds();
  zant::AWidget::Close();
}

void CIntroDialog::Render() {
  if (GetOpenState() == Closed) return;
  BeginRender();
  if (GetOpenState() == Closed) return;
  DoRender();
  RenderChildrenTransformed();
  PostRender();
  EndRender();
  GetHinter().Render();
  if (_snapshot_shown && _snapshot) _snapshot->Render();
}

void CIntroDialog::RenderChildrenTransformed() {
  ForEachChild([this](const std::shared_ptr<zant::AWidget>& child) { RenderChildTransformed(*child); });
}

void CIntroDialog::RenderChildTransformed(zant::AWidget& child) {
  const auto found = _control_transforms.find(child.GetId());
  bool transformed = false;
  if (found != _control_transforms.end() && zant::kernel::graphics.IsAlive()) {
    auto* transform = static_cast<CIntroTransformEffect*>(found->second.get());
    zant::EffectState state;
    transform->Apply(0.0f, kTransformChannels, &state);
    const float sx = zant::core::zoom_to_scale(state.zoom_base.x);
    const float sy = zant::core::zoom_to_scale(state.zoom_base.y);
    const float alpha = 1.0f - state.transparency_base;
    // A script's number that is not finite draws the control plainly.
    if (Finite(state.position_base) && std::isfinite(sx) && std::isfinite(sy) && std::isfinite(alpha)) {
      zant::IGraphics& graphics = *zant::kernel::graphics.Get();
      graphics.SetViewTransform(0.0f, 0.0f, state.position_base.x, state.position_base.y, state.angle_base, sx, sy);
      graphics.SetGlobalAlpha(alpha);
      transformed = true;
    }
  }
  child.Render();
  if (transformed) {
    zant::IGraphics& graphics = *zant::kernel::graphics.Get();
    graphics.SetViewTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    graphics.SetGlobalAlpha(1.0f);
  }
}

void CIntroDialog::OnClick(zant::AWidget* /*control*/) {
  if (SnapshotPlays()) return;
  _skip_requested = true;
}
