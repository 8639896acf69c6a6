// One emitter of the Magic system: a loaded emitter (the system keeps it) or an
// independent copy made by CreateEmitter, which frees its library emitter. Once the
// system is gone an instance does nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/particles/IParticleLibrary.h"
#include "systems/IMagicEmitter.h"

namespace zant::engine_impl {

class CMagicSystem;

class CMagicEmitterImpl : public IMagicEmitter {
public:
  enum State { kStopped = 0, kEmitting = 1, kStopping = 2 };

  // system_alive turns false when the system goes.
  CMagicEmitterImpl(platform::ParticleEmitterId handle, CMagicSystem* system, std::shared_ptr<const bool> system_alive,
                    bool owns_handle);
  ~CMagicEmitterImpl() override;
  CMagicEmitterImpl(const CMagicEmitterImpl&) = delete;
  CMagicEmitterImpl& operator=(const CMagicEmitterImpl&) = delete;

  void StopEmitting() override;
  void Kill() override;
  void Start(bool restart) override;
  bool IsEmitting() const override { return _state != kStopped; }
  void SetLoop(bool loop) override;
  bool IsLooped() const override;
  void SetPosition(const core::vec2& position, int mode) override;
  void SetDirection(float degrees, int mode) override;
  void SetScale(float scale) override;
  void SetTransparency(float transparency) override { _transparency = transparency; }
  void SetRandomMode(int mode) override;
  void Update(double seconds) override;
  void Render() override;

  platform::ParticleEmitterId Handle() const { return _handle; }
  int GetState() const { return _state; }
  // The milliseconds carried towards the next fixed step.
  float GetCarriedTime() const { return _time; }
  const std::string& GetStateFile() const { return _state_file; }

private:
  // The library while the system lives, else null.
  platform::IParticleLibrary* Library() const;
  void Rewind();
  // Clears the interrupt and stops the library emitter.
  void Halt(platform::IParticleLibrary& library);

  platform::ParticleEmitterId _handle;
  int _state = kStopped;
  float _time = 0.0f;
  int _position_mode = 0;
  int _direction_mode = 0;
  float _transparency = 0.0f;
  CMagicSystem* _system;
  std::shared_ptr<const bool> _system_alive;
  bool _owns_handle;
  bool _refresh_state_file = false;
  std::string _state_file;
};

}  // namespace zant::engine_impl
