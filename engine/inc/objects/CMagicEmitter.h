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

  bool HasInstance() const { return _impl != nullptr; }

  // The graphic-object overrides (placement, playing, update, render, clone) are
  // declared by whoever builds this class; see AGfxObject.

private:
  std::unique_ptr<IMagicEmitter> _impl;
};

}  // namespace zant
