// Parsed XML documents by normalised file name; kept when caching is on, so a script
// read by several caches is parsed once.
#pragma once

#include <map>
#include <string>

#include "resources/IXmlCache.h"

namespace zant::resources_impl {

class CXmlCache final : public IXmlCache {
public:
  explicit CXmlCache(bool caching) : _caching(caching) {}

  void Clear() override { _files.clear(); }
  xml_file_ptr GetFile(const char* file) override;
  using IXmlCache::GetFile;

private:
  bool _caching;
  std::map<std::string, xml_file_ptr> _files;
};

}  // namespace zant::resources_impl
