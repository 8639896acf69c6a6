// What a CXmlNodeList holds: the selected elements of a document it keeps alive.
#pragma once

#include <memory>
#include <vector>

#include <pugixml.hpp>

namespace zant {

class CXmlNodeList_Impl {
public:
  CXmlNodeList_Impl(std::shared_ptr<pugi::xml_document> document, std::vector<pugi::xml_node> node_set)
      : _document(std::move(document)), _node_set(std::move(node_set)) {}

  std::shared_ptr<pugi::xml_document> _document;
  std::vector<pugi::xml_node> _node_set;  // document order
};

}  // namespace zant
