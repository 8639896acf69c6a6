// Typed attribute reads for the effect and transition formats, on top of the XML
// wrapper's rules: a non-finite number gives the default with a warning naming the
// element and attribute, and curve keys that do not increase are dropped with one warning.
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

// Keeps only the keys (and their values in every column) that rise above the last kept
// one; warns once per call when any was dropped.
void DropNonIncreasingKeys(const char* element, std::vector<float>& keys, std::vector<std::vector<float>*> columns);

void Warn(const std::string& text);

}  // namespace content_reads
}  // namespace zant
