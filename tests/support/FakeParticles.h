// A particles system that answers recording emitters for the names it knows, and records
// every call in one list, in order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/AEmitter.h"
#include "systems/IParticles.h"

namespace zant::test {

using CallList = std::vector<std::string>;

// Records "<alias>.SetPosition(x,y)", ".Move(x,y)", ".Update", ".Render".
class RecordingEmitter final : public AEmitter {
public:
  RecordingEmitter(CallList& calls, const std::string& alias) : AEmitter(alias, 0.0f, 0.0f), _calls(calls) {}
  int GetType() const override { return 99; }
  void StopEmitting() override {}
  // Emits until killed; Start emits again.
  void Kill() override { emitting = false; }
  void Start(bool) override { emitting = true; }
  bool IsEmitting() const override { return emitting; }
  void SetLoop(bool loop) override { looped = loop; }
  bool IsLooped() const override { return looped; }
  bool IsPlaying() const override { return true; }
  std::shared_ptr<AGfxObject> Clone() const override { return nullptr; }

  bool emitting = true;
  bool looped = false;
  // Run after each Render is recorded: a test can draw there as a real emitter would.
  std::function<void()> on_render;

protected:
  void OnPositionChanged() override { Record("SetPosition"); }
  void OnMoved() override { Record("Move"); }
  void OnUpdate(float) override { _calls.push_back(_alias + ".Update"); }
  void OnRender() override {
    _calls.push_back(_alias + ".Render");
    if (on_render) on_render();
  }

private:
  void Record(const char* what);
  CallList& _calls;
};

// Knows the names in `known`; records "CreateEmitter(name,x,y,start)" for every call.
class FakeParticles final : public IParticles {
public:
  explicit FakeParticles(CallList& calls) : _calls(calls) {}
  using IParticles::CreateEmitter;
  std::shared_ptr<AEmitter> CreateEmitter(const char* name, float x, float y, bool start) override;

  std::vector<std::string> known = {"trail", "sparks"};
  std::shared_ptr<RecordingEmitter> last;

private:
  CallList& _calls;
};

}  // namespace zant::test
