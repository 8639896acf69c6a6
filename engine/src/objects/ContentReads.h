// Typed attribute reads for the effect and transition formats, on top of the XML
// wrapper's rules: a number that is not finite or lies beyond ±1e7 gives the default with
// a warning naming the element and attribute, and curve keys that do not rise by at least
// 0.0001 over the key before are dropped with one warning (closer keys break a spline).
#pragma once

#include <string>
#include <vector>

#include "core/rect.h"
#include "core/vec2.h"

namespace zant {

class CXmlNode;

namespace content_reads {

float FiniteFloat(const CXmlNode& node, const char* element, const char* attribute, float def);
core::vec2 FiniteVec2(const CXmlNode& node, const char* element, const char* attribute, const core::vec2& def);
core::rect FiniteRect(const CXmlNode& node, const char* element, const char* attribute, const core::rect& def);

// Keeps only the keys (and their values in every column) that rise by at least 0.0001
// over the last kept one; warns once per call when any was dropped.
void DropNonIncreasingKeys(const char* element, std::vector<float>& keys, std::vector<std::vector<float>*> columns);

void Warn(const std::string& text);

}  // namespace content_reads
}  // namespace zant
