// Doubles for the graphic object tests: an object that records its hooks, a recording
// observer and post-effecter, and small effects (absolute fade, relative mover, and one
// that runs a test's own code in Apply).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/AEffect.h"
#include "objects/AGfxObject.h"
#include "objects/EffectState.h"
#include "objects/IPostEffecter.h"
#include "support/FakeEngineReceivers.h"

namespace zant::test {

class RecordingObject : public AGfxObject {
public:
  explicit RecordingObject(float x = 0.0f, float y = 0.0f, float transparency = 0.0f, float zoom_x = 0.0f,
                           float zoom_y = 0.0f, float angle = 0.0f, IEffectObserver* observer = nullptr)
      : AGfxObject(x, y, transparency, zoom_x, zoom_y, angle, observer) {}
  RecordingObject(const RecordingObject& other) = default;

  using AGfxObject::SetBaseSize;

  bool IsPlaying() const override { return own_playing; }
  std::shared_ptr<AGfxObject> Clone() const override { return std::make_shared<RecordingObject>(*this); }
  void Rewind() override { hooks.push_back("Rewind"); }

  // The hooks called since the last Take, and forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(hooks);
    return taken;
  }

  std::vector<std::string> hooks;
  bool own_playing = false;
  std::function<void(float)> on_update;

protected:
  void OnVisibilityChanged() override { hooks.push_back("Visibility"); }
  void OnPositionChanged() override { hooks.push_back("Position"); }
  void OnMoved() override { hooks.push_back("Moved"); }
  void OnTransparencyChanged() override { hooks.push_back("Transparency"); }
  void OnScaleChanged() override { hooks.push_back("Scale"); }
  void OnAngleChanged() override { hooks.push_back("Angle"); }
  void OnUpdate(float dt) override {
    hooks.push_back("Update");
    if (on_update) on_update(dt);
  }
  void OnAfterUpdate(float /*dt*/) override { hooks.push_back("AfterUpdate"); }
  void OnRender() override { hooks.push_back("Render"); }
};

class RecordingObserver : public IEffectObserver {
public:
  void OnEffectEvent(int event_id, const core::variant& param, const core::variant& param2) override {
    events.push_back({event_id, param, param2});
  }
  std::vector<ObservedEvent> events;
};

class RecordingPostEffecter : public IPostEffecter {
public:
  struct Call {
    AGfxObject* object;
    int flags;
    EffectState state;
  };
  void ApplyPostEffect(AGfxObject* object, EffectState* state, int change_flags) override {
    calls.push_back({object, change_flags, *state});
  }
  std::vector<Call> calls;
};

// Keeps its own clock; Seek and Apply move it. Counts its calls and can run a test's code
// in Apply after writing its channels.
class TestEffect : public AEffect {
public:
  explicit TestEffect(float duration = 1.0f) : _duration(duration) {}
  TestEffect(const TestEffect& other) = default;

  void Seek(int mode, float time) override {
    if (mode == seek_start) _time = 0.0f;
    if (mode == seek_forward) _time += time;
    if (mode == seek_end) _time = _duration;
    ++seeks;
  }
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<TestEffect>(*this); }

  float Time() const { return _time; }
  void Fire(const EffectEvent& event) { FireEvent(event); }

  int applies = 0;
  int seeks = 0;
  std::vector<float> apply_dts;
  std::function<void(TestEffect&, EffectState&)> on_apply;
  std::vector<std::string>* journal = nullptr;

protected:
  void OnAttached() override { Log("Attached"); }
  void OnDetaching() override { Log("Detaching"); }
  void OnTargetChanged() override { Log(GetTarget() ? "TargetSet" : "TargetCleared"); }
  void Apply(float dt, int channel_mask, EffectState* state) override {
    ++applies;
    apply_dts.push_back(dt);
    _time += dt;
    Write(channel_mask, *state);
    if (on_apply) on_apply(*this, *state);
  }
  virtual void Write(int /*channel_mask*/, EffectState& /*state*/) {}
  void Log(const char* what) {
    if (journal) journal->push_back(what);
  }

  float _duration;
  float _time = 0.0f;
};

// Absolute: transparency base from `from` to `to` over the duration; stops itself at the end.
class FadeEffect : public TestEffect {
public:
  FadeEffect(float from, float to, float duration) : TestEffect(duration), _from(from), _to(to) {}
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<FadeEffect>(*this); }

protected:
  void Write(int channel_mask, EffectState& state) override {
    if (!(channel_mask & EffectState::changed_transparency)) return;
    const float k = _time >= _duration ? 1.0f : _time / _duration;
    state.transparency_base = _from + (_to - _from) * k;
    state.change_flags |= EffectState::changed_transparency;
    if (_time >= _duration) Stop();
  }

private:
  float _from;
  float _to;
};

// Relative: adds velocity x its own time to the position delta, as a move when asked.
class MoverEffect : public TestEffect {
public:
  MoverEffect(float vx, float vy, bool as_move = false) : _velocity(vx, vy), _as_move(as_move) {}
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<MoverEffect>(*this); }

protected:
  void Write(int channel_mask, EffectState& state) override {
    if (!(channel_mask & EffectState::changed_position)) return;
    state.position_delta = state.position_delta + core::vec2(_velocity.x * _time, _velocity.y * _time);
    state.change_flags |= EffectState::changed_position | (_as_move ? EffectState::changed_move : 0);
  }

private:
  core::vec2 _velocity;
  bool _as_move;
};

// Writes fixed deltas into the channels of `flags` only, and the deltas of the others
// without their flags (to show that unflagged channels are not written back).
class DeltaEffect : public TestEffect {
public:
  struct Deltas {
    core::vec2 position;
    float transparency = 0.0f;
    core::vec2 zoom;
    float angle = 0.0f;
  };
  DeltaEffect(const Deltas& deltas, int flags) : _deltas(deltas), _flags(flags) {}
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<DeltaEffect>(*this); }

protected:
  void Write(int channel_mask, EffectState& state) override {
    state.position_delta = state.position_delta + _deltas.position;
    state.transparency_delta += _deltas.transparency;
    state.zoom_delta = state.zoom_delta + _deltas.zoom;
    state.angle_delta += _deltas.angle;
    state.change_flags |= _flags & channel_mask;
  }

private:
  Deltas _deltas;
  int _flags;
};

}  // namespace zant::test
