// The cursor cache: cursor descriptions of the Cursor elements of its scripts (Include
// elements are not read). It only stores them; the cursor system makes the sprites and
// emitters.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/singleton_ptr.h"
#include "resources/ICursorCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CScriptList.h"
#include "resources/caches/impl/CursorEntry.h"
#include "xml/CXmlFile.h"

namespace zant::resources_impl {

class CCursorCache final : public ICursorCache {
public:
  CCursorCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml);
  ~CCursorCache() override;
  CCursorCache(const CCursorCache&) = delete;
  CCursorCache& operator=(const CCursorCache&) = delete;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool Precache(const char* file) override;
  int PurgeUnused() override;
  const CursorDesc& GetCursor(const char* alias) override;
  using ICursorCache::GetCursor;

  bool UnloadScript(unsigned index);

  // The entry of an alias; null when there is none.
  const CursorEntry* FindEntry(std::string_view alias) const;

  // The words of the mode and kind attributes; unknown words count as nothing.
  static int ParseSpriteMode(const std::string& text);
  static int ParseEmitterMode(const std::string& text);
  static int ParseSystem(const std::string& text);

private:
  void ReadCursors(const CXmlFile& document, unsigned index);

  CScriptList _scripts;
  std::map<std::string, CursorEntry, std::less<>> _entries;
  core::singleton_ptr<IXmlCache> _xml;
};

}  // namespace zant::resources_impl
