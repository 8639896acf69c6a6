/*
 * Walks a tree of resource scripts depth first: ReadFile fetches a document and ReadDocument
 * descends into its includes through ReadFile again, both working on the stack of names in
 * _reading.
 */
#include "resources/caches/impl/ScriptReader.h"

#include <algorithm>

#include "core/path.h"
#include "kernel/SafeLog.h"
#include "resources/IXmlCache.h"

namespace zant::resources_impl {

bool ScriptReader::ReadFile(const std::string& name, const Read& read) {
  const xml_file_ptr document = _xml.GetFile(name);
  if (!document) return false;
  ReadDocument(name, *document, read);
  return true;
}

void ScriptReader::ReadDocument(const std::string& name, const CXmlFile& document, const Read& read) {
  _reading.push_back(name);
  if (_with_includes) {
    const CXmlNodeList includes = document.GetNodes("//ResourceScript/Include");
    for (unsigned i = 0; i < includes.GetCount(); ++i) {
      std::string file = includes.GetNode(i).GetAttribute("file");
      core::NormalizePath(file);
      // Includes are compared in normalised form, so the first name must come in normalised too,
      // or a cycle is noticed one round later.
      if (std::find(_reading.begin(), _reading.end(), file) != _reading.end()) {
        log::Warning("Error: script '%s' includes '%s', which is already being read; include ignored.", name.c_str(),
                     file.c_str());
        continue;
      }
      ReadFile(file, read);
    }
  }
  read(document);
  _reading.pop_back();
}

}  // namespace zant::resources_impl
