// Turns the bytes of an emitter file into its folder tree and emitter records, warning
// about whatever it skips or replaces.
#pragma once

#include <cstddef>
#include <string>

#include "platform/particles/ElementReader.h"
#include "platform/particles/IParticleLibrary.h"
#include "platform/particles/ParticleFolder.h"

namespace zant::platform {

class EmitterFileParser {
public:
  // Folders below this many levels are refused.
  static constexpr int kMaxFolderDepth = 16;

  explicit EmitterFileParser(const ParticleWarn& warn) : _warn(warn) {}

  // Ok with root filled; otherwise error says why.
  ParticleOpenResult Parse(const void* bytes, size_t size, ParticleFolder& root, std::string& error);

private:
  void ReadFolder(pugi::xml_node node, int depth, const std::string& path, ParticleFolder& folder);
  std::shared_ptr<const EmitterDesc> ReadEmitter(pugi::xml_node node, const std::string& where);
  LayerDesc ReadLayer(pugi::xml_node node, const std::string& where);
  ParticleTypeDesc ReadType(pugi::xml_node node, const std::string& where);
  void ReadFrame(pugi::xml_node node, const std::string& where, ParticleTypeDesc& type);
  void ReadCurve(pugi::xml_node node, const std::string& where, bool colour, float low, float high,
                 ParticleTypeDesc& type);
  void WarnUnknownElement(pugi::xml_node node, const std::string& where) const;
  void Warn(const std::string& message) const;

  const ParticleWarn& _warn;
};

}  // namespace zant::platform
