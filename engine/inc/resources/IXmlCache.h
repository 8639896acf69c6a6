// The parsed-document cache every resource script is read through.
#pragma once

#include "xml/CXmlFile.h"

namespace zant {

class IXmlCache {
public:
  // Drops every kept document; holders keep theirs.
  virtual void Clear() = 0;
  // The parsed file (name normalised); null when the file has no data. A file whose text
  // does not parse is an empty document.
  virtual xml_file_ptr GetFile(const char* file) = 0;
  virtual ~IXmlCache() = default;

  xml_file_ptr GetFile(const std::string& file) { return GetFile(file.c_str()); }
};

}  // namespace zant
