/*
 * Gives indexed access to a selection of elements, making a new handle on each call; a list
 * without a selection counts 0, and an index past the end gives an invalid node.
 */
#include "xml/CXmlNodeList.h"

#include "xml/CXmlNodeList_Impl.h"
#include "xml/CXmlNode_Impl.h"

namespace zant {

CXmlNodeList::CXmlNodeList(std::shared_ptr<CXmlNodeList_Impl> impl) : _impl(std::move(impl)) {}

unsigned CXmlNodeList::GetCount() const { return _impl ? static_cast<unsigned>(_impl->_node_set.size()) : 0u; }

CXmlNode CXmlNodeList::GetNode(unsigned index) const {
  if (index >= GetCount()) return CXmlNode();
  return CXmlNode(std::make_shared<CXmlNode_Impl>(_impl->_document, _impl->_node_set[index]));
}

}  // namespace zant
