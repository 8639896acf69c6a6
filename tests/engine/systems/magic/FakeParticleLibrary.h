// A particle library double: documents and emitters described by the test, every call
// that changes something written down in order ("Update 3 20"), scripted particles.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/particles/IParticleLibrary.h"

namespace zant::test {

// One particle type as the test scripts it. The library hands these values back unchanged, and
// SetTextureId is the one call that writes here.
struct FakeType {
  bool additive = false;
  int atlas = 0;  // -1: no frames
  // FrameCount is the size of this list, and FrameUv gives a default place for an index beyond it.
  std::vector<platform::ParticleFrameUv> frames;
  std::vector<platform::ParticleQuad> particles;
  // -1 until SetTextureId is called, the same answer TextureId gives for a type that does not
  // exist.
  int texture_id = -1;
};

// Serves both as an entry in a document and as a loaded emitter. LoadEmitter copies the whole
// struct, so run-time values set in the document become the loaded emitter's starting state.
struct FakeEmitter {
  std::string path;  // "a/b/name" inside its document
  bool interpolation = true;
  // Reported by StepMs alone; Update advances by the time it is given and ignores this.
  double step_ms = 16.0;
  // Makes Restart leave in_interval false.
  bool prewarmed = false;
  // Counts only while loop_mode is 0; a mode of 1 or 2 overrides it.
  bool file_loop = true;
  // Also what DurationMs reports, for looping emitters too.
  double end_ms = 1000.0;  // a play-once emitter ends here
  // One layer holding one default type, so a bare emitter already has something to query. Assign
  // an empty list to test an emitter without layers.
  std::vector<std::vector<FakeType>> layers{{FakeType()}};

  // Run-time state.
  int loop_mode = 0;
  bool follow_position = false;
  bool follow_direction = false;
  // Lets a looping emitter end as well, once its time has reached end_ms.
  bool interrupted = false;
  bool in_interval = false;
  // Milliseconds summed by Update since the last Restart or GoToPrewarmed.
  double time = 0.0;
  bool loaded = true;  // false once unloaded

  std::string Name() const;
};

// The test fills the public fields, hands the object to the system, and then reads calls or the
// emitters back. File and emitter ids count up from 1 separately, which leaves 0 free to mean
// failure for emitters.
class FakeParticleLibrary : public platform::IParticleLibrary {
public:
  // Documents by their bytes; bytes starting "<" that name no document are not emitter
  // files, anything else fails.
  std::map<std::string, std::vector<FakeEmitter>> documents;
  // Given out by Atlases as it stands. BuildAtlases does not fill it, so the test must supply what
  // the system should find.
  std::vector<platform::ParticleAtlas> atlases;
  // Grows until the test clears it. Const queries, SetTextureId, SetSeed and SetWarningSink leave
  // no entry.
  std::vector<std::string> calls;
  // Kept for the test to call when it wants to raise a library warning; the fake does not call it
  // itself.
  std::function<void(const std::string&)> sink;
  // Makes Duplicate return 0 even for a loaded emitter, though the call is still logged.
  bool fail_duplicate = false;

  // The calls starting with prefix.
  std::vector<std::string> CallsOf(const std::string& prefix) const;
  // For tests that want to see or change the stored state. Unlike Get it also returns unloaded
  // emitters, and it throws std::out_of_range for an id that was not given out.
  FakeEmitter& Emitter(platform::ParticleEmitterId id) { return _emitters.at(id); }
  // The count test comes first because at() would throw for an unknown id.
  bool Has(platform::ParticleEmitterId id) const { return _emitters.count(id) && _emitters.at(id).loaded; }

  void SetWarningSink(std::function<void(const std::string&)> warning_sink) override { sink = std::move(warning_sink); }
  // Ignored, since nothing here is random.
  void SetSeed(uint64_t) override {}
  platform::ParticleOpenResult OpenFile(const void* bytes, size_t size, platform::ParticleFileId& file) override;
  const std::string& LastOpenError() const override { return _error; }
  std::vector<platform::ParticleFolderItem> ListFolder(platform::ParticleFileId file,
                                                       std::string_view path) const override;
  platform::ParticleEmitterId LoadEmitter(platform::ParticleFileId file, std::string_view path) override;
  void CloseAllFiles() override;

