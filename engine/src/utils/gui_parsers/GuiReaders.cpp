#include "utils/gui_parsers/GuiReaders.h"

#include <string>

#include "core/variant.h"

namespace zant::gui_parsers_impl {

core::vec2 ReadVec2OrZero(const CXmlNode& node, const char* name) {
  // A short list keeps the field's (0, 0), as an absent one does.
  core::vec2 value;
  node.ReadFields({XmlField::Vec2(name, value)});
  return value;
}

int ReadVariantInt(const CXmlNode& node, const char* name) {
  std::string text;
  if (!node.QueryAttribute(name, text)) return 0;
  return core::variant(text).ToInt();
}

}  // namespace zant::gui_parsers_impl
