/*
 * Gives access to one XML element: finding children, stepping to siblings, removing nodes, and
 * reading or writing attributes. A handle points to a record of document and element, and the
 * record keeps the document alive. Plain child names are found by walking the children, other
 * expressions go through an XPath query. The single getters look their attribute up by name
 * through FindAttribute, while ReadFields fills many targets in one walk over the attributes. An
 * invalid handle yields defaults, empty results or false.
 */
#include "xml/CXmlNode.h"

#include <locale.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/convert.h"
#include "core/parse.h"
#include "xml/CXmlNodeList.h"
#include "xml/CXmlNodeList_Impl.h"
#include "xml/CXmlNode_Impl.h"
#include "xml/XmlNumbers.h"
#include "xml/XmlQuery.h"

namespace zant {

namespace {

// The core readers use strtod, which follows the process locale; attribute numbers are
// "C"-locale text whatever a library or the desktop set.
template <class Read>
auto ReadInCLocale(Read read) {
  // Created once, on first use, and kept for the life of the process.
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t());
  // uselocale changes the calling thread only, so other threads keep their locale. If the locale
  // could not be created, nothing is switched and the read runs under the current one.
  const locale_t previous = c_locale ? uselocale(c_locale) : locale_t();
  // Under a locale with a decimal comma, strtod would stop at the dot and read "0.5" as 0.
  auto value = read();
  if (previous) uselocale(previous);
  return value;
}

// A bare element name ("Cell") selects the node's children of that name, which a walk
// over the children finds without evaluating a query: readers that step through a
// document element by element ask this once per element.
// Whether a terminated name is the wanted one, without measuring either first.
bool IsSameName(const char* name, const char* wanted) {
  // Stepping on while the characters match, the strings are equal only if both end together: "Top"
  // against "TopLeft" stops where the NUL meets the L.
  while (*name == *wanted) {
    if (!*name) return true;
    ++name;
    ++wanted;
  }
  return false;
}

// Accepts an ASCII letter or underscore followed by letters, digits, underscores, hyphens or dots.
// "Borders/Top", "*", "..", a name with a colon and the empty string are all refused and left to
// the query.
bool IsPlainChildName(const char* xpath) {
  const auto is_start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!is_start(xpath[0])) return false;
  for (const char* c = xpath + 1; *c; ++c)
    if (!is_start(*c) && !(*c >= '0' && *c <= '9') && *c != '-' && *c != '.') return false;
  return true;
}

}  // namespace

CXmlNode::CXmlNode(std::shared_ptr<CXmlNode_Impl> impl) : _impl(std::move(impl)) {}

// A handle is invalid in two ways: it has no record, or its record's element was cleared by a
// removal.
bool CXmlNode::IsValid() const { return _impl && _impl->_element; }

std::string CXmlNode::GetName() const { return IsValid() ? std::string(_impl->_element.name()) : std::string(); }

CXmlNodeList CXmlNode::GetNodes(const char* xpath) const {
  if (!IsValid() || !xpath) return CXmlNodeList();
  if (IsPlainChildName(xpath)) {
    std::vector<pugi::xml_node> children;
    // The name search can also return a declaration or processing instruction of that name, hence
    // the type test.
    for (pugi::xml_node child = _impl->_element.child(xpath); child; child = child.next_sibling(xpath))
      if (child.type() == pugi::node_element) children.push_back(child);
    return CXmlNodeList(std::make_shared<CXmlNodeList_Impl>(_impl->_document, std::move(children)));
  }
  return CXmlNodeList(std::make_shared<CXmlNodeList_Impl>(
      _impl->_document, xml_impl::SelectElements(_impl->_element, xml_impl::NodeExpression(xpath))));
}

CXmlNodeList CXmlNode::GetNodes(const std::string& xpath) const { return GetNodes(xpath.c_str()); }