  const std::string& Name(platform::ParticleEmitterId emitter) const override;
  void SetInterpolation(platform::ParticleEmitterId emitter, bool on) override;
  bool Interpolation(platform::ParticleEmitterId emitter) const override { return Get(emitter).interpolation; }
  void SetLoopMode(platform::ParticleEmitterId emitter, int mode) override;
  int LoopMode(platform::ParticleEmitterId emitter) const override;
  void SetFollowPosition(platform::ParticleEmitterId emitter, bool on) override;
  bool FollowPosition(platform::ParticleEmitterId emitter) const override { return Get(emitter).follow_position; }
  void SetFollowDirection(platform::ParticleEmitterId emitter, bool on) override;
  bool FollowDirection(platform::ParticleEmitterId emitter) const override { return Get(emitter).follow_direction; }
  double StepMs(platform::ParticleEmitterId emitter) const override { return Get(emitter).step_ms; }
  double DurationMs(platform::ParticleEmitterId emitter) const override { return Get(emitter).end_ms; }
  void SetScale(platform::ParticleEmitterId emitter, float scale) override;
  void SetRandomMode(platform::ParticleEmitterId emitter, int mode) override;
  void SetPosition(platform::ParticleEmitterId emitter, float x, float y) override;
  void SetDirection(platform::ParticleEmitterId emitter, float degrees) override;

  void BuildAtlases(int width, int height, int padding, float shrink_step) override;
  const std::vector<platform::ParticleAtlas>& Atlases() const override { return atlases; }

  uint32_t LayerCount(platform::ParticleEmitterId emitter) const override;
  uint32_t TypeCount(platform::ParticleLayerRef layer) const override;
  uint32_t FrameCount(platform::ParticleTypeRef type) const override;
  platform::ParticleFrameUv FrameUv(platform::ParticleTypeRef type, uint32_t frame) const override;
  int AtlasOf(platform::ParticleTypeRef type) const override;
  void SetTextureId(platform::ParticleTypeRef type, int id) override;
  int TextureId(platform::ParticleTypeRef type) const override;

  platform::ParticleEmitterId Duplicate(platform::ParticleEmitterId emitter) override;
  void Unload(platform::ParticleEmitterId emitter) override;

  void Restart(platform::ParticleEmitterId emitter) override;
  void Stop(platform::ParticleEmitterId emitter) override;
  void SetInterrupt(platform::ParticleEmitterId emitter, bool on) override;
  bool Interrupted(platform::ParticleEmitterId emitter) const override { return Get(emitter).interrupted; }
  bool InInterval(platform::ParticleEmitterId emitter) const override { return Get(emitter).in_interval; }
  // Layers carry no interval of their own, so this holds even after Stop has taken the emitter out
  // of its interval.
  bool InInterval(platform::ParticleLayerRef) const override { return true; }
  bool StartsPrewarmed(platform::ParticleEmitterId emitter) const override { return Get(emitter).prewarmed; }
  void GoToPrewarmed(platform::ParticleEmitterId emitter) override;
  bool Update(platform::ParticleEmitterId emitter, double ms) override;
  // Zero even when particles are scripted, so code that waits for the living to run out sees none
  // left.
  uint32_t LivingCount(platform::ParticleEmitterId) const override { return 0; }

  bool Additive(platform::ParticleTypeRef type) const override;
  void ForEachParticle(platform::ParticleTypeRef type, platform::IParticleVisitor& visitor) const override;

private:
  // The two overloads choose the same emitter, but only the non-const one resets _none first.
  const FakeEmitter& Get(platform::ParticleEmitterId id) const;
  FakeEmitter& Get(platform::ParticleEmitterId id);
  const FakeType* Type(const platform::ParticleTypeRef& ref) const;
  void Record(const std::string& call) { calls.push_back(call); }

  std::map<platform::ParticleFileId, std::string> _files;  // open files: their document key
  // Entries are not erased, so references taken through Emitter stay valid while the library
  // lives; std::map does not move its elements when others are added.
  std::map<platform::ParticleEmitterId, FakeEmitter> _emitters;
  uint32_t _next_file = 1;
  uint32_t _next_emitter = 1;
  std::string _error;
  FakeEmitter _none;
};

}  // namespace zant::test
