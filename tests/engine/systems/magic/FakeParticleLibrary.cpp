/*
 * Stands in for the particle library with plain maps. Bytes are matched whole against the test's
 * documents to open a file, an emitter is copied out of its document under a new id, and later
 * calls find that copy through Get. Setters log their call first and look the emitter up
 * afterwards, so a call on an unknown id still shows in the log. Time moves through Update alone
 * and particles come straight from the test's lists, so nothing is simulated.
 */
#include "FakeParticleLibrary.h"

#include <algorithm>

namespace zant::test {

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }

}  // namespace

// The part after the last slash: "a/b/name" gives "name", and a path without a slash is returned
// whole.
std::string FakeEmitter::Name() const {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Plain text prefixes, so "Update 3" finds "Update 3 20" and also "Update 31 20"; end the prefix
// with a space to pin one id. An empty prefix returns the whole log.
std::vector<std::string> FakeParticleLibrary::CallsOf(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  return found;
}

// Unknown and unloaded ids read from _none instead of failing. Its layers keep their default
// shape, so LayerCount for such an id is 1, not 0.
const FakeEmitter& FakeParticleLibrary::Get(platform::ParticleEmitterId id) const {
  const auto found = _emitters.find(id);
  return found == _emitters.end() || !found->second.loaded ? _none : found->second;
}

FakeEmitter& FakeParticleLibrary::Get(platform::ParticleEmitterId id) {
  const auto found = _emitters.find(id);
  if (found == _emitters.end() || !found->second.loaded) {
    // Wiped before it is handed out, so what one caller writes through a dead id does not reach
    // the next caller of this overload.
    _none = FakeEmitter();
    return _none;
  }
  return found->second;
}

// The one bounds check for layer and type indices; the per-type queries below rely on its nullptr
// to choose their fallback value.
const FakeType* FakeParticleLibrary::Type(const platform::ParticleTypeRef& ref) const {
  const FakeEmitter& emitter = Get(ref.emitter);
  if (ref.layer >= emitter.layers.size() || ref.type >= emitter.layers[ref.layer].size()) return nullptr;
  return &emitter.layers[ref.layer][ref.type];
}

// On failure file is left untouched and the error text is set; success clears the text left by an
// earlier failure.
platform::ParticleOpenResult FakeParticleLibrary::OpenFile(const void* bytes, size_t size,
                                                           platform::ParticleFileId& file) {
  const std::string key(static_cast<const char*>(bytes), size);
  Record("OpenFile " + key);
  if (documents.count(key)) {
    file = _next_file++;
    _files[file] = key;
    _error.clear();
    return platform::ParticleOpenResult::Ok;
  }
  _error = "not ours";
  // The empty check must come first, since key[0] says nothing about a document of no bytes. Empty
  // input therefore counts as Failed.
  return !key.empty() && key[0] == '<' ? platform::ParticleOpenResult::NotEmitterFile
                                       : platform::ParticleOpenResult::Failed;
}

// Folders exist only as parts of emitter paths. With one emitter "a/b/name", listing "" gives
// folder "a", listing "a" gives folder "b", and listing "a/b" gives the emitter "name". An unknown
// file gives an empty list.
std::vector<platform::ParticleFolderItem> FakeParticleLibrary::ListFolder(platform::ParticleFileId file,
                                                                          std::string_view path) const {
  std::vector<platform::ParticleFolderItem> items;
  const auto open = _files.find(file);
  if (open == _files.end()) return items;
  // The added slash keeps folder "a" from matching a path such as "ab/name".
  const std::string prefix = path.empty() ? std::string() : std::string(path) + "/";
  // at() throws if the test removed the document after it was opened.
  for (const FakeEmitter& emitter : documents.at(open->second)) {
    if (emitter.path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = emitter.path.substr(prefix.size());
    const size_t slash = rest.find('/');
    platform::ParticleFolderItem item{slash == std::string::npos ? rest : rest.substr(0, slash),
                                      slash == std::string::npos};
    // Two emitters in one folder would list that folder twice, so repeated folders are dropped.
    // Emitters with equal names are kept.
    const bool listed = std::any_of(items.begin(), items.end(), [&](const platform::ParticleFolderItem& other) {
      return !item.is_emitter && !other.is_emitter && other.name == item.name;
    });
    if (!listed) items.push_back(item);
  }
  return items;
}

platform::ParticleEmitterId FakeParticleLibrary::LoadEmitter(platform::ParticleFileId file, std::string_view path) {
  Record("LoadEmitter " + std::string(path));
  const auto open = _files.find(file);
  if (open == _files.end()) return 0;
  for (const FakeEmitter& emitter : documents.at(open->second))
    if (emitter.path == path) {
      const platform::ParticleEmitterId id = _next_emitter++;
      // A copy, so loading the same path twice gives two emitters with separate state, and later
      // edits to the document do not reach them.
      _emitters[id] = emitter;
      return id;
    }
  return 0;
}

// Loaded emitters live on, being copies. File numbers are not reused afterwards, so an old handle
// stays unknown.
void FakeParticleLibrary::CloseAllFiles() {
  Record("CloseAllFiles");
  _files.clear();
}

const std::string& FakeParticleLibrary::Name(platform::ParticleEmitterId emitter) const {
  // The interface returns a reference but the name is computed, so it needs storage that outlives
  // the call. The next Name call on the same thread overwrites it.
  static thread_local std::string name;
  name = Get(emitter).Name();
  return name;
}

void FakeParticleLibrary::SetInterpolation(platform::ParticleEmitterId emitter, bool on) {
  Record("SetInterpolation " + Id(emitter) + " " + Id(on));
  Get(emitter).interpolation = on;
}

void FakeParticleLibrary::SetLoopMode(platform::ParticleEmitterId emitter, int mode) {
  Record("SetLoopMode " + Id(emitter) + " " + std::to_string(mode));
  Get(emitter).loop_mode = mode;
}

int FakeParticleLibrary::LoopMode(platform::ParticleEmitterId emitter) const {
  const FakeEmitter& e = Get(emitter);
  // Folds three stored modes into two answers: 1 for looping, 2 for playing once. Mode 0 defers to
  // the file, so mode 0 with file_loop false gives 2.
  return e.loop_mode == 1 || (e.loop_mode == 0 && e.file_loop) ? 1 : 2;
}

void FakeParticleLibrary::SetFollowPosition(platform::ParticleEmitterId emitter, bool on) {
  Record("SetFollowPosition " + Id(emitter) + " " + Id(on));
  Get(emitter).follow_position = on;
}

void FakeParticleLibrary::SetFollowDirection(platform::ParticleEmitterId emitter, bool on) {
  Record("SetFollowDirection " + Id(emitter) + " " + Id(on));
  Get(emitter).follow_direction = on;
}

void FakeParticleLibrary::SetScale(platform::ParticleEmitterId emitter, float scale) {
  // Logged but not stored. std::to_string writes six decimals, so 1.5 appears as "1.500000".
  Record("SetScale " + Id(emitter) + " " + std::to_string(scale));
}

void FakeParticleLibrary::SetRandomMode(platform::ParticleEmitterId emitter, int mode) {
  Record("SetRandomMode " + Id(emitter) + " " + std::to_string(mode));
}

void FakeParticleLibrary::SetPosition(platform::ParticleEmitterId emitter, float x, float y) {
  // Casting drops the fraction towards zero, so 12.9 is logged as 12.
  Record("SetPosition " + Id(emitter) + " " + std::to_string(static_cast<int>(x)) + " " +
         std::to_string(static_cast<int>(y)));
}

void FakeParticleLibrary::SetDirection(platform::ParticleEmitterId emitter, float degrees) {
  Record("SetDirection " + Id(emitter) + " " + std::to_string(static_cast<int>(degrees)));
}

void FakeParticleLibrary::BuildAtlases(int width, int height, int padding, float shrink_step) {
  // The step is logged in rounded tenths, 0.8 as 8; the added half absorbs float error. The
  // atlases list is not touched.
  Record("BuildAtlases " + std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(padding) + " " +
         std::to_string(static_cast<int>(shrink_step * 10.0f + 0.5f)));
}

uint32_t FakeParticleLibrary::LayerCount(platform::ParticleEmitterId emitter) const {
  return static_cast<uint32_t>(Get(emitter).layers.size());
}

uint32_t FakeParticleLibrary::TypeCount(platform::ParticleLayerRef layer) const {
  const FakeEmitter& emitter = Get(layer.emitter);
  return layer.layer < emitter.layers.size() ? static_cast<uint32_t>(emitter.layers[layer.layer].size()) : 0;
}

uint32_t FakeParticleLibrary::FrameCount(platform::ParticleTypeRef type) const {
  const FakeType* found = Type(type);
  return found ? static_cast<uint32_t>(found->frames.size()) : 0;
}

platform::ParticleFrameUv FakeParticleLibrary::FrameUv(platform::ParticleTypeRef type, uint32_t frame) const {
  const FakeType* found = Type(type);
  return found && frame < found->frames.size() ? found->frames[frame] : platform::ParticleFrameUv();
}

int FakeParticleLibrary::AtlasOf(platform::ParticleTypeRef type) const {
  const FakeType* found = Type(type);
  return found ? found->atlas : -1;
}

void FakeParticleLibrary::SetTextureId(platform::ParticleTypeRef type, int id) {
  // Type has just a const form. The emitter behind it is not a const object, so casting the const
  // away to write is well defined.
  if (const FakeType* found = Type(type)) const_cast<FakeType*>(found)->texture_id = id;
}

int FakeParticleLibrary::TextureId(platform::ParticleTypeRef type) const {
  const FakeType* found = Type(type);
  return found ? found->texture_id : -1;
}

platform::ParticleEmitterId FakeParticleLibrary::Duplicate(platform::ParticleEmitterId emitter) {
  Record("Duplicate " + Id(emitter));
  // Both refusals return 0 without using up an id.
  if (fail_duplicate || !Has(emitter)) return 0;
  const platform::ParticleEmitterId id = _next_emitter++;
  FakeEmitter copy = _emitters[emitter];
  _emitters[id] = copy;
  // The copy keeps its settings and texture ids but starts from time zero. The log gains a second
  // line: "Duplicate 3" is followed by, say, "Restart 4".
  Restart(id);
  return id;
}

void FakeParticleLibrary::Unload(platform::ParticleEmitterId emitter) {
  Record("Unload " + Id(emitter));
  // The entry stays in the map, so a test can still inspect it through Emitter while Get treats it
  // as gone.
  Get(emitter).loaded = false;
}

void FakeParticleLibrary::Restart(platform::ParticleEmitterId emitter) {
  Record("Restart " + Id(emitter));
  FakeEmitter& e = Get(emitter);
  e.time = 0.0;
  e.interrupted = false;
  // A pre-warmed emitter stays outside its interval until GoToPrewarmed or Update puts it inside.
  e.in_interval = !e.prewarmed;
}

void FakeParticleLibrary::Stop(platform::ParticleEmitterId emitter) {
  Record("Stop " + Id(emitter));
  Get(emitter).in_interval = false;
}

void FakeParticleLibrary::SetInterrupt(platform::ParticleEmitterId emitter, bool on) {
  Record("SetInterrupt " + Id(emitter) + " " + Id(on));
  Get(emitter).interrupted = on;
}

// Unlike Restart, leaves the interrupted flag as it was.
void FakeParticleLibrary::GoToPrewarmed(platform::ParticleEmitterId emitter) {
  Record("GoToPrewarmed " + Id(emitter));
  FakeEmitter& e = Get(emitter);
  e.time = 0.0;
  e.in_interval = true;
}

// Returns false once the emitter has ended. A play-once emitter with end_ms 1000 updated by 20 ms
// ends on the 50th call. A looping one runs on, and if interrupted at 1500 ms it ends on its next
// update, because time is not wrapped at the loop.
bool FakeParticleLibrary::Update(platform::ParticleEmitterId emitter, double ms) {
  Record("Update " + Id(emitter) + " " + std::to_string(static_cast<int>(ms)));
  FakeEmitter& e = Get(emitter);
  // Undoes an earlier Stop, whose effect lasts only until the next update.
  e.in_interval = true;
  e.time += ms;
  const bool ends = e.interrupted || LoopMode(emitter) == 2;
  return !(ends && e.time >= e.end_ms);
}

bool FakeParticleLibrary::Additive(platform::ParticleTypeRef type) const {
  const FakeType* found = Type(type);
  return found && found->additive;
}

// Visits the scripted particles in list order, whatever the emitter's time; a bad reference visits
// nothing.
void FakeParticleLibrary::ForEachParticle(platform::ParticleTypeRef type, platform::IParticleVisitor& visitor) const {
  if (const FakeType* found = Type(type))
    for (const platform::ParticleQuad& particle : found->particles) visitor.Visit(particle);
}

}  // namespace zant::test
