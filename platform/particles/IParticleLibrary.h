// Particle emitters from our own XML emitter files. The library never opens files:
// callers hand it bytes, which it copies. The caller owns it; main thread only. A file
// that cannot be used answers a result other than Ok and no file id.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zant::platform {

using ParticleFileId = uint32_t;

enum class ParticleOpenResult : uint8_t {
  Ok,
  NotEmitterFile,  // readable, but not one of our emitter files
  Failed,
};

class IParticleLibrary {
public:
  virtual ~IParticleLibrary() = default;

  [[nodiscard]] virtual ParticleOpenResult OpenFile(const void* bytes, size_t size, ParticleFileId& file) = 0;
};

}  // namespace zant::platform
