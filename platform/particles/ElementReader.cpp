/*
 * Reads typed attributes from one XML element and reports bad values as warnings instead of
 * failing. Each getter goes through Take, which records the attributes that were asked for, and
 * WarnUnread later reports the rest. It must therefore be called after all reads, or attributes
 * still to be read are reported as unknown.
 */
#include "platform/particles/ElementReader.h"

#include <algorithm>
#include <utility>

#include "platform/particles/NumberReader.h"

namespace zant::platform {

ElementReader::ElementReader(pugi::xml_node node, std::string where, const ParticleWarn& warn)
    : _node(node), _where(std::move(where)), _warn(warn) {}

// Records only attributes that exist. Has comes through here too, so asking for an attribute is
// enough to count it as known.
pugi::xml_attribute ElementReader::Take(const char* name) {
  pugi::xml_attribute attribute = _node.attribute(name);
  if (attribute) _read.push_back(attribute);
  return attribute;
}

bool ElementReader::Has(const char* name) { return static_cast<bool>(Take(name)); }

std::string ElementReader::Describe(const char* name, std::string_view value) const {
  std::string text = name;
  text += "=\"";
  // Long values, such as inline image data, are cut to 40 characters to keep the warning readable.
  text.append(value.substr(0, 40));
  if (value.size() > 40) text += "...";
  text += "\" on <";
  text += _node.name();
  text += "> of ";
  text += _where;
  return text;
}

std::string ElementReader::Text(const char* name, std::string fallback) {
  pugi::xml_attribute attribute = Take(name);
  return attribute ? std::string(attribute.value()) : std::move(fallback);
}

// A missing attribute gives the fallback without a warning, and the fallback itself is not checked
// against the range.
double ElementReader::Number(const char* name, double fallback, NumberRange range) {
  pugi::xml_attribute attribute = Take(name);
  if (!attribute) return fallback;
  double value = 0.0;
  if (!ReadNumber(attribute.value(), value)) {
    Warn("bad number " + Describe(name, attribute.value()) + "; using " + FormatNumber(fallback));
    return fallback;
  }
  if (value >= range.low && value <= range.high) return value;
  // With a range of 0 to 1, a value of 1.5 becomes 1 when the range clamps and the fallback when
  // it does not.
  double replacement = range.clamp ? std::clamp(value, range.low, range.high) : fallback;
  Warn("number out of range " + Describe(name, attribute.value()) + " (" + FormatNumber(range.low) + " to " +
       FormatNumber(range.high) + "); using " + FormatNumber(replacement));
  return replacement;
}

bool ElementReader::Bool(const char* name, bool fallback) {
  pugi::xml_attribute attribute = Take(name);
  if (!attribute) return fallback;
  bool value = false;
  if (ReadBool(attribute.value(), value)) return value;
  Warn("bad boolean " + Describe(name, attribute.value()) + "; using " + (fallback ? "true" : "false"));
  return fallback;
}

// The two numbers hold the fallbacks on entry. A missing or unreadable attribute leaves both
// unchanged.
void ElementReader::Pair(const char* name, double& first, double& second, NumberRange range) {
  pugi::xml_attribute attribute = Take(name);
  if (!attribute) return;
  double a = 0.0;
  double b = 0.0;
  if (!ReadNumberPair(attribute.value(), a, b)) {
    Warn("bad pair of numbers " + Describe(name, attribute.value()) + "; using " + FormatNumber(first) + " " +
         FormatNumber(second));
    return;
  }
  // Each number is judged alone, so one out of range does not discard the other; each may give its
  // own warning.
  auto fit = [&](double value, double fallback) {
    if (value >= range.low && value <= range.high) return value;
    double replacement = range.clamp ? std::clamp(value, range.low, range.high) : fallback;
    Warn("number out of range " + Describe(name, attribute.value()) + " (" + FormatNumber(range.low) + " to " +
         FormatNumber(range.high) + "); using " + FormatNumber(replacement));
    return replacement;
  };
  first = fit(a, first);
  second = fit(b, second);
}

void ElementReader::WarnUnread() {
  for (pugi::xml_attribute attribute = _node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    // Compares the attributes themselves, not their names, with those that Take recorded.
    if (std::find(_read.begin(), _read.end(), attribute) != _read.end()) continue;
    Warn("unknown attribute " + Describe(attribute.name(), attribute.value()) + " skipped");
  }
}

void ElementReader::Warn(const std::string& message) const {
  if (_warn) _warn(message);
}

}  // namespace zant::platform
