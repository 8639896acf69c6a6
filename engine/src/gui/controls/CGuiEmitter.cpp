/*
 * Places a particle emitter in the GUI as a control. The constructor creates the emitter through
 * the particle system and applies scale and mode from the node; if none could be created, _emitter
 * stays empty and the other methods do nothing to it. Setters that alter the look first report a
 * changed picture, then forward to the emitter.
 */
#include "gui/controls/CGuiEmitter.h"

#include "core/picture.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AEffect.h"
#include "objects/AEmitter.h"
#include "objects/AnimationFlags.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {
// AEmitter::GetType of the emitters that can loop.
constexpr int kLoopableEmitterType = 2;
}  // namespace

CGuiEmitter::CGuiEmitter(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 0, 1) {
  const std::string alias = node.GetAttribute("emitter");
  const core::vec2 scale = node.GetAttributeVec2("scale", core::vec2());
  const std::string mode = node.GetAttribute("mode");
  if (engine::particles.IsAlive()) _emitter = engine::particles->CreateEmitter(alias, GetX(), GetY(), true);
  if (!_emitter) return;
  // A missing scale reads as (0, 0) and leaves the emitter's own scale alone. One nonzero part is
  // enough to apply both, so (2, 0) sets y to 0.
  if (scale.x != 0.0f || scale.y != 0.0f) _emitter->SetScale(scale.x, scale.y);
  // Without a mode the emitter stays just as the particle system created it; the start and loop
  // rules below apply only when a mode is given.
  if (mode.empty()) return;
  const int flags = ParseAnimationFlags(mode);
  if ((flags & animation::LOOP) != 0) {
    if (_emitter->GetType() == kLoopableEmitterType)
      _emitter->SetLoop(true);
    else
      log::Warning(__LINE__, __FILE__, "emitter \"%s\". loops skipped. you can loop only MP emitter. ", alias.c_str());
  }
  // A mode that lacks AUTOSTART, such as one with LOOP alone, leaves the emitter killed until
  // Start is called.
  if ((flags & animation::AUTOSTART) == 0) _emitter->Kill();
}

CGuiEmitter::~CGuiEmitter() = default;

void CGuiEmitter::Kill() {
  if (_emitter) _emitter->Kill();
}

void CGuiEmitter::Start(bool restart) {
  if (_emitter) _emitter->Start(restart);
}

bool CGuiEmitter::IsEmitting() const { return _emitter && _emitter->IsEmitting(); }

void CGuiEmitter::SetScale(float scale) {
  core::picture::Changed();
  if (_emitter) _emitter->SetScale(scale, scale);
}

void CGuiEmitter::SetLoop(bool loop) {
  core::picture::Changed();
  if (_emitter) _emitter->SetLoop(loop);
}

void CGuiEmitter::SetTransparency(float transparency) {
  core::picture::Changed();
  if (_emitter) _emitter->SetTransparency(transparency);
}

void CGuiEmitter::AddEffect(const std::shared_ptr<AEffect>& effect) {
  core::picture::Changed();
  // The emitter gets its own clone, so the caller's effect can be used for other objects too.
  if (_emitter && effect) _emitter->AddEffect(effect->Clone());
}

void CGuiEmitter::RemoveAllEffects() {
  core::picture::Changed();
  if (_emitter) _emitter->RemoveAllEffects(false);
}

bool CGuiEmitter::OnMoving(float& x, float& y) {
  if (_emitter) _emitter->SetPosition(x, y);
  return true;
}

bool CGuiEmitter::DoUpdate(float dt) {
  if (_emitter) _emitter->Update(dt);
  return true;
}

void CGuiEmitter::DoRender() {
  if (_emitter && _emitter->IsVisible()) _emitter->Render();
}

// A fixed 20 by 20 square around the position, whatever the particles cover: at (100, 50) it runs
// from (90, 40) to (110, 60).
core::rect CGuiEmitter::GetBounds() {
  return core::rect(GetX() - 10.0f, GetY() - 10.0f, GetX() + 10.0f, GetY() + 10.0f);
}

std::string CGuiEmitter::Describe(CXmlNode* node) { return DescribeControl("emitter", "emitter", node); }

}  // namespace zant