CXmlNode CXmlNode::GetNode(const char* xpath) const {
  // Stops at the first match, where GetNodes would collect every child of that name just to take
  // one.
  if (IsValid() && xpath && IsPlainChildName(xpath)) {
    for (pugi::xml_node child = _impl->_element.child(xpath); child; child = child.next_sibling(xpath))
      if (child.type() == pugi::node_element) return CXmlNode(std::make_shared<CXmlNode_Impl>(_impl->_document, child));
    return CXmlNode();
  }
  return GetNodes(xpath).GetNode(0);
}

CXmlNode CXmlNode::GetNode(const std::string& xpath) const { return GetNode(xpath.c_str()); }

CXmlNode CXmlNode::GetChild(const std::string& name) const { return GetNode(name.c_str()); }

bool CXmlNode::MoveToNextSibling(const char* name) {
  pugi::xml_node next;
  if (IsValid() && name) {
    next = _impl->_element.next_sibling(name);
    while (next && next.type() != pugi::node_element) next = next.next_sibling(name);
  }
  if (!next) {
    // Running out of siblings makes this handle invalid, which ends a stepping loop; other handles
    // on the same record stay where they were.
    _impl.reset();
    return false;
  }
  // As sole owner the record is moved on in place, without an allocation. If it is shared, this
  // handle gets a new record so that the others do not move with it.
  if (_impl.use_count() == 1)
    _impl->_element = next;
  else
    _impl = std::make_shared<CXmlNode_Impl>(_impl->_document, next);
  return true;
}

bool CXmlNode::Remove() {
  if (!IsValid()) return false;
  pugi::xml_node parent = _impl->_element.parent();
  if (!parent || !parent.remove_child(_impl->_element)) return false;
  // Cleared in the record, so handles sharing it become invalid too.
  _impl->_element = pugi::xml_node();
  return true;
}

void CXmlNode::RemoveNodes(const char* xpath) {
  if (!IsValid() || !xpath) return;
  const std::vector<pugi::xml_node> selected =
      xml_impl::SelectElements(_impl->_element, xml_impl::NodeExpression(xpath));
  if (selected.empty()) return;

  // Removing an element frees its descendants, so a selected descendant of a selected
  // element must not be removed again.
  std::unordered_set<pugi::xml_node_struct*> marked;
  // Marked by the address of the underlying node, which identifies an element whichever handle
  // refers to it.
  for (const pugi::xml_node& node : selected) marked.insert(node.internal_object());
  std::vector<pugi::xml_node> tops;
  for (const pugi::xml_node& node : selected) {
    bool covered = false;
    // Looks for a marked ancestor. If a Cell and a Cell nested in it are both selected, the outer
    // one goes into tops and the inner one is left out, to be freed along with it.
    for (pugi::xml_node up = node.parent(); up && !covered; up = up.parent())
      covered = marked.count(up.internal_object()) != 0;
    if (!covered) tops.push_back(node);
  }
  // This handle must not outlive its element when the query reached it or an ancestor.
  for (pugi::xml_node up = _impl->_element; up; up = up.parent())
    if (marked.count(up.internal_object())) {
      _impl->_element = pugi::xml_node();
      break;
    }
  // Removal comes last because both walks above follow parent links, which must not be read from
  // freed nodes.
  for (pugi::xml_node& node : tops) node.parent().remove_child(node);
}

void CXmlNode::RemoveNodes(const std::string& xpath) { RemoveNodes(xpath.c_str()); }

// Returns null for a missing attribute but "" for an empty one, and the getters fall back to their
// default on null. The text belongs to the document and must not be kept past a change to the
// attribute or its removal.
const char* CXmlNode::FindAttribute(const char* name) const {
  if (!IsValid() || !name) return nullptr;
  const pugi::xml_attribute attribute = _impl->_element.attribute(name);
  return attribute ? attribute.value() : nullptr;
}

