// Render-state aliases of the resource scripts (RenderState elements, no includes), each registered with the graphics
// device on its first lookup. Unknown aliases get the engine's default set, handle 1. Handles outlive their entries:
// the device never forgets a set.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/singleton_ptr.h"
#include "resources/IRenderStateCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CScriptList.h"
#include "resources/caches/impl/RenderStateEntry.h"

namespace zant {
class CXmlFile;
}

namespace zant::resources_impl {

class CRenderStateCache final : public IRenderStateCache {
public:
  CRenderStateCache(core::singleton_ptr<IXmlCache> xml, const char* script);
  CRenderStateCache(const CRenderStateCache&) = delete;
  CRenderStateCache& operator=(const CRenderStateCache&) = delete;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(unsigned index) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }
  int GetRenderState(const char* alias) override;
  using IRenderStateCache::GetRenderState;
  ~CRenderStateCache() override;

private:
  void ReadStates(const CXmlFile& document, unsigned index);

  CScriptList _scripts;
  std::map<std::string, RenderStateEntry, std::less<>> _entries;
  core::singleton_ptr<IXmlCache> _xml;
};

}  // namespace zant::resources_impl
