/*
 * Reads numbers, vectors and rectangles from XML attributes and swaps an unusable value for the
 * caller's default, and thins out curve keys together with their value columns. The three readers
 * share one test for a component and one warning text, and return either the whole value read or
 * the whole default, never a mix of both.
 */
#include "ContentReads.h"

#include <cmath>

#include "kernel/ILog.h"
#include "kernel/SafeLog.h"
#include "xml/CXmlNode.h"

namespace zant::content_reads {

// The text goes in as an argument of a fixed format, so a percent sign in it is not taken for a
// conversion.
void Warn(const std::string& text) { log::Warning("%s", text.c_str()); }

namespace {
// Beyond this a number in these formats is a mistake, and products of two such numbers
// (a centre times a scale, a squared path step) would overflow to infinity.
constexpr float kContentNumberLimit = 1.0e7f;

// Keys closer than this make a spline's cubic terms overflow.
constexpr float kContentKeyStep = 1.0e-4f;

bool ContentNumberUsable(float value) { return std::isfinite(value) && std::fabs(value) <= kContentNumberLimit; }

void WarnUnusable(const char* element, const char* attribute, const char* what) {
  Warn(std::string(element) + ": attribute '" + attribute + "' is not a finite " + what +
       " within 1e7; the default is used.");
}
}  // namespace

float FiniteFloat(const CXmlNode& node, const char* element, const char* attribute, float def) {
  const float value = node.GetAttributeFloat(attribute, def);
  if (ContentNumberUsable(value)) return value;
  WarnUnusable(element, attribute, "number");
  return def;
}

// One bad component rejects the pair: (5, 2e7) gives def, not (5, def.y).
core::vec2 FiniteVec2(const CXmlNode& node, const char* element, const char* attribute, const core::vec2& def) {
  const core::vec2 value = node.GetAttributeVec2(attribute, def);
  if (ContentNumberUsable(value.x) && ContentNumberUsable(value.y)) return value;
  WarnUnusable(element, attribute, "vector");
  return def;
}

core::rect FiniteRect(const CXmlNode& node, const char* element, const char* attribute, const core::rect& def) {
  const core::rect value = node.GetAttributeRect(attribute, def);
  if (ContentNumberUsable(value.left) && ContentNumberUsable(value.top) && ContentNumberUsable(value.right) &&
      ContentNumberUsable(value.bottom)) {
    return value;
  }
  WarnUnusable(element, attribute, "rectangle");
  return def;
}

void DropNonIncreasingKeys(const char* element, std::vector<float>& keys, std::vector<std::vector<float>*> columns) {
  size_t kept = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Negated so that a NaN key after the first, which fails every comparison, is dropped as well.
    if (kept > 0 && !(keys[i] >= keys[kept - 1] + kContentKeyStep)) continue;
    keys[kept] = keys[i];
    for (std::vector<float>* column : columns) (*column)[kept] = (*column)[i];
    ++kept;
  }
  if (kept == keys.size()) return;
  keys.resize(kept);
  for (std::vector<float>* column : columns) column->resize(kept);
  Warn(std::string(element) + ": point keys 't' that do not increase by 0.0001 or more were dropped.");
}

}  // namespace zant::content_reads
