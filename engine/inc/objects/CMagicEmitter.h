// A Magic particle emitter as a graphic object. Without an instance (an emitter name the
// Magic system does not know) it exists, draws nothing and clones to the same.
#pragma once

#include <memory>
#include <string>

#include "objects/AEmitter.h"

namespace zant {

class IMagicEmitter;

class CMagicEmitter : public AEmitter {
public:
  // Placed at (x, y); started when start is set.
  CMagicEmitter(const char* name, float x, float y, bool start);
  CMagicEmitter(const std::string& name, float x, float y, bool start);
  ~CMagicEmitter() override;

  int GetType() const override { return 2; }
  void StopEmitting() override;
  void Kill() override;
  void Start(bool restart) override;
  bool IsEmitting() const override;
  void SetLoop(bool loop) override;
  bool IsLooped() const override;

  // Rewind and Play start again from the beginning; Stop kills.
  void Rewind() override;
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override;
  // The same emitter name at the same position, started when this one emits.
  std::shared_ptr<AGfxObject> Clone() const override;

  bool HasInstance() const { return _impl != nullptr; }

protected:
  // A placement takes the living particles along only when it is a move.
  void OnPositionChanged() override;
  void OnMoved() override;
  void OnTransparencyChanged() override;
  void OnScaleChanged() override;
  void OnAngleChanged() override;
  void OnUpdate(float dt) override;
  void OnRender() override;

private:
  std::unique_ptr<IMagicEmitter> _impl;
};

}  // namespace zant
