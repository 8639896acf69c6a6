// The parsed document behind a CXmlFile, and how it is read and printed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "kernel/IReadData.h"
#include "kernel/IWriteData.h"

namespace zant {

class CXmlFile_Impl {
public:
  // What a parse error does: the engine's crash (shipped content) or a warning.
  enum parse_failure { failure_fatal, failure_warning };

  CXmlFile_Impl();

  // Reads the named file through kernel::fs and parses it; a missing file is a warning.
  bool Open(const char* name, parse_failure on_error);
  bool SetData(const read_data_ptr& data, parse_failure on_error);
  // Parses the bytes before the first NUL of data; size 0 is the empty warning. On
  // success the document is replaced; on a non-fatal error it is left empty.
  bool Parse(const char* data, size_t size, parse_failure on_error);
  // The document with 4-space indentation; empty for an empty document.
  std::string Print() const;
  void Print(std::string& text) const;  // appends
  void Print(pugi::xml_writer& writer) const;
  // The same text written straight into the stream; false when it is empty or the stream
  // took less than it was given.
  bool PrintTo(IWriteData& stream) const;

  std::string _name;  // messages and the default save path; empty for parsed text
  std::shared_ptr<pugi::xml_document> _document;
};

}  // namespace zant
