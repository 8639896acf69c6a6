// The GUI kinds cache: seven tables of kind records, one per control family, filled from
// the kind lists of its scripts and their includes. A kind defined again (by any script)
// replaces the record and its script index.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/singleton_ptr.h"
#include "resources/GuiButtonDesc.h"
#include "resources/GuiCheckBoxDesc.h"
#include "resources/GuiGlyphDesc.h"
#include "resources/GuiIndicatorDesc.h"
#include "resources/GuiPanelDesc.h"
#include "resources/GuiProgressBarDesc.h"
#include "resources/GuiTrackBarDesc.h"
#include "resources/IGuiCache.h"
#include "resources/caches/impl/CScriptList.h"

namespace zant {
class CXmlFile;
class IXmlCache;
class ITextureCache;
}  // namespace zant

namespace zant::resources_impl {

template <class Desc>
struct GuiKindEntry {
  unsigned script = 0;
  Desc desc;
};

template <class Desc>
using GuiKindTable = std::map<std::string, GuiKindEntry<Desc>, std::less<>>;

class CGuiCache final : public IGuiCache {
public:
  // The precache flag of the record is not used: GUI scripts have nothing to precache.
  CGuiCache(const char* script, core::singleton_ptr<IXmlCache> xml, core::singleton_ptr<ITextureCache> textures);
  ~CGuiCache() override;
  CGuiCache(const CGuiCache&) = delete;
  CGuiCache& operator=(const CGuiCache&) = delete;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(unsigned index) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }

  const GuiPanelDesc* GetPanelKind(const char* name) override;
  const GuiGlyphDesc* GetGlyphKind(const char* name) override;
  const GuiButtonDesc* GetButtonKind(const char* name) override;
  const GuiTrackBarDesc* GetTrackBarKind(const char* name) override;
  const GuiProgressBarDesc* GetProgressBarKind(const char* name) override;
  const GuiCheckBoxDesc* GetCheckBoxKind(const char* name) override;
  const GuiIndicatorDesc* GetIndicatorKind(const char* name) override;

private:
  void ReadScript(const CXmlFile& document, unsigned index);

  CScriptList _scripts;
  // Mutable through the const lookups' callers only in the panel's texture reference.
  GuiKindTable<GuiPanelDesc> _panels;
  GuiKindTable<GuiGlyphDesc> _glyphs;
  GuiKindTable<GuiButtonDesc> _buttons;
  GuiKindTable<GuiTrackBarDesc> _track_bars;
  GuiKindTable<GuiProgressBarDesc> _progress_bars;
  GuiKindTable<GuiCheckBoxDesc> _check_boxes;
  GuiKindTable<GuiIndicatorDesc> _indicators;
  core::singleton_ptr<IXmlCache> _xml;
  core::singleton_ptr<ITextureCache> _textures;
};

}  // namespace zant::resources_impl
