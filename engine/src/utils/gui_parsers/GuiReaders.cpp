#include "utils/gui_parsers/GuiReaders.h"

#include <string>

#include "core/parse.h"
#include "core/variant.h"

namespace zant::gui_parsers_impl {

core::vec2 ReadVec2OrZero(const CXmlNode& node, const char* name) {
  std::string text;
  if (!node.QueryAttribute(name, text)) return core::vec2();
  return core::ParseVec2OrZero(text.c_str(), core::vec2());
}

int ReadVariantInt(const CXmlNode& node, const char* name) {
  std::string text;
  if (!node.QueryAttribute(name, text)) return 0;
  return core::variant(text).ToInt();
}

}  // namespace zant::gui_parsers_impl
