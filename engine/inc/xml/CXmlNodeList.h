// The elements an XPath query selected, in document order. A value handle: copies share
// one result, and the result keeps its document alive.
#pragma once

#include <memory>

#include "xml/CXmlNode.h"

namespace zant {

class CXmlNodeList_Impl;

class CXmlNodeList {
public:
  CXmlNodeList() = default;  // no result: count 0
  explicit CXmlNodeList(std::shared_ptr<CXmlNodeList_Impl> impl);

  unsigned GetCount() const;
  // The element at index; an invalid node when index is not below the count.
  CXmlNode GetNode(unsigned index) const;

private:
  std::shared_ptr<CXmlNodeList_Impl> _impl;
};

}  // namespace zant
