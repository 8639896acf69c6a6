/*
 * Presents an emitter made by engine::magic under _alias as a graphics object. Playback calls and
 * the On... hooks hand their values to _impl, which does the work. Without the service, or when it
 * makes no emitter, _impl stays empty: commands then do nothing and the state queries answer
 * false.
 */
#include "objects/CMagicEmitter.h"

#include <algorithm>

#include "systems/IMagic.h"
#include "systems/IMagicEmitter.h"
#include "systems/engine.h"

namespace zant {

CMagicEmitter::CMagicEmitter(const char* name, float x, float y, bool start) : AEmitter(name, x, y) {
  if (engine::magic.IsAlive()) _impl.reset(engine::magic->CreateEmitter(_alias));
  if (!_impl) return;
  _impl->SetPosition({x, y}, 1);
  if (start) _impl->Start(false);
}

CMagicEmitter::CMagicEmitter(const std::string& name, float x, float y, bool start)
    : CMagicEmitter(name.c_str(), x, y, start) {}

CMagicEmitter::~CMagicEmitter() = default;

void CMagicEmitter::StopEmitting() {
  if (_impl) _impl->StopEmitting();
}

void CMagicEmitter::Kill() {
  if (_impl) _impl->Kill();
}

void CMagicEmitter::Start(bool restart) {
  if (_impl) _impl->Start(restart);
}

bool CMagicEmitter::IsEmitting() const { return _impl && _impl->IsEmitting(); }

void CMagicEmitter::SetLoop(bool loop) {
  if (_impl) _impl->SetLoop(loop);
}

bool CMagicEmitter::IsLooped() const { return _impl && _impl->IsLooped(); }

void CMagicEmitter::Rewind() { Start(true); }

void CMagicEmitter::Play() { Start(true); }

void CMagicEmitter::Stop() { Kill(); }

bool CMagicEmitter::IsPlaying() const { return IsEmitting(); }

// The copy gets an emitter of its own through the constructor, started at once if this one is
// emitting now.
std::shared_ptr<AGfxObject> CMagicEmitter::Clone() const {
  return std::make_shared<CMagicEmitter>(_alias, GetX(), GetY(), IsEmitting());
}

void CMagicEmitter::OnPositionChanged() {
  if (_impl) _impl->SetPosition(GetPosition(), 0);
}

void CMagicEmitter::OnMoved() {
  if (_impl) _impl->SetPosition(GetPosition(), 1);
}

// The value is clamped here, so a transparency of 1.3 reaches the emitter as 1.
void CMagicEmitter::OnTransparencyChanged() {
  if (_impl) _impl->SetTransparency(std::clamp(GetTransparency(), 0.0f, 1.0f));
}

// The emitter takes a single scale, so the two axes are averaged: factors 1 and 3 give 2.
void CMagicEmitter::OnScaleChanged() {
  if (_impl) _impl->SetScale((GetScaleFactorX() + GetScaleFactorY()) * 0.5f);
}

void CMagicEmitter::OnAngleChanged() {
  if (_impl) _impl->SetDirection(GetAngle(), 0);
}

void CMagicEmitter::OnUpdate(float dt) {
  if (_impl) _impl->Update(dt);
}

void CMagicEmitter::OnRender() {
  if (_impl) _impl->Render();
}

}  // namespace zant
