// The Magic particle system over our particle library: the particles script, one loaded
// copy of every emitter by name, the frame atlases and the drawing of instances.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/point.h"
#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/BatchTypes.h"
#include "platform/particles/IParticleLibrary.h"
#include "systems/IMagic.h"
#include "systems/MagicDesc.h"
#include "systems/magic/IMagicProvider.h"
#include "systems/magic/impl/MagicAtlases.h"
#include "xml/CXmlNodeList.h"

namespace zant::engine_impl {

class CMagicEmitterImpl;

class CMagicSystem : public IMagic,
                     public core::singleton_provider<CMagicSystem, IMagicProvider>,
                     public core::singleton<CMagicSystem> {
public:
  CMagicSystem(const MagicDesc& desc, std::unique_ptr<platform::IParticleLibrary> library);
  ~CMagicSystem() override;

  // IMagic
  void Load(const char* script) override;
  unsigned OpenScript(const char* script) override;
  void LoadFiles(unsigned upto) override;
  IMagicEmitter* CreateEmitter(const char* name) override;
  bool HasEmitter(const char* name) override;
  char GetSignature() override { return _signature; }
  using IMagic::CreateEmitter;
  using IMagic::HasEmitter;

  // IMagicProvider
  core::singleton_ptr<IMagic> GetMagic() override { return {this, AliveFlag()}; }

  // For the instances.
  platform::IParticleLibrary& Library() { return *_library; }
  const std::string& StateFolder() const { return _state_folder; }
  // Draws the living particles of one type from its atlas, their alpha times
  // (1 - transparency).
  void DrawType(const platform::ParticleTypeRef& type, float transparency);
  const std::vector<MagicAtlas>& GetAtlases() const { return _atlases; }
  int GetAdditiveState() const { return _additive_state; }

private:
  void OpenFile(const std::string& name);
  void LoadFolder(platform::ParticleFileId file, const std::string& path);
  void SetUp(platform::ParticleEmitterId emitter);
  void Finish();
  void BuildAtlases();
  void Bind();

  std::unique_ptr<platform::IParticleLibrary> _library;
  // Read by the instances, which the callers may keep longer than the system.
  std::shared_ptr<bool> _alive;
  std::vector<std::unique_ptr<CMagicEmitterImpl>> _emitters;
  std::map<std::string, size_t, std::less<>> _names;
  std::vector<MagicAtlas> _atlases;
  std::vector<MagicTypeBinding> _bindings;  // by the types' texture ids
  int _interpolation = 0;
  int _loop_mode = 0;
  int _position_mode = 0;
  core::point _atlas_size;
  int _render_state = 0;    // the default alpha-blended set
  int _additive_state = 0;  // the same with destination blend one
  std::string _texture_folder;
  std::string _state_folder;
  char _signature = 0;
  CXmlNodeList _data_files;
  unsigned _files_loaded = 0;
};

// Creates the Magic system on our particle library; the empty value when no object could
// be made.
core::singleton_ptr<IMagicProvider> CreateMagicSystem(const MagicDesc& desc);
// The same over a given library (tests).
core::singleton_ptr<IMagicProvider> CreateMagicSystem(const MagicDesc& desc,
                                                      std::unique_ptr<platform::IParticleLibrary> library);

}  // namespace zant::engine_impl
