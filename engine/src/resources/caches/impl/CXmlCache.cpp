/*
 * Reads a file through the kernel's file system, parses it and hands out a shared document. With
 * caching on, later requests for the same normalised name get that same document without reading
 * or parsing again.
 */
#include "resources/caches/impl/CXmlCache.h"

#include <new>

#include "core/path.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"

namespace zant::resources_impl {

namespace {

void Warn(const char* format, const char* key) { log::Warning(format, key); }

}  // namespace

xml_file_ptr CXmlCache::GetFile(const char* file) {
  std::string key = file ? file : "";
  core::NormalizePath(key);

  const auto found = _files.find(key);
  if (found != _files.end()) return found->second;

  read_data_ptr data;
  if (kernel::fs.IsAlive()) data = kernel::fs->ReadFile(key.c_str());
  if (!data || data->GetSize() == 0 || !data->GetData()) {
    Warn("xml cache: file '%s' has no data.", key.c_str());
    return nullptr;
  }

  xml_file_ptr document;
  try {
    document = new CXmlFile();
  } catch (const std::bad_alloc&) {
    log::Warning("xml cache: not enough memory.");
    return nullptr;
  }
  // A document that does not parse stays, empty: its queries find nothing.
  document->LoadData(key.c_str(), data);
  // Files without data returned earlier and are not remembered, so the next request reads them
  // again.
  if (_caching) _files[key] = document;
  return document;
}

}  // namespace zant::resources_impl
