// Particle emitters from our own XML emitter files (see FORMAT.md beside this header).
// The library never opens files: callers hand it bytes, which it copies. The caller owns
// it; main thread only; it runs no callbacks except the warning sink and the particle
// visitor, both during the call that uses them.
//
// Emitters live in screen space: positions are pixels, angles degrees counter-clockwise
// on screen. Ids are never reused within one library; 0 is "none". A call with an id
// that is not (or no longer) valid does nothing and answers the type's empty value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zant::platform {

using ParticleFileId = uint32_t;
using ParticleEmitterId = uint32_t;

enum class ParticleOpenResult : uint8_t {
  Ok,
  NotEmitterFile,  // readable, but not one of our emitter files
  Failed,
};

// Loop modes: 0 follows the emitter file's `loop`, 1 loops, 2 plays once.
inline constexpr int kParticleLoopFromFile = 0;
inline constexpr int kParticleLoop = 1;
inline constexpr int kParticlePlayOnce = 2;

// One entry of a folder, in document order.
struct ParticleFolderItem {
  std::string name;
  bool is_emitter = false;  // else a folder
};

// A layer of an emitter, and a particle type of a layer, by index.
struct ParticleLayerRef {
  ParticleEmitterId emitter = 0;
  uint32_t layer = 0;
};
struct ParticleTypeRef {
  ParticleEmitterId emitter = 0;
  uint32_t layer = 0;
  uint32_t type = 0;
};

// One frame image to draw into an atlas: from the file name (relative to the caller's
// texture folder) or, when data is not empty, from these PNG bytes. The rectangle is
// where it goes; when it differs from the image's size the caller scales the image.
struct ParticleAtlasJob {
  std::string file;
  std::vector<uint8_t> data;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ParticleAtlas {
  int width = 0;
  int height = 0;
  std::vector<ParticleAtlasJob> jobs;
};

// A frame's place in its atlas, in texture coordinates 0..1.
struct ParticleFrameUv {
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
};

// One living particle as drawn: the corners top-left, top-right, bottom-right,
// bottom-left (before turning), scaled and turned, in screen pixels; ARGB colour; the
// index of its frame among its type's frames.
struct ParticleQuad {
  float x[4] = {};
  float y[4] = {};
  uint32_t argb = 0;
  uint32_t frame = 0;
};

class IParticleVisitor {
public:
  virtual void Visit(const ParticleQuad& particle) = 0;
  // Several in drawing order; one by one unless a visitor can take them faster together.
  virtual void VisitAll(const ParticleQuad* particles, size_t count) {
    for (size_t i = 0; i < count; ++i) Visit(particles[i]);
  }

protected:
  ~IParticleVisitor() = default;
};

class IParticleLibrary {
public:
  virtual ~IParticleLibrary() = default;

  // Every warning the library has, in its own words, without a prefix. None by default.
  virtual void SetWarningSink(std::function<void(const std::string&)> sink) = 0;
  // The seed of every random stream made from now on (each emitter's stream derives
  // from it and the emitter's creation order).
  virtual void SetSeed(uint64_t seed) = 0;

  // --- Files
  [[nodiscard]] virtual ParticleOpenResult OpenFile(const void* bytes, size_t size, ParticleFileId& file) = 0;
  // Why the last OpenFile did not answer Ok; empty after Ok.
  virtual const std::string& LastOpenError() const = 0;
  // The folders and emitters directly inside the folder at path ("" is the root,
  // "a/b" a nested folder). Empty for an unknown file or path.
  virtual std::vector<ParticleFolderItem> ListFolder(ParticleFileId file, std::string_view path) const = 0;
  // Loads the emitter at path ("name" in the root, "a/b/name" in folders); 0 when there
  // is none. Loaded emitters outlive the files.
  [[nodiscard]] virtual ParticleEmitterId LoadEmitter(ParticleFileId file, std::string_view path) = 0;
  virtual void CloseAllFiles() = 0;

