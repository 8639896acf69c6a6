// An emitter for the bonus tests: it emits for a fixed time of its own updates, or for ever
// when looped (a negative time), so a test's frames decide when a bonus's emitter ends.
#pragma once

#include <memory>
#include <string>

#include "objects/AEmitter.h"

namespace zant::test {

class TimedTestEmitter final : public AEmitter {
public:
  TimedTestEmitter(const std::string& alias, float x, float y, float seconds)
      : AEmitter(alias, x, y), _left(seconds), _looped(seconds < 0.0f) {}
  int GetType() const override { return 98; }
  void StopEmitting() override { _left = 0.0f; }
  void Kill() override { _left = 0.0f; }
  void Start(bool) override {}
  bool IsEmitting() const override { return _looped || _left > 0.0f; }
  void SetLoop(bool loop) override { _looped = loop; }
  bool IsLooped() const override { return _looped; }
  bool IsPlaying() const override { return IsEmitting(); }
  std::shared_ptr<AGfxObject> Clone() const override { return nullptr; }

  int renders = 0;

protected:
  void OnUpdate(float dt) override { _left -= dt; }
  void OnRender() override { ++renders; }

private:
  float _left;
  bool _looped;
};

}  // namespace zant::test