std::string CXmlNode::GetAttribute(const char* name, const std::string& def) const {
  const char* text = FindAttribute(name);
  return text ? std::string(text) : def;
}

int CXmlNode::GetAttributeInt(const char* name, int def) const {
  const char* text = FindAttribute(name);
  return text ? core::StringToInt(text) : def;
}

unsigned CXmlNode::GetAttributeHex(const char* name, unsigned def) const {
  const char* text = FindAttribute(name);
  if (!text) return def;
  // strtoul reads what "%x" reads, 0x prefix included, without overflow being undefined.
  char* end = nullptr;
  // "FF" and "0xFF" both give 255. Reading stops at the first character that is no hex digit; if
  // none was read, as for "" or "red", end equals text and the default is returned.
  const unsigned long value = std::strtoul(text, &end, 16);
  return end != text ? static_cast<unsigned>(value) : def;
}

float CXmlNode::GetAttributeFloat(const char* name, float def) const {
  const char* text = FindAttribute(name);
  return text ? ReadInCLocale([text] { return core::StringToFloat(text); }) : def;
}

bool CXmlNode::GetAttributeBool(const char* name, bool def) const {
  const char* text = FindAttribute(name);
  return text ? core::StringToBool(text) : def;
}

core::rect CXmlNode::GetAttributeRect(const char* name, const core::rect& def) const {
  const char* text = FindAttribute(name);
  // The default is used twice: here for a missing attribute, and as an argument for the parser to
  // use on the text it is given.
  return text ? ReadInCLocale([text, &def] { return core::ParseRect(text, def); }) : def;
}

core::int_rect CXmlNode::GetAttributeIntRect(const char* name, const core::int_rect& def) const {
  const char* text = FindAttribute(name);
  return text ? core::ParseIntRect(text, def) : def;
}

core::rect CXmlNode::GetAttributeRectLTRB(const char* name, const core::rect& def) const {
  const char* text = FindAttribute(name);
  return text ? ReadInCLocale([text, &def] { return core::ParseRectLTRB(text, def); }) : def;
}

core::vec2 CXmlNode::GetAttributeVec2(const char* name, const core::vec2& def) const {
  const char* text = FindAttribute(name);
  return text ? ReadInCLocale([text, &def] { return core::ParseVec2(text, def); }) : def;
}

core::int_size CXmlNode::GetAttributeSize(const char* name, const core::int_size& def) const {
  const char* text = FindAttribute(name);
  return text ? core::ParseSize(text, def) : def;
}

core::point CXmlNode::GetAttributePoint(const char* name, const core::point& def) const {
  const char* text = FindAttribute(name);
  return text ? core::ParsePoint(text, def) : def;
}

core::vec2 CXmlNode::GetAttributeScale(const char* name, const core::vec2& def) const {
  const char* text = FindAttribute(name);
  return text ? ReadInCLocale([text, &def] { return core::ParseScale(text, def); }) : def;
}

bool CXmlNode::QueryAttribute(const char* name, std::string& out, const std::string& def) const {
  const char* text = FindAttribute(name);
  out = text ? std::string(text) : def;
  return text != nullptr;
}

bool CXmlNode::QueryAttributeBool(const char* name, bool& out, bool def) const {
  const char* text = FindAttribute(name);
  out = text ? core::StringToBool(text) : def;
  return text != nullptr;
}

std::string CXmlNode::GetText() const {
  if (!IsValid()) return std::string();
  const pugi::xml_node first = _impl->_element.first_child();
  // Only the first child counts: an element that starts with a child element gives an empty string
  // even if text follows, and so does one without children.
  if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) return std::string();
  return first.value();
}

// Returns how many attributes there are, not how many were stored: with capacity 4 and 6
// attributes, 4 are filled and 6 is returned. With capacity 0 nothing is written to out, so a
// first call can ask for the size.
size_t CXmlNode::GetAttributes(AttributeText* out, size_t capacity) const {
  if (!IsValid()) return 0;
  size_t count = 0;
  for (pugi::xml_attribute attribute = _impl->_element.first_attribute(); attribute;
       attribute = attribute.next_attribute(), ++count)
    if (count < capacity) out[count] = AttributeText{attribute.name(), attribute.value()};
  return count;
}

