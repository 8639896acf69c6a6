// Reads the attributes of one element of an emitter file: each value is checked, a bad
// one gives a warning and the default, and every attribute nobody asked for gives one
// warning when the reader is done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/particles/ParticleWarn.h"

namespace zant::platform {

// The values a number may take. Outside them a clamped number takes the nearest bound,
// any other the default.
struct NumberRange {
  double low = -1e9;
  double high = 1e9;
  bool clamp = false;
};

class ElementReader {
public:
  // where: how messages name the element's place, e.g. `emitter "sparks"`.
  ElementReader(pugi::xml_node node, std::string where, const ParticleWarn& warn);

  std::string Text(const char* name, std::string fallback = {});
  double Number(const char* name, double fallback, NumberRange range = {});
  bool Bool(const char* name, bool fallback);
  // Two numbers "w h", each in range.
  void Pair(const char* name, double& first, double& second, NumberRange range = {});
  // Whether the element has the attribute (and marks it as read).
  bool Has(const char* name);

  // One warning for each attribute that was not read.
  void WarnUnread();
  void Warn(const std::string& message) const;
  const std::string& Where() const { return _where; }
  pugi::xml_node Node() const { return _node; }

private:
  pugi::xml_attribute Take(const char* name);
  std::string Describe(const char* name, std::string_view value) const;

  pugi::xml_node _node;
  std::string _where;
  const ParticleWarn& _warn;
  std::vector<pugi::xml_attribute> _read;
};

}  // namespace zant::platform
