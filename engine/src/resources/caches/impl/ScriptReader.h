// Reads a resource script with its includes: every Include of a document first (each
// completely, its own includes first, in document order), then the document itself.
// An include of a file that is already being read is skipped with a warning, so a
// script including itself cannot loop; a file reached twice by two branches is read twice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "xml/CXmlFile.h"

namespace zant {
class IXmlCache;
}

namespace zant::resources_impl {

class ScriptReader {
public:
  using Read = std::function<void(const CXmlFile& document)>;

  // with_includes false: only the document itself (the caches that ignore Include).
  ScriptReader(IXmlCache& xml, bool with_includes) : _xml(xml), _with_includes(with_includes) {}

  // Fetches the named (normalised) script and reads it; false when no document came back.
  bool ReadFile(const std::string& name, const Read& read);
  // Reads a document already fetched under that name.
  void ReadDocument(const std::string& name, const CXmlFile& document, const Read& read);

private:
  IXmlCache& _xml;
  bool _with_includes;
  std::vector<std::string> _reading;  // the files being read, outermost first
};

}  // namespace zant::resources_impl
