/*
 * Serves the particle interface through numeric ids: parsed files and live emitters sit in maps,
 * and each call looks its id up first. OpenFile stores a folder tree, LoadEmitter makes an
 * instance from a record in it, and the settings, life cycle and drawing calls pass on to that
 * instance. An unknown id makes a setter do nothing and a getter return an empty, zero, false or
 * -1 answer. BuildAtlases packs the records of the emitters loaded at that moment, so it belongs
 * after loading and before texture coordinates are asked for.
 */
#include "platform/particles/CParticleLibrary.h"

#include <set>
#include <utility>

#include "platform/particles/EmitterFileParser.h"

namespace zant::platform {

namespace {

// Name returns a reference, so an unknown emitter needs a string that outlives the call.
const std::string kNoName;

}  // namespace

void CParticleLibrary::SetWarningSink(std::function<void(const std::string&)> sink) { _warn = std::move(sink); }

// Affects only streams made from now on. The stream counter is not reset, so setting the same seed
// again does not repeat the earlier streams.
void CParticleLibrary::SetSeed(uint64_t seed) { _seed = seed; }

// The counter gives each new emitter its own stream number under the seed. The order of loads and
// duplicates therefore decides which emitter gets which stream.
RandomStream CParticleLibrary::NextStream() { return RandomStream::For(_seed, _streams_made++); }

// --- Files

ParticleOpenResult CParticleLibrary::OpenFile(const void* bytes, size_t size, ParticleFileId& file) {
  // The tree is built in a local, so a failed parse stores nothing, uses up no id and leaves the
  // caller's file id unchanged.
  ParticleFolder root;
  EmitterFileParser parser(_warn);
  ParticleOpenResult result = parser.Parse(bytes, size, root, _last_open_error);
  if (result != ParticleOpenResult::Ok) return result;
  file = _next_file++;
  _files.emplace(file, std::move(root));
  return result;
}

const std::string& CParticleLibrary::LastOpenError() const { return _last_open_error; }

// An unknown file, a missing path and an empty folder all give an empty list. The flag of an item
// is true for an emitter.
std::vector<ParticleFolderItem> CParticleLibrary::ListFolder(ParticleFileId file, std::string_view path) const {
  std::vector<ParticleFolderItem> items;
  auto found = _files.find(file);
  if (found == _files.end()) return items;
  const ParticleFolder* folder = found->second.Find(path);
  if (!folder) return items;
  items.reserve(folder->items.size());
  for (const ParticleFolder::Item& item : folder->items) items.push_back({item.name, item.emitter != nullptr});
  return items;
}

// Returns 0 when the file or the path is not found; real ids start at 1. A failed load takes no
// stream number, so it does not shift the random streams of later emitters.
ParticleEmitterId CParticleLibrary::LoadEmitter(ParticleFileId file, std::string_view path) {
  auto found = _files.find(file);
  if (found == _files.end()) return 0;
  std::shared_ptr<const EmitterDesc> desc = found->second.FindEmitter(path);
  if (!desc) return 0;
  return Add(std::make_unique<ParticleEmitter>(std::move(desc), NextStream()));
}

// Loaded emitters go on working, because each shares ownership of its record. File ids are not
// used again, so an old id stays unknown after new files are opened.
void CParticleLibrary::CloseAllFiles() { _files.clear(); }

ParticleEmitterId CParticleLibrary::Add(std::unique_ptr<ParticleEmitter> emitter) {
  ParticleEmitterId id = _next_emitter++;
  _emitters.emplace(id, std::move(emitter));
  return id;
}

// The pointer is owned by the map and is valid until the emitter is unloaded. It is not const even
// though the method is, which lets const calls such as ForEachParticle reach the emitter's
// non-const methods.
ParticleEmitter* CParticleLibrary::Find(ParticleEmitterId emitter) const {
  auto found = _emitters.find(emitter);
  return found == _emitters.end() ? nullptr : found->second.get();
}

ParticleEmitter* CParticleLibrary::FindType(ParticleTypeRef type) const {
  ParticleEmitter* e = Find(type.emitter);
  return e && e->HasType(type.layer, type.type) ? e : nullptr;
}

const ParticleTypeDesc* CParticleLibrary::TypeDesc(ParticleTypeRef type) const {
  ParticleEmitter* e = FindType(type);
  // FindType has already checked both indices, so they can be used directly here.
  return e ? &e->Desc().layers[type.layer].types[type.type] : nullptr;
}

// --- Settings

const std::string& CParticleLibrary::Name(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e ? e->Desc().name : kNoName;
}

void CParticleLibrary::SetInterpolation(ParticleEmitterId emitter, bool on) {
  if (ParticleEmitter* e = Find(emitter)) e->SetInterpolation(on);
}

bool CParticleLibrary::Interpolation(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e && e->Interpolation();
}

void CParticleLibrary::SetLoopMode(ParticleEmitterId emitter, int mode) {
  if (ParticleEmitter* e = Find(emitter)) e->SetLoopMode(mode);
}

int CParticleLibrary::LoopMode(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  if (!e) return 0;
  // Reports what the emitter does now, as one of the two constants, and not the number once passed
  // to SetLoopMode.
  return e->Looping() ? kParticleLoop : kParticlePlayOnce;
}

void CParticleLibrary::SetFollowPosition(ParticleEmitterId emitter, bool on) {
  if (ParticleEmitter* e = Find(emitter)) e->SetFollowPosition(on);
}

bool CParticleLibrary::FollowPosition(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e && e->FollowPosition();
}

void CParticleLibrary::SetFollowDirection(ParticleEmitterId emitter, bool on) {
  if (ParticleEmitter* e = Find(emitter)) e->SetFollowDirection(on);
}

bool CParticleLibrary::FollowDirection(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e && e->FollowDirection();
}

double CParticleLibrary::StepMs(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e ? e->Desc().update_ms : 0.0;
}

double CParticleLibrary::DurationMs(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e ? e->Desc().duration_ms : 0.0;
}

void CParticleLibrary::SetScale(ParticleEmitterId emitter, float scale) {
  if (ParticleEmitter* e = Find(emitter)) e->SetScale(scale);
}

void CParticleLibrary::SetRandomMode(ParticleEmitterId emitter, int mode) {
  if (ParticleEmitter* e = Find(emitter)) e->SetRandomMode(mode);
}

void CParticleLibrary::SetPosition(ParticleEmitterId emitter, float x, float y) {
  if (ParticleEmitter* e = Find(emitter)) e->SetPosition(x, y);
}

void CParticleLibrary::SetDirection(ParticleEmitterId emitter, float degrees) {
  if (ParticleEmitter* e = Find(emitter)) e->SetDirection(degrees);
}

// --- Atlases

void CParticleLibrary::BuildAtlases(int width, int height, int padding, float shrink_step) {
  // The old result is dropped before the size check, so a call with an empty size leaves no
  // atlases and no placements.
  _atlases.clear();
  _packed.clear();
  _placements.clear();
  if (width <= 0 || height <= 0) {
    if (_warn)
      _warn("no atlases: the atlas size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
    return;
  }
  AtlasPacker packer(width, height, padding, shrink_step, _warn);
  // Instances that share a record would only pack the same frames again, so each record is taken
  // once. Emitters are visited in id order, which keeps the atlas numbers repeatable.
  std::set<const EmitterDesc*> seen;
  for (const auto& [id, emitter] : _emitters) {
    const std::shared_ptr<const EmitterDesc>& desc = emitter->SharedDesc();
    if (!seen.insert(desc.get()).second) continue;
    _packed.push_back(desc);
    for (const LayerDesc& layer : desc->layers) {
      for (const ParticleTypeDesc& type : layer.types) {
        std::string where = "type \"" + type.name + "\" of emitter \"" + desc->name + "\"";
        // The key is the address of the type inside its record, so instances sharing the record
        // find the same entry. A dropped type is stored too, with atlas -1 and no coordinates.
        _placements.emplace(&type, packer.Add(type, where));
      }
    }
  }
  _atlases = packer.TakeAtlases();
}

const std::vector<ParticleAtlas>& CParticleLibrary::Atlases() const { return _atlases; }

// --- Structure and binding

uint32_t CParticleLibrary::LayerCount(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e ? static_cast<uint32_t>(e->Desc().layers.size()) : 0;
}

uint32_t CParticleLibrary::TypeCount(ParticleLayerRef layer) const {
  ParticleEmitter* e = Find(layer.emitter);
  // There is no type index to check here, so the layer index is tested directly instead of through
  // FindType.
  if (!e || layer.layer >= e->Desc().layers.size()) return 0;
  return static_cast<uint32_t>(e->Desc().layers[layer.layer].types.size());
}

uint32_t CParticleLibrary::FrameCount(ParticleTypeRef type) const {
  const ParticleTypeDesc* desc = TypeDesc(type);
  return desc ? static_cast<uint32_t>(desc->frames.size()) : 0;
}

ParticleFrameUv CParticleLibrary::FrameUv(ParticleTypeRef type, uint32_t frame) const {
  const ParticleTypeDesc* desc = TypeDesc(type);
  if (!desc) return {};
  auto found = _placements.find(desc);
  // Covers a type whose record was not in the last build, a type that was dropped, and a frame
  // number past the end. All three give default coordinates.
  if (found == _placements.end() || frame >= found->second.uvs.size()) return {};
  return found->second.uvs[frame];
}

int CParticleLibrary::AtlasOf(ParticleTypeRef type) const {
  const ParticleTypeDesc* desc = TypeDesc(type);
  if (!desc) return -1;
  auto found = _placements.find(desc);
  // The answer is -1 both for a type that was never packed and for one that was dropped. An
  // emitter loaded after the build has an atlas only if its record was packed then.
  return found == _placements.end() ? -1 : found->second.atlas;
}

void CParticleLibrary::SetTextureId(ParticleTypeRef type, int id) {
  if (ParticleEmitter* e = FindType(type)) e->SetTextureId(type.layer, type.type, id);
}

int CParticleLibrary::TextureId(ParticleTypeRef type) const {
  ParticleEmitter* e = FindType(type);
  return e ? e->TextureId(type.layer, type.type) : -1;
}

// --- Instances

ParticleEmitterId CParticleLibrary::Duplicate(ParticleEmitterId emitter) {
  ParticleEmitter* e = Find(emitter);
  // The copy gets a stream of its own, so it draws other random numbers than its source.
  // Duplicating an unknown emitter returns 0 and takes no stream number.
  return e ? Add(e->Duplicate(NextStream())) : 0;
}

// Only the instance goes. Atlases and placements stay until the next BuildAtlases, so other
// emitters with the same record keep their coordinates.
void CParticleLibrary::Unload(ParticleEmitterId emitter) { _emitters.erase(emitter); }

// --- Life cycle

void CParticleLibrary::Restart(ParticleEmitterId emitter) {
  if (ParticleEmitter* e = Find(emitter)) e->Restart();
}

void CParticleLibrary::Stop(ParticleEmitterId emitter) {
  if (ParticleEmitter* e = Find(emitter)) e->Stop();
}

void CParticleLibrary::SetInterrupt(ParticleEmitterId emitter, bool on) {
  if (ParticleEmitter* e = Find(emitter)) e->SetInterrupt(on);
}

bool CParticleLibrary::Interrupted(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e && e->Interrupted();
}

bool CParticleLibrary::InInterval(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e && e->InInterval();
}

bool CParticleLibrary::InInterval(ParticleLayerRef layer) const {
  ParticleEmitter* e = Find(layer.emitter);
  return e && e->LayerInInterval(layer.layer);
}

bool CParticleLibrary::StartsPrewarmed(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e && e->StartsPrewarmed();
}

void CParticleLibrary::GoToPrewarmed(ParticleEmitterId emitter) {
  if (ParticleEmitter* e = Find(emitter)) e->GoToPrewarmed();
}

bool CParticleLibrary::Update(ParticleEmitterId emitter, double ms) {
  ParticleEmitter* e = Find(emitter);
  // False also stands for an unknown id, so a loop that runs until Update returns false ends for
  // an unloaded emitter as well.
  return e && e->Update(ms);
}

uint32_t CParticleLibrary::LivingCount(ParticleEmitterId emitter) const {
  ParticleEmitter* e = Find(emitter);
  return e ? e->LivingCount() : 0;
}

// --- Drawing

bool CParticleLibrary::Additive(ParticleTypeRef type) const {
  const ParticleTypeDesc* desc = TypeDesc(type);
  return desc && desc->additive;
}

void CParticleLibrary::ForEachParticle(ParticleTypeRef type, IParticleVisitor& visitor) const {
  // An emitter or type that does not exist simply gives the visitor nothing to visit.
  if (ParticleEmitter* e = FindType(type)) e->Draw(type.layer, type.type, visitor);
}

std::unique_ptr<IParticleLibrary> CreateParticleLibrary() { return std::make_unique<CParticleLibrary>(); }

}  // namespace zant::platform
