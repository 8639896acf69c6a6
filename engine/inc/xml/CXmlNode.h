// A handle on one element of an XML document, with typed attribute reads and writes.
// A value handle: it keeps its document alive, so it stays usable after the CXmlFile is
// released. An invalid node (none found, default-made) answers every read with its
// default and every write with false.
//
// Queries relative to the node (GetNodes, GetNode, GetChild, RemoveNodes) are XPath 1.0:
// an expression without "/" names the node's children ("Control"); one holding a "/"
// ("Settings/Danger") is searched in the node's parent, the node and its descendants,
// and a leading "/" starts at the parent. A malformed expression selects nothing. Only
// elements are returned.
//
// Typed reads of a present attribute always go through the core text parsers, so a
// short rectangle gives four zeros rather than the default. Numbers are read and
// written in the "C" locale whatever the process locale is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/point.h"
#include "core/rect.h"
#include "core/vec2.h"
#include "xml/XmlField.h"

namespace zant {

class CXmlNode_Impl;
class CXmlNodeList;

class CXmlNode {
public:
  CXmlNode() = default;  // invalid
  explicit CXmlNode(std::shared_ptr<CXmlNode_Impl> impl);

  bool IsValid() const;
  // The element's name; "" when invalid.
  std::string GetName() const;

  CXmlNodeList GetNodes(const char* xpath) const;
  CXmlNodeList GetNodes(const std::string& xpath) const;
  // The first selected element in document order; invalid when none.
  CXmlNode GetNode(const char* xpath) const;
  CXmlNode GetNode(const std::string& xpath) const;
  CXmlNode GetChild(const std::string& name) const;  // GetNode(name)
  // Moves this handle on to the next sibling element of that name, so that a walk over
  // a parent's children needs no handle per child; false, and invalid, when there is
  // none. Copies of the handle stay on the element they designate.
  bool MoveToNextSibling(const char* name);

  // Unlinks the element from its parent and deletes it; this handle becomes invalid.
  // Other handles on the element or inside it must not be used afterwards. False when
  // invalid or without a parent.
  bool Remove();
  // Deletes every element the query selects (an element selected together with one of
  // its ancestors goes with that ancestor). The file is not written.
  void RemoveNodes(const char* xpath);
  void RemoveNodes(const std::string& xpath);

  std::string GetAttribute(const char* name, const std::string& def = std::string()) const;
  // Decimal, or hexadecimal when the text holds an "x".
  int GetAttributeInt(const char* name, int def) const;
  // Hexadecimal with or without a leading 0x; def when absent or unreadable.
  unsigned GetAttributeHex(const char* name, unsigned def) const;
  float GetAttributeFloat(const char* name, float def) const;
  // True for a non-zero number or a text containing "true" or "TRUE".
  bool GetAttributeBool(const char* name, bool def) const;
  // x, y, width, height -> (x, y, x + width, y + height).
  core::rect GetAttributeRect(const char* name, const core::rect& def) const;
  core::int_rect GetAttributeIntRect(const char* name, const core::int_rect& def) const;
  // left, top, right, bottom as written.
  core::rect GetAttributeRectLTRB(const char* name, const core::rect& def) const;
  core::vec2 GetAttributeVec2(const char* name, const core::vec2& def) const;
  core::int_size GetAttributeSize(const char* name, const core::int_size& def) const;
  core::point GetAttributePoint(const char* name, const core::point& def) const;
  // One number for both axes, or two.
  core::vec2 GetAttributeScale(const char* name, const core::vec2& def) const;
  // True and out = the text when present; else out = def and false.
  bool QueryAttribute(const char* name, std::string& out, const std::string& def = std::string()) const;
  bool QueryAttributeBool(const char* name, bool& out, bool def) const;
  // The element's text: its first child when that is text or CDATA, verbatim; else "".
  std::string GetText() const;

  // An attribute's name and value as the document holds them, valid while it lives.
  struct AttributeText {
    const char* name;
    const char* value;
  };
  // Copies up to capacity of the element's attributes into out, in document order, and
  // answers how many it has (0 when invalid): a reader of many attributes walks them
  // once instead of looking each name up.
  size_t GetAttributes(AttributeText* out, size_t capacity) const;

  // Reads the table's fields in one walk over the element's attributes, each as the
  // typed read of its kind reads it; fields whose attribute is absent keep their value.
  // Answers which were present: bit i for fields[i] (at most 64 fields; a name appears
  // once in a table). An attribute written twice answers its first value, as a lookup
  // does. Nothing is read on an invalid node.
  uint64_t ReadFields(const XmlField* fields, size_t count) const;
  template <size_t N>
  uint64_t ReadFields(const XmlField (&fields)[N]) const {
    static_assert(N <= 64, "at most 64 fields in one table");
    return ReadFields(fields, N);
  }

  // ReadFields of the first child element of that name (GetChild(child)), without a
  // handle on it; 0 when there is none.
  uint64_t ReadChildFields(const char* child, const XmlField* fields, size_t count) const;
  template <size_t N>
  uint64_t ReadChildFields(const char* child, const XmlField (&fields)[N]) const {
    static_assert(N <= 64, "at most 64 fields in one table");
    return ReadChildFields(child, fields, N);
  }

  // Set or add the attribute; false on an invalid node or a null name.
  bool SetAttribute(const char* name, const std::string& value);
  bool SetAttributeInt(const char* name, int value);      // "%d"
  bool SetAttributeFloat(const char* name, float value);  // "%f": six decimals, a dot
  bool SetAttributeBool(const char* name, bool value);    // "1" or "0"

private:
  friend class CXmlFile;
  const char* FindAttribute(const char* name) const;  // null when absent or invalid

  std::shared_ptr<CXmlNode_Impl> _impl;
};

}  // namespace zant
