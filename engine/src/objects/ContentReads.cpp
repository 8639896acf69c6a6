#include "ContentReads.h"

#include <cmath>

#include "kernel/ILog.h"
#include "kernel/kernel.h"
#include "objects/CXmlNode.h"

namespace zant::content_reads {

void Warn(const std::string& text) {
  if (kernel::IsLogAlive()) kernel::log->Warning("%s", text.c_str());
}

float FiniteFloat(const CXmlNode& node, const char* element, const char* attribute, float def) {
  const float value = node.GetAttributeFloat(attribute, def);
  if (std::isfinite(value)) return value;
  Warn(std::string(element) + ": attribute '" + attribute + "' is not a finite number; the default is used.");
  return def;
}

core::vec2 FiniteVec2(const CXmlNode& node, const char* element, const char* attribute, const core::vec2& def) {
  const core::vec2 value = node.GetAttributeVec2(attribute, def);
  if (std::isfinite(value.x) && std::isfinite(value.y)) return value;
  Warn(std::string(element) + ": attribute '" + attribute + "' is not a finite vector; the default is used.");
  return def;
}

core::rect FiniteRect(const CXmlNode& node, const char* element, const char* attribute, const core::rect& def) {
  const core::rect value = node.GetAttributeRect(attribute, def);
  if (std::isfinite(value.left) && std::isfinite(value.top) && std::isfinite(value.right) &&
      std::isfinite(value.bottom)) {
    return value;
  }
  Warn(std::string(element) + ": attribute '" + attribute + "' is not a finite rectangle; the default is used.");
  return def;
}

void DropNonIncreasingKeys(const char* element, std::vector<float>& keys, std::vector<std::vector<float>*> columns) {
  size_t kept = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (kept > 0 && !(keys[i] > keys[kept - 1])) continue;
    keys[kept] = keys[i];
    for (std::vector<float>* column : columns) (*column)[kept] = (*column)[i];
    ++kept;
  }
  if (kept == keys.size()) return;
  keys.resize(kept);
  for (std::vector<float>* column : columns) column->resize(kept);
  Warn(std::string(element) + ": point keys 't' that do not increase were dropped.");
}

}  // namespace zant::content_reads
