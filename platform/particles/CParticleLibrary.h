// The particle library: files parsed into shared emitter records, emitter instances
// that simulate them, and the atlases of their frames.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/particles/AtlasPacker.h"
#include "platform/particles/IParticleLibrary.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleFolder.h"

namespace zant::platform {

// Owns everything behind the ids it hands out: folder trees by file id, emitter instances by
// emitter id, and the result of the last atlas build. Records are shared between trees, instances
// and the packed list, so closing files or unloading an emitter does not pull a record away from
// another holder. The atlas data is a snapshot: loading or unloading emitters does not change it
// until BuildAtlases runs again. Copies of the random seed and counter are spent on new instances
// only.
class CParticleLibrary final : public IParticleLibrary {
public:
  void SetWarningSink(std::function<void(const std::string&)> sink) override;
  void SetSeed(uint64_t seed) override;

  // Writes the file id only when the result is Ok; otherwise LastOpenError has the text.
  ParticleOpenResult OpenFile(const void* bytes, size_t size, ParticleFileId& file) override;
  const std::string& LastOpenError() const override;
  std::vector<ParticleFolderItem> ListFolder(ParticleFileId file, std::string_view path) const override;
  ParticleEmitterId LoadEmitter(ParticleFileId file, std::string_view path) override;
  void CloseAllFiles() override;

  const std::string& Name(ParticleEmitterId emitter) const override;
  void SetInterpolation(ParticleEmitterId emitter, bool on) override;
  bool Interpolation(ParticleEmitterId emitter) const override;
  void SetLoopMode(ParticleEmitterId emitter, int mode) override;
  int LoopMode(ParticleEmitterId emitter) const override;
  void SetFollowPosition(ParticleEmitterId emitter, bool on) override;
  bool FollowPosition(ParticleEmitterId emitter) const override;
  void SetFollowDirection(ParticleEmitterId emitter, bool on) override;
  bool FollowDirection(ParticleEmitterId emitter) const override;
  double StepMs(ParticleEmitterId emitter) const override;
  double DurationMs(ParticleEmitterId emitter) const override;
  void SetScale(ParticleEmitterId emitter, float scale) override;
  void SetRandomMode(ParticleEmitterId emitter, int mode) override;
  void SetPosition(ParticleEmitterId emitter, float x, float y) override;
  void SetDirection(ParticleEmitterId emitter, float degrees) override;

  // Replaces the earlier atlases as a whole, so atlas numbers and coordinates read before the call
  // must be read again.
  void BuildAtlases(int width, int height, int padding, float shrink_step) override;
  // The reference stays valid, but its contents change with the next BuildAtlases.
  const std::vector<ParticleAtlas>& Atlases() const override;

  uint32_t LayerCount(ParticleEmitterId emitter) const override;
  uint32_t TypeCount(ParticleLayerRef layer) const override;
  uint32_t FrameCount(ParticleTypeRef type) const override;
  ParticleFrameUv FrameUv(ParticleTypeRef type, uint32_t frame) const override;
  int AtlasOf(ParticleTypeRef type) const override;
  void SetTextureId(ParticleTypeRef type, int id) override;
  int TextureId(ParticleTypeRef type) const override;

  ParticleEmitterId Duplicate(ParticleEmitterId emitter) override;
  void Unload(ParticleEmitterId emitter) override;

  void Restart(ParticleEmitterId emitter) override;
  void Stop(ParticleEmitterId emitter) override;
  void SetInterrupt(ParticleEmitterId emitter, bool on) override;
  bool Interrupted(ParticleEmitterId emitter) const override;
  bool InInterval(ParticleEmitterId emitter) const override;
  bool InInterval(ParticleLayerRef layer) const override;
  bool StartsPrewarmed(ParticleEmitterId emitter) const override;
  void GoToPrewarmed(ParticleEmitterId emitter) override;
  bool Update(ParticleEmitterId emitter, double ms) override;
  uint32_t LivingCount(ParticleEmitterId emitter) const override;

  bool Additive(ParticleTypeRef type) const override;
  void ForEachParticle(ParticleTypeRef type, IParticleVisitor& visitor) const override;

private:
  // Null for an id that was never given out or has been unloaded.
  ParticleEmitter* Find(ParticleEmitterId emitter) const;
  // The emitter of a type reference, when the type exists.
  ParticleEmitter* FindType(ParticleTypeRef type) const;
  // Null when the type does not exist. The pointer leads into the emitter's shared record and
  // doubles as the key into _placements.
  const ParticleTypeDesc* TypeDesc(ParticleTypeRef type) const;
  // Takes ownership and gives the emitter the next id.
  ParticleEmitterId Add(std::unique_ptr<ParticleEmitter> emitter);
  RandomStream NextStream();

  // May be empty, so it is tested before a call. The parser and the packer get it for the length
  // of one call, so a new sink takes effect from the next one.
  std::function<void(const std::string&)> _warn;
  uint64_t _seed = 1;
  // Only ever counts up, also across SetSeed.
  uint64_t _streams_made = 0;
  std::string _last_open_error;
  ParticleFileId _next_file = 1;
  // Starts at 1 because 0 is the answer for an emitter that could not be made. Unload does not
  // free an id for reuse.
  ParticleEmitterId _next_emitter = 1;
  std::map<ParticleFileId, ParticleFolder> _files;
  // Ordered by id, which is also the order in which BuildAtlases packs.
  std::map<ParticleEmitterId, std::unique_ptr<ParticleEmitter>> _emitters;

  std::vector<ParticleAtlas> _atlases;
  // The records packed by the last BuildAtlases, kept alive so their types stay known.
  std::vector<std::shared_ptr<const EmitterDesc>> _packed;
  // The keys are addresses inside the records of _packed, so both must be cleared and filled
  // together. A key whose record was freed could match a new type at the same address.
  std::map<const ParticleTypeDesc*, AtlasPacker::Placement> _placements;
};

}  // namespace zant::platform
