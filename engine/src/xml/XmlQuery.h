// The XPath side of the XML wrapper: how the expressions callers write are rewritten,
// and their evaluation with compiled queries kept by expression text.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace zant::xml_impl {

// Document queries run from the root element: a plain path gets a leading "/".
std::string DocumentExpression(const char* xpath);
// Node queries: a path holding a "/" searches from the node's parent, the node and its
// descendants; a plain name stays relative (the node's children).
std::string NodeExpression(const char* xpath);

// The elements the expression selects from context, in document order. A malformed
// expression, a result that is not a node set, or a null context selects nothing.
std::vector<pugi::xml_node> SelectElements(const pugi::xml_node& context, const std::string& expression);

}  // namespace zant::xml_impl
