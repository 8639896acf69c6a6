#include "systems/magic/impl/CMagicSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "systems/magic/impl/CMagicEmitterImpl.h"
#include "xml/CXmlFile.h"

namespace zant::engine_impl {

namespace {

// The bytes of a file through the file system; empty when it has none.
std::vector<uint8_t> ReadWholeFile(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!kernel::fs.IsAlive()) return bytes;
  read_data_ptr data = kernel::fs->ReadFile(name.c_str());
  if (!data) return bytes;
  const unsigned size = data->GetSize();
  if (size == 0) return bytes;
  if (const void* whole = data->GetData()) {
    const auto* begin = static_cast<const uint8_t*>(whole);
    bytes.assign(begin, begin + size);
    return bytes;
  }
  bytes.resize(size);
  data->Seek(0, 0);
  bytes.resize(data->Read(bytes.data(), size));
  return bytes;
}

// One type's particles as quads, written straight into the graphics batch: the same
// quads, flushes and states as handing them over in one QuadBatch that spills.
class QuadCollector : public platform::IParticleVisitor {
public:
  QuadCollector(IGraphics& graphics, const texture_ptr& texture, int render_state, const MagicTypeBinding& binding,
                float opacity)
      : _graphics(graphics), _texture(texture), _render_state(render_state), _binding(binding), _opacity(opacity) {}
  QuadCollector(const QuadCollector&) = delete;
  QuadCollector& operator=(const QuadCollector&) = delete;

  // Draws what is written; call once, after the visit.
  void Finish() {
    if (_next != _start) _graphics.CommitQuads(static_cast<int>((_next - _start) / 4));
    _start = _next = _end = nullptr;
  }

  void VisitAll(const platform::ParticleQuad* particles, size_t count) override {
    // Each vertex is its place, then the part every particle of a frame and colour shares
    // (z, colour, u, v), worked out when either changes. Locals, so that writing the
    // vertices is not taken to change them.
    static_assert(offsetof(BatchVertex, z) == 8 && sizeof(BatchVertex) == 24, "place, then 16 shared bytes");
    unsigned char shared[4][16];
    const auto share = [&] {
      for (int corner = 0; corner < 4; ++corner) std::memcpy(shared[corner], &_corners[corner].z, 16);
    };
    share();
    auto* out = reinterpret_cast<unsigned char*>(_next);
    auto* room_end = reinterpret_cast<unsigned char*>(_end);
    // The run's frame and colour in locals too: the vertex writes could otherwise be
    // taken to change them.
    bool ready = _ready;
    uint32_t frame = _frame;
    uint32_t argb = _argb;
    bool drawable = _drawable;
    for (const platform::ParticleQuad* const end = particles + count; particles != end; ++particles) {
      if (!ready || particles->frame != frame || particles->argb != argb) {
        Prepare(*particles);
        share();
        ready = true;
        frame = _frame;
        argb = _argb;
        drawable = _drawable;
      }
      if (!drawable) continue;
      if (out == room_end) {
        _next = reinterpret_cast<BatchVertex*>(out);
        if (!Reserve()) return;
        out = reinterpret_cast<unsigned char*>(_next);
        room_end = reinterpret_cast<unsigned char*>(_end);
      }
      // The corners' places paired up in one go (two loads and two unpacks, where
      // pairing corner by corner loads each column twice and shuffles).
      float places[8];
      for (int corner = 0; corner < 4; ++corner) {
        places[2 * corner] = particles->x[corner];
        places[2 * corner + 1] = particles->y[corner];
      }
#pragma GCC unroll 4
      for (int corner = 0; corner < 4; ++corner, out += sizeof(BatchVertex)) {
        std::memcpy(out, places + 2 * corner, 8);
        std::memcpy(out + 8, shared[corner], 16);
      }
    }
    _next = reinterpret_cast<BatchVertex*>(out);
  }
  void Visit(const platform::ParticleQuad& particle) override { VisitAll(&particle, 1); }

private:
  // Draws the full reservation and takes the next; false when the batch takes nothing
  // more (outside a scene), and the rest of the type is dropped as DrawQuads drops it.
  bool Reserve() {
    if (_closed) return false;
    Finish();
    int room = 0;
    _start = _graphics.ReserveQuads(_texture, _render_state, &room);
    if (_start == nullptr || room <= 0) {
      _start = nullptr;
      _closed = true;
      return false;
    }
    _next = _start;
    _end = _start + 4 * static_cast<size_t>(room);
    return true;
  }