namespace {

uint64_t ReadElementFields(const pugi::xml_node& element, const XmlField* fields, size_t count) {
  if (!fields) return 0;
  // The result has one bit per field, so fields beyond the 64th are not read.
  if (count > 64) count = 64;
  uint64_t found = 0;
  // Elements mostly list their attributes in the order the reader names them: each
  // search starts after the field found last.
  size_t next = 0;
  // A null attribute's name is "": the name alone ends the walk but for the rare empty
  // name, which saves a library call per attribute.
  for (pugi::xml_attribute attribute = element.first_attribute(); count; attribute = attribute.next_attribute()) {
    const char* const name = attribute.name();
    if (!*name) {
      if (!attribute) break;
      continue;
    }
    for (size_t tried = 0; tried < count; ++tried) {
      // Wraps round the list: with 5 fields and next at 3 the order is 3, 4, 0, 1, 2. Attributes
      // in list order therefore match on the first try, and any other order is still found.
      size_t slot = next + tried;
      if (slot >= count) slot -= count;
      const char* const wanted = fields[slot].name;
      // Comparing the first characters here spares most mismatches the call.
      if (!wanted || *wanted != *name || !IsSameName(name, wanted)) continue;
      const uint64_t bit = uint64_t(1) << slot;
      // If an attribute is repeated, the first value is kept.
      if (!(found & bit)) {
        found |= bit;
        xml_impl::StoreField(fields[slot], attribute.value());
      }
      // An attribute that matches no field leaves next alone, so an unknown one in between does
      // not upset the order.
      next = slot + 1 == count ? 0 : slot + 1;
      break;
    }
  }
  return found;
}

}  // namespace

uint64_t CXmlNode::ReadFields(const XmlField* fields, size_t count) const {
  // The bits follow the order of the caller's list, and targets whose bit is not set were not
  // written.
  return IsValid() ? ReadElementFields(_impl->_element, fields, count) : 0;
}

uint64_t CXmlNode::ReadChildFields(const char* child, const XmlField* fields, size_t count) const {
  if (!IsValid() || !child) return 0;
  // Reads straight from the element, without making a handle for it. Only the first child element
  // of that name is used, even if it has none of the wanted attributes.
  if (IsPlainChildName(child)) {
    for (pugi::xml_node element = _impl->_element.child(child); element; element = element.next_sibling(child))
      if (element.type() == pugi::node_element) return ReadElementFields(element, fields, count);
    return 0;
  }
  return GetChild(child).ReadFields(fields, count);
}

bool CXmlNode::SetAttribute(const char* name, const std::string& value) {
  if (!IsValid() || !name) return false;
  pugi::xml_attribute attribute = _impl->_element.attribute(name);
  // Appended only when missing, so an existing attribute keeps its place in the element. The other
  // setters turn their value into text and end here.
  if (!attribute) attribute = _impl->_element.append_attribute(name);
  return attribute && attribute.set_value(value.c_str());
}

bool CXmlNode::SetAttributeInt(const char* name, int value) { return SetAttribute(name, std::to_string(value)); }

bool CXmlNode::SetAttributeFloat(const char* name, float value) {
  // to_chars rather than "%f": the same six decimals, but always with a dot.
  char text[64];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
  if (written.ec != std::errc()) return false;
  // to_chars writes no terminating NUL, so the end comes from written.ptr. Six decimals turn
  // 0.0000001 into "0.000000".
  return SetAttribute(name, std::string(text, written.ptr));
}

bool CXmlNode::SetAttributeBool(const char* name, bool value) { return SetAttribute(name, value ? "1" : "0"); }

}  // namespace zant
