/*
 * Maps script aliases to render-state handles of the graphics device. ReadStates stores entries
 * that have no handle yet; GetRenderState registers an entry when its alias is first asked for and
 * returns the kept handle from then on. Scripts can therefore be loaded before the device is up.
 */
#include "resources/caches/impl/CRenderStateCache.h"

#include <string_view>
#include <utility>

#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/ScriptReader.h"
#include "xml/CXmlFile.h"

namespace zant::resources_impl {

CRenderStateCache::CRenderStateCache(core::singleton_ptr<IXmlCache> xml, const char* script) : _xml(xml) {
  log::Trace("Render state cache creating...");
  if (script && *script) LoadScript(script);
}

CRenderStateCache::~CRenderStateCache() { log::Trace("Render state cache destroying..."); }

unsigned CRenderStateCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  if (index == 0) return 0;
  // With no live XML cache the index is still taken and returned, but no aliases are added.
  if (_xml.IsAlive()) {
    ScriptReader reader(*_xml.ptr, false);
    reader.ReadFile(_scripts.GetName(index), [&](const CXmlFile& document) { ReadStates(document, index); });
  }
  return index;
}

void CRenderStateCache::ReadStates(const CXmlFile& document, unsigned index) {
  const CXmlNodeList nodes = document.GetNodes("//ResourceScript/RenderState");
  for (unsigned i = 0; i < nodes.GetCount(); ++i) {
    std::string alias = nodes.GetNode(i).GetAttribute("alias");
    if (alias.empty()) continue;
    RenderStateEntry entry;
    entry.script = index;
    // A redefinition registers again on its next lookup; the old handle stays with the device.
    _entries.insert_or_assign(std::move(alias), entry);
  }
}

bool CRenderStateCache::UnloadScript(unsigned index) {
  if (!_scripts.Free(index)) return false;
  EraseScriptEntries(_entries, index);
  return true;
}

bool CRenderStateCache::UnloadScript(const char* file) {
  const unsigned index = _scripts.IndexOf(file);
  return index != 0 && UnloadScript(index);
}

void CRenderStateCache::Clear() {
  // Numbering starts again at 1, so an index handed out earlier must not be used after this: it
  // may come to mean another script.
  _scripts.Clear();
  _entries.clear();
}

int CRenderStateCache::GetRenderState(const char* alias) {
  if (!alias || !*alias) return 1;
  const auto found = _entries.find(std::string_view(alias));
  if (found == _entries.end()) return 1;
  RenderStateEntry& entry = found->second;
  // Handle 0 means not registered yet. If the device answers with 7, later lookups return 7
  // without calling it again. While the device is down the handle stays 0, so a later lookup can
  // still register the state.
  if (entry.handle == 0 && kernel::graphics.IsAlive())
    entry.handle = kernel::graphics->RegisterRenderState(entry.state);
  // Without a device there is nothing to register with: the default set stands in.
  return entry.handle != 0 ? entry.handle : 1;
}

}  // namespace zant::resources_impl
