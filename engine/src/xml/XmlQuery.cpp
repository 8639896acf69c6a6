#include "xml/XmlQuery.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

namespace zant::xml_impl {

namespace {

// Expressions come from content and code, so the set is small; the cap only guards
// against a caller that builds a new expression per call.
constexpr size_t kMaxCachedQueries = 4096;

using query_cache = std::unordered_map<std::string, std::unique_ptr<pugi::xpath_query>>;

query_cache& Cache() {
  static query_cache cache;
  return cache;
}

// Null for an expression that does not compile to a node set; that answer is kept too.
const pugi::xpath_query* Compile(const std::string& expression) {
  query_cache& cache = Cache();
  const auto found = cache.find(expression);
  if (found != cache.end()) return found->second.get();

  std::unique_ptr<pugi::xpath_query> query;
  try {
    query = std::make_unique<pugi::xpath_query>(expression.c_str());
    if (!*query || query->return_type() != pugi::xpath_type_node_set) query.reset();
  } catch (const pugi::xpath_exception&) {
    query.reset();
  } catch (const std::bad_alloc&) {
    return nullptr;  // not a property of the expression: try again next time
  }
  if (cache.size() >= kMaxCachedQueries) cache.clear();
  return cache.emplace(expression, std::move(query)).first->second.get();
}

}  // namespace

std::string DocumentExpression(const char* xpath) {
  if (!xpath) return std::string();
  if (std::strstr(xpath, "//") || xpath[0] == '/') return xpath;
  return std::string("/") + xpath;
}

std::string NodeExpression(const char* xpath) {
  if (!xpath) return std::string();
  std::string expression = xpath;
  if (!std::strstr(xpath, "//") && xpath[0] != '/' && std::strchr(xpath, '/')) expression = "//" + expression;

  // An absolute path from a node searches around the node, not the whole document:
  // "//" covers the parent, the node and its descendants, "/" the parent.
  if (expression.compare(0, 2, "//") == 0) return "(.. | descendant-or-self::node())/" + expression.substr(2);
  if (expression.compare(0, 1, "/") == 0) return "../" + expression.substr(1);
  return expression;
}

std::vector<pugi::xml_node> SelectElements(const pugi::xml_node& context, const std::string& expression) {
  std::vector<pugi::xml_node> elements;
  if (!context) return elements;
  const pugi::xpath_query* query = Compile(expression);
  if (!query) return elements;
  try {
    pugi::xpath_node_set selected = query->evaluate_node_set(context);
    selected.sort();
    elements.reserve(selected.size());
    for (const pugi::xpath_node& node : selected)
      if (node.node().type() == pugi::node_element) elements.push_back(node.node());
  } catch (const std::exception&) {
    elements.clear();
  }
  return elements;
}

}  // namespace zant::xml_impl
