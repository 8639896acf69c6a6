// The root element of an XML text, for tests that build readers from a literal. The
// handle keeps its document alive.
#pragma once

#include <string>

#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::test {

inline CXmlNode XmlRoot(const std::string& text) {
  const CXmlFile file(text, true);
  return file.GetNode("/*");
}

}  // namespace zant::test
