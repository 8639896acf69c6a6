// What a CXmlNode designates: an element of a document it keeps alive.
#pragma once

#include <memory>

#include <pugixml.hpp>

namespace zant {

class CXmlNode_Impl {
public:
  CXmlNode_Impl(std::shared_ptr<pugi::xml_document> document, pugi::xml_node element)
      : _document(std::move(document)), _element(element) {}

  std::shared_ptr<pugi::xml_document> _document;
  pugi::xml_node _element;  // null for an invalid node
};

}  // namespace zant
