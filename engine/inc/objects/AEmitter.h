// A particle emitter as a graphic object, known to the particles system by its alias.
// Transparency, zoom and angle start at 0, and it has no observer.
#pragma once

#include <string>

#include "objects/AGfxObject.h"

namespace zant {

class AEmitter : public AGfxObject {
public:
  AEmitter(const char* alias, float x, float y);
  AEmitter(const std::string& alias, float x, float y);

  const std::string& GetAlias() const { return _alias; }

  // The kind of emitter.
  virtual int GetType() const = 0;
  // No new particles; the living ones finish.
  virtual void StopEmitting() = 0;
  // Stops at once and clears the particles.
  virtual void Kill() = 0;
  virtual void Start(bool restart) = 0;
  virtual bool IsEmitting() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool IsLooped() const = 0;

protected:
  std::string _alias;
};

}  // namespace zant