  // --- Settings of an emitter
  virtual const std::string& Name(ParticleEmitterId emitter) const = 0;
  virtual void SetInterpolation(ParticleEmitterId emitter, bool on) = 0;
  virtual bool Interpolation(ParticleEmitterId emitter) const = 0;
  // 0, 1 or 2 (above); other values are ignored.
  virtual void SetLoopMode(ParticleEmitterId emitter, int mode) = 0;
  // The effective mode: 1 when the emitter loops, else 2.
  virtual int LoopMode(ParticleEmitterId emitter) const = 0;
  // Living particles move (turn) with the emitter.
  virtual void SetFollowPosition(ParticleEmitterId emitter, bool on) = 0;
  virtual bool FollowPosition(ParticleEmitterId emitter) const = 0;
  virtual void SetFollowDirection(ParticleEmitterId emitter, bool on) = 0;
  virtual bool FollowDirection(ParticleEmitterId emitter) const = 0;
  // The fixed step in ms (at least 1).
  virtual double StepMs(ParticleEmitterId emitter) const = 0;
  // The cycle length in ms.
  virtual double DurationMs(ParticleEmitterId emitter) const = 0;
  virtual void SetScale(ParticleEmitterId emitter, float scale) = 0;
  // 0 replays the emitter's random stream on each restart; 1 (the default) continues it.
  virtual void SetRandomMode(ParticleEmitterId emitter, int mode) = 0;
  virtual void SetPosition(ParticleEmitterId emitter, float x, float y) = 0;
  virtual void SetDirection(ParticleEmitterId emitter, float degrees) = 0;

  // --- Atlases: packs the frames of every loaded emitter (shelves, deterministic) into
  // atlases of width x height with padding pixels between frames. A frame that does not
  // fit shrinks by shrink_step of its size at a time; one that never fits is dropped
  // with a warning. Identical frames (the same file or bytes at the same size) are
  // placed once per atlas. Replaces the previous atlases.
  virtual void BuildAtlases(int width, int height, int padding, float shrink_step) = 0;
  virtual const std::vector<ParticleAtlas>& Atlases() const = 0;

  // --- Structure and binding
  virtual uint32_t LayerCount(ParticleEmitterId emitter) const = 0;
  virtual uint32_t TypeCount(ParticleLayerRef layer) const = 0;
  virtual uint32_t FrameCount(ParticleTypeRef type) const = 0;
  // The frame's place in the type's atlas; zero for a frame that was dropped.
  virtual ParticleFrameUv FrameUv(ParticleTypeRef type, uint32_t frame) const = 0;
  // The atlas index holding the type's frames; -1 before BuildAtlases or without frames.
  virtual int AtlasOf(ParticleTypeRef type) const = 0;
  // A number the caller keeps with the type (-1 until set); duplicates copy it.
  virtual void SetTextureId(ParticleTypeRef type, int id) = 0;
  virtual int TextureId(ParticleTypeRef type) const = 0;

  // --- Instances
  // A copy with the settings and binding of the source and its own random stream,
  // restarted; 0 on failure.
  [[nodiscard]] virtual ParticleEmitterId Duplicate(ParticleEmitterId emitter) = 0;
  virtual void Unload(ParticleEmitterId emitter) = 0;

  // --- Life cycle
  // Back to time 0: no particles, the interrupt cleared, before the (pre-warmed) start.
  virtual void Restart(ParticleEmitterId emitter) = 0;
  // Clears the particles; out of interval until the next Restart or GoToPrewarmed.
  virtual void Stop(ParticleEmitterId emitter) = 0;
  // No new particles while set; the emitter ends when the living ones have died.
  virtual void SetInterrupt(ParticleEmitterId emitter, bool on) = 0;
  virtual bool Interrupted(ParticleEmitterId emitter) const = 0;
  virtual bool InInterval(ParticleEmitterId emitter) const = 0;
  virtual bool InInterval(ParticleLayerRef layer) const = 0;
  // The emitter has a pre-warm time and so starts at it.
  virtual bool StartsPrewarmed(ParticleEmitterId emitter) const = 0;
  // Puts the emitter at its pre-warmed start (also after Stop, and clearing the
  // interrupt): simulated once per instance, then restored from the kept snapshot.
  virtual void GoToPrewarmed(ParticleEmitterId emitter) = 0;
  // Advances by ms in steps of at most StepMs; false once the emitter has ended.
  virtual bool Update(ParticleEmitterId emitter, double ms) = 0;
  virtual uint32_t LivingCount(ParticleEmitterId emitter) const = 0;

  // --- Drawing
  virtual bool Additive(ParticleTypeRef type) const = 0;
  virtual void ForEachParticle(ParticleTypeRef type, IParticleVisitor& visitor) const = 0;
};

// Our library. It starts with seed 1.
std::unique_ptr<IParticleLibrary> CreateParticleLibrary();

}  // namespace zant::platform
