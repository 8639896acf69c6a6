#include "resources/caches/impl/ScriptAttributes.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace zant::resources_impl {

namespace {

constexpr size_t kAttributesOnStack = 32;

// Up to `most` pieces of a text cut at spaces and commas, as the core list readers cut
// it; answers how many it found.
size_t CutAttributePieces(const char* text, std::string_view* pieces, size_t most) {
  size_t count = 0;
  for (const char* at = text; *at && count < most;) {
    while (*at == ' ' || *at == ',') ++at;
    const char* end = at;
    while (*end && *end != ' ' && *end != ',') ++end;
    if (end != at) pieces[count++] = std::string_view(at, static_cast<size_t>(end - at));
    at = end;
  }
  return count;
}

// [-]digits[.digits] of at most 15 digits: the digits as a whole number and a power of
// ten are both exact doubles, so one division rounds as strtod does. Most script numbers
// are of this kind, and this is several times quicker than the general reader.
bool ReadShortDecimal(std::string_view text, float& out) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t at = text[0] == '-' ? 1 : 0;
  uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      if (point) ++decimals;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  const double value = static_cast<double>(digits) / kPowers[decimals];
  out = static_cast<float>(text[0] == '-' ? -value : value);
  return true;
}

// Whether a terminated name is the wanted one, without measuring it first.
bool IsAttributeName(const char* name, std::string_view wanted) {
  for (const char c : wanted)
    if (*name++ != c) return false;
  return *name == '\0';
}

}  // namespace

bool ReadPlainFloat(std::string_view text, float& out) {
  if (text.empty()) return false;
  if (ReadShortDecimal(text, out)) return true;
  // A digit, '-' or '.' first and no letters but exponents: from_chars and strtod agree
  // on every such text they read whole (strtod's hex, "inf", "nan" never get here).
  const char first = text.front();
  if (!(first >= '0' && first <= '9') && first != '-' && first != '.') return false;
  for (const char c : text)
    if (!(c >= '0' && c <= '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return false;
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return false;
  out = static_cast<float>(value);
  return true;
}

bool ReadPlainInt(std::string_view text, int& out) {
  if (text.size() > 2 && text[0] == '0' && text[1] == 'x') {
    const std::string_view digits = text.substr(2);
    unsigned long value = 0;
    const std::from_chars_result read = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (read.ec != std::errc() || read.ptr != digits.data() + digits.size()) return false;
    out = static_cast<int>(static_cast<unsigned>(value));
    return true;
  }
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (start == text.size()) return false;
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  long value = 0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return false;
  out = static_cast<int>(value);
  return true;
}

ScriptAttributes::ScriptAttributes(const CXmlNode& node, const std::string_view* names, size_t count)
    : _node(node), _names(names) {
  if (count > kMostNames) count = kMostNames;
  CXmlNode::AttributeText on_stack[kAttributesOnStack];
  std::vector<CXmlNode::AttributeText> on_heap;
  const CXmlNode::AttributeText* attributes = on_stack;
  const size_t total = node.GetAttributes(on_stack, kAttributesOnStack);
  if (total > kAttributesOnStack) {
    on_heap.resize(total);
    node.GetAttributes(on_heap.data(), total);
    attributes = on_heap.data();
  }
  // Elements mostly list their attributes in the order the reader names them: each
  // search starts after the last slot found.
  size_t next = 0;
  for (size_t a = 0; a < total; ++a) {
    for (size_t tried = 0; tried < count; ++tried) {
      const size_t slot = (next + tried) % count;
      if (!IsAttributeName(attributes[a].name, names[slot])) continue;
      if (!_values[slot]) _values[slot] = attributes[a].value;
      next = slot + 1;
      break;
    }
  }
}

std::string ScriptAttributes::String(size_t slot, const std::string& def) const {
  return _values[slot] ? std::string(_values[slot]) : def;
}

int ScriptAttributes::Int(size_t slot, int def) const {
  int value = 0;
  if (!_values[slot]) return def;
  return ReadPlainInt(_values[slot], value) ? value : _node.GetAttributeInt(Name(slot), def);
}

float ScriptAttributes::Float(size_t slot, float def) const {
  float value = 0.0f;
  if (!_values[slot]) return def;
  return ReadPlainFloat(_values[slot], value) ? value : _node.GetAttributeFloat(Name(slot), def);
}

bool ScriptAttributes::Bool(size_t slot, bool def) const {
  // A plain integer holds no "true": it reads as non-zero.
  int value = 0;
  if (!_values[slot]) return def;
  return ReadPlainInt(_values[slot], value) ? value != 0 : _node.GetAttributeBool(Name(slot), def);
}

core::rect ScriptAttributes::Rect(size_t slot, const core::rect& def) const {
  if (!_values[slot]) return def;
  std::string_view pieces[4];
  float n[4];
  if (CutAttributePieces(_values[slot], pieces, 4) == 4 && ReadPlainFloat(pieces[0], n[0]) &&
      ReadPlainFloat(pieces[1], n[1]) && ReadPlainFloat(pieces[2], n[2]) && ReadPlainFloat(pieces[3], n[3]))
    return core::rect(n[0], n[1], n[0] + n[2], n[1] + n[3]);
  return _node.GetAttributeRect(Name(slot), def);
}

core::vec2 ScriptAttributes::Vec2(size_t slot, const core::vec2& def) const {
  if (!_values[slot]) return def;
  std::string_view pieces[2];
  float n[2];
  if (CutAttributePieces(_values[slot], pieces, 2) == 2 && ReadPlainFloat(pieces[0], n[0]) &&
      ReadPlainFloat(pieces[1], n[1]))
    return core::vec2(n[0], n[1]);
  return _node.GetAttributeVec2(Name(slot), def);
}

}  // namespace zant::resources_impl
