// The cache fixture with the cursor cache made over its XML cache.
#pragma once

#include "CacheFixture.h"
#include "core/singleton_ptr.h"
#include "resources/caches/impl/CCursorCache.h"

namespace zant::test {

class CursorCacheFixture : public CacheFixture {
protected:
  core::singleton_ptr<IXmlCache> Xml() { return {&xml, &xml_alive}; }
  resources_impl::CCursorCache Make(const char* script = "cursors.xml", bool precache = false) {
    return {script, precache, Xml()};
  }

  bool xml_alive = true;
};

}  // namespace zant::test
