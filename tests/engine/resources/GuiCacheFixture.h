// The cache fixture with a texture cache and the GUI kinds cache over it.
#pragma once

#include <memory>

#include "CacheFixture.h"
#include "core/singleton_ptr.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CTextureCache.h"

namespace zant::test {

class GuiCacheFixture : public CacheFixture {
protected:
  core::singleton_ptr<IXmlCache> Xml() { return {&xml, &alive}; }
  std::unique_ptr<resources_impl::CGuiCache> Make(const char* script = "controls.xml") {
    return std::make_unique<resources_impl::CGuiCache>(script, Xml(),
                                                       core::singleton_ptr<ITextureCache>(&textures, &alive));
  }

  bool alive = true;
  resources_impl::CTextureCache textures{nullptr, false, Xml()};
};

}  // namespace zant::test
