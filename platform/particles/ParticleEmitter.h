// One emitter instance: its settings, its random stream and the simulation of its
// particles over the shared record of its file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/particles/EmitterDesc.h"
#include "platform/particles/EmitterState.h"
#include "platform/particles/IParticleLibrary.h"
#include "platform/particles/RandomStream.h"

namespace zant::platform {

class ParticleEmitter {
public:
  ParticleEmitter(std::shared_ptr<const EmitterDesc> desc, RandomStream stream);
  // A restarted copy with this one's settings and binding and the given stream.
  std::unique_ptr<ParticleEmitter> Duplicate(RandomStream stream) const;

  const EmitterDesc& Desc() const { return *_desc; }
  const std::shared_ptr<const EmitterDesc>& SharedDesc() const { return _desc; }

  void SetInterpolation(bool on) { _interpolation = on; }
  bool Interpolation() const { return _interpolation; }
  void SetLoopMode(int mode);
  bool Looping() const;
  void SetFollowPosition(bool on) { _follow_position = on; }
  bool FollowPosition() const { return _follow_position; }
  void SetFollowDirection(bool on) { _follow_direction = on; }
  bool FollowDirection() const { return _follow_direction; }
  void SetScale(float scale);
  void SetRandomMode(int mode);
  void SetPosition(float x, float y);
  void SetDirection(float degrees);

  bool HasType(uint32_t layer, uint32_t type) const;
  void SetTextureId(uint32_t layer, uint32_t type, int id) { _texture_ids[layer][type] = id; }
  int TextureId(uint32_t layer, uint32_t type) const { return _texture_ids[layer][type]; }

  void Restart();
  void Stop();
  void SetInterrupt(bool on) { _interrupted = on; }
  bool Interrupted() const { return _interrupted; }
  bool InInterval() const;
  bool LayerInInterval(uint32_t layer) const;
  bool StartsPrewarmed() const { return _desc->interval1_ms > 0.0; }
  void GoToPrewarmed();
  bool Update(double ms);
  uint32_t LivingCount() const;

  void Draw(uint32_t layer, uint32_t type, IParticleVisitor& visitor) const;

private:
  void ResetState();
  void Advance(double ms);
  void Step(double dt);
  void Emit(uint32_t layer, double t0, double t1);
  void Spawn(const LayerDesc& layer, const ParticleTypeDesc& type, double birth, double now,
             std::vector<Particle>& particles);
  bool LayerCanEmit(uint32_t layer) const;
  bool CheckEnded() const;
  void Turn(float degrees);

  std::shared_ptr<const EmitterDesc> _desc;
  std::vector<std::vector<int>> _texture_ids;
  RandomStream _first_stream;
  RandomStream _stream;

  bool _interpolation = true;
  int _loop_mode = kParticleLoopFromFile;
  bool _follow_position = false;
  bool _follow_direction = false;
  float _scale = 1.0f;
  int _random_mode = 1;
  float _x = 0.0f;
  float _y = 0.0f;
  float _direction = 0.0f;

  EmitterState _state;
  bool _started = false;  // in interval once started, until it ends or is stopped
  bool _stopped = false;
  bool _interrupted = false;

  struct Prewarmed {
    EmitterState state;
    RandomStream stream;
    float x = 0.0f;
    float y = 0.0f;
    float direction = 0.0f;
  };
  std::optional<Prewarmed> _prewarmed;
  std::vector<double> _births;  // scratch for one layer's births in one step
  // The look over life each particle was last drawn with, beside the particles (index for
  // index), for the time of life it was worked out at: a particle is drawn more often than
  // it ages. Checked particle by particle, so a stale entry is never used.
  struct LookMemo {
    float age = -1.0f;
    float life = -1.0f;
    float size = 1.0f;  // before the emitter's scale
    uint32_t argb = 0;
  };
  mutable std::vector<std::vector<std::vector<LookMemo>>> _looks;
};

}  // namespace zant::platform