  void Prepare(const platform::ParticleQuad& particle) {
    _ready = true;
    _frame = particle.frame;
    _argb = particle.argb;
    _drawable = false;
    if (_frame >= _binding.frames.size()) return;
    const platform::ParticleFrameUv& uv = _binding.frames[_frame];
    // A frame the atlases could not hold has no place: nothing to draw from.
    if (uv.u0 == uv.u1 || uv.v0 == uv.v1) return;
    _drawable = true;
    uint32_t colour = _argb;
    if (_opacity != 1.0f) {
      const float alpha = static_cast<float>(colour >> 24) * _opacity;
      colour = (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha + 0.5f) << 24);
    }
    const float u[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    const float v[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    for (int corner = 0; corner < 4; ++corner) _corners[corner] = {0.0f, 0.0f, 0.0f, colour, u[corner], v[corner]};
  }

  IGraphics& _graphics;
  const texture_ptr& _texture;
  int _render_state;
  const MagicTypeBinding& _binding;
  float _opacity;
  // The reservation: written from _start to _next, room up to _end.
  BatchVertex* _start = nullptr;
  BatchVertex* _next = nullptr;
  BatchVertex* _end = nullptr;
  bool _closed = false;
  bool _ready = false;
  uint32_t _frame = 0;
  uint32_t _argb = 0;
  bool _drawable = false;
  BatchVertex _corners[4];
};

}  // namespace

CMagicSystem::CMagicSystem(const MagicDesc& desc, std::unique_ptr<platform::IParticleLibrary> library)
    : _library(std::move(library)),
      _alive(std::make_shared<bool>(true)),
      _interpolation(desc.interpolation),
      _loop_mode(desc.loop_mode),
      _position_mode(desc.position_mode),
      _atlas_size(desc.atlas_size) {
  log::Trace("Magic particles system creating...");
  if (kernel::store.IsAlive()) {
    const char* folder = kernel::store->GetSaveFolder();
    _state_folder = folder ? folder : "";
  }
  if (kernel::graphics.IsAlive()) {
    // Particles never write into a set others draw with: set 1, the default record,
    // is every sprite's and label's, and an additive blend written there would leak
    // into all they draw after. Additive types take a record of their own.
    RenderState additive;
    additive.dest_blend = 2;
    _render_state = kernel::graphics->RegisterRenderState(RenderState());
    _additive_state = kernel::graphics->RegisterRenderState(additive);
  }
  _library->SetWarningSink([](const std::string& text) { log::Warning("Particles (magic): %s", text.c_str()); });
  if (!desc.script.empty()) Load(desc.script.c_str());
}

CMagicSystem::~CMagicSystem() {
  log::Trace("Magic particles system destroying...");
  _names.clear();
  _emitters.clear();
  _bindings.clear();
  _atlases.clear();
  *_alive = false;
  if (_library) _library->SetWarningSink(nullptr);
}

void CMagicSystem::Load(const char* script) { LoadFiles(OpenScript(script)); }

unsigned CMagicSystem::OpenScript(const char* script) {
  // A second script starts its own count: its first files are not taken as opened.
  _data_files = CXmlNodeList();
  _files_loaded = 0;
  xml_file_ptr file;
  if (script && resources::xml.IsAlive()) file = resources::xml->GetFile(script);
  const CXmlNode magic = file ? file->GetNode("//ResourceScript/Particles/Magic") : CXmlNode();
  if (!magic.IsValid()) {
    log::Warning("Particles (magic): can't open resource script %s", script ? script : "");
    return 0;
  }
  const std::string signature = magic.GetAttribute("signature");
  _signature = signature.empty() ? '\0' : signature[0];
  _atlas_size = magic.GetAttributePoint("atlas_size", _atlas_size);
  _texture_folder = magic.GetAttribute("texture_folder");
  _data_files = magic.GetNodes("Data");
  return _data_files.GetCount();
}

void CMagicSystem::LoadFiles(unsigned upto) {
  const unsigned count = _data_files.GetCount();
  const unsigned last = std::min(upto, count);
  if (last <= _files_loaded) return;
  for (unsigned index = _files_loaded; index < last; ++index) {
    const std::string name = _data_files.GetNode(index).GetAttribute("file");
    if (!name.empty()) OpenFile(name);
  }
  _files_loaded = last;
  if (_files_loaded == count) Finish();
}

void CMagicSystem::OpenFile(const std::string& name) {
  const std::vector<uint8_t> bytes = ReadWholeFile(name);
  platform::ParticleFileId file = 0;
  platform::ParticleOpenResult result = platform::ParticleOpenResult::Failed;
  if (!bytes.empty()) result = _library->OpenFile(bytes.data(), bytes.size(), file);
  if (result != platform::ParticleOpenResult::Ok) {
    if (result == platform::ParticleOpenResult::NotEmitterFile)
      log::Warning("Particles (magic): file %s has incorrect format.", name.c_str());
    log::Warning("Particles (magic): can't open file %s", name.c_str());
    return;
  }
  LoadFolder(file, "");
}

void CMagicSystem::LoadFolder(platform::ParticleFileId file, const std::string& path) {
  // The library refuses folders nested too deep, so the walk ends with it.
  for (const platform::ParticleFolderItem& item : _library->ListFolder(file, path)) {
    const std::string child = path.empty() ? item.name : path + "/" + item.name;
    if (!item.is_emitter) {
      LoadFolder(file, child);
      continue;
    }
    const platform::ParticleEmitterId emitter = _library->LoadEmitter(file, child);
    if (emitter == 0) continue;
    SetUp(emitter);
    _emitters.push_back(std::make_unique<CMagicEmitterImpl>(emitter, this, _alive, false));
  }
}

void CMagicSystem::SetUp(platform::ParticleEmitterId emitter) {
  if (_interpolation != 0) _library->SetInterpolation(emitter, _interpolation == 1);
  _library->SetLoopMode(emitter, _loop_mode);
  const bool follow = _position_mode == 1;
  _library->SetFollowPosition(emitter, follow);
  _library->SetFollowDirection(emitter, follow);
}

void CMagicSystem::Finish() {
  BuildAtlases();
  Bind();
  _library->CloseAllFiles();
  _names.clear();
  for (size_t index = 0; index < _emitters.size(); ++index)
    _names.emplace(_library->Name(_emitters[index]->Handle()), index);  // the first of a name stays
  _data_files = CXmlNodeList();
  _files_loaded = 0;

  if (kernel::IsLogAlive() && kernel::log->GetLevel() >= 5) {
    uint64_t bytes = 0;
    for (const MagicAtlas& atlas : _atlases)
      bytes += static_cast<uint64_t>(atlas.desc.width) * static_cast<uint64_t>(atlas.desc.height) * 4;
    kernel::log->Message("Particles (magic): total atlases %u, size %dK", static_cast<unsigned>(_atlases.size()),
                         static_cast<int>(bytes / 1024));
  }
}

void CMagicSystem::BuildAtlases() {
  log::Trace("Particles (magic): create atlases...");
  _library->BuildAtlases(_atlas_size.x, _atlas_size.y, 1, 0.1f);
  _atlases.clear();
  for (const platform::ParticleAtlas& desc : _library->Atlases())
    _atlases.push_back({desc, DrawAtlas(desc, _texture_folder)});
}

void CMagicSystem::Bind() {
  // Each type keeps its own frames: the index a particle carries counts among its type's
  // frames, not among all the frames of its atlas.
  _bindings.clear();
  for (const auto& emitter : _emitters) {
    const platform::ParticleEmitterId handle = emitter->Handle();
    for (uint32_t layer = 0; layer < _library->LayerCount(handle); ++layer) {
      for (uint32_t type = 0; type < _library->TypeCount({handle, layer}); ++type) {
        const platform::ParticleTypeRef ref{handle, layer, type};
        const int atlas = _library->AtlasOf(ref);
        if (atlas < 0 || static_cast<size_t>(atlas) >= _atlases.size()) {
          _library->SetTextureId(ref, -1);
          continue;
        }
        MagicTypeBinding binding;
        binding.atlas = atlas;
        for (uint32_t frame = 0; frame < _library->FrameCount(ref); ++frame)
          binding.frames.push_back(_library->FrameUv(ref, frame));
        _library->SetTextureId(ref, static_cast<int>(_bindings.size()));
        _bindings.push_back(std::move(binding));
      }
    }
  }
}

void CMagicSystem::DrawType(const platform::ParticleTypeRef& type, float transparency) {
  if (!kernel::graphics.IsAlive()) return;
  const int id = _library->TextureId(type);
  if (id < 0 || static_cast<size_t>(id) >= _bindings.size()) return;
  const MagicTypeBinding& binding = _bindings[static_cast<size_t>(id)];
  const texture_ptr& texture = _atlases[static_cast<size_t>(binding.atlas)].texture;
  if (!texture) return;
  // Each type in its own set, never one written into: see the constructor.
  const int state = _library->Additive(type) ? _additive_state : _render_state;
  QuadCollector collector(*kernel::graphics.Get(), texture, state, binding,
                          transparency != 0.0f ? 1.0f - transparency : 1.0f);
  _library->ForEachParticle(type, collector);
  collector.Finish();
}

IMagicEmitter* CMagicSystem::CreateEmitter(const char* name) {
  const char* key = name ? name : "";
  const auto found = _names.find(std::string_view(key));
  if (found == _names.end()) {
    log::Warning("Particles (magic): emitter %s not found.", key);
    return nullptr;
  }
  const platform::ParticleEmitterId copy = _library->Duplicate(_emitters[found->second]->Handle());
  if (copy == 0) {
    log::Warning("Particles (magic): fail to create emitter %s.", key);
    return nullptr;
  }
  return new CMagicEmitterImpl(copy, this, _alive, true);
}

bool CMagicSystem::HasEmitter(const char* name) { return _names.count(std::string_view(name ? name : "")) != 0; }

core::singleton_ptr<IMagicProvider> CreateMagicSystem(const MagicDesc& desc) {
  return CreateMagicSystem(desc, platform::CreateParticleLibrary());
}

core::singleton_ptr<IMagicProvider> CreateMagicSystem(const MagicDesc& desc,
                                                      std::unique_ptr<platform::IParticleLibrary> library) {
  if (!library) return {};
  return core::singleton<CMagicSystem>::Create<IMagicProvider>(desc, std::move(library));
}

}  // namespace zant::engine_impl
