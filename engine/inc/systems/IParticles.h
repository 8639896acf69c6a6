// The particles system (engine::particles): makes particle emitters as graphic objects
// by emitter name. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace zant {

class AEmitter;

class IParticles {
public:
  std::shared_ptr<AEmitter> CreateEmitter(const std::string& name, float x, float y, bool start) {
    return CreateEmitter(name.c_str(), x, y, start);
  }
  // Empty for an empty name, and for an unknown one (logged).
  virtual std::shared_ptr<AEmitter> CreateEmitter(const char* name, float x, float y, bool start) = 0;
  virtual ~IParticles() = default;
};

}  // namespace zant
