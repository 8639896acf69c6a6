#include "core/failure.h"
#include "resources/GuiCheckBoxDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"

namespace zant {

void ParseCheckBoxKind(const CXmlNode& node, GuiCheckBoxDesc& desc) {
  using gui_parsers_impl::ReadKindOffset;
  using gui_parsers_impl::ReadKindSize;

  const CXmlNode box_node = node.GetChild("Box");
  ZANT_VERIFY(box_node.IsValid());
  desc.box_sprite = box_node.GetAttribute("sprite");
  desc.box_size = ReadKindSize(box_node);
  desc.box_offset = ReadKindOffset(box_node);

  const CXmlNode check_node = node.GetChild("Check");
  ZANT_VERIFY(check_node.IsValid());
  desc.check_sprite = check_node.GetAttribute("sprite");
  desc.check_size = ReadKindSize(check_node);
  desc.check_offset = ReadKindOffset(check_node);

  // Read whether or not the child exists, so no Sound clears both.
  const CXmlNode sound = node.GetChild("Sound");
  desc.hover_sound = sound.GetAttribute("hover");
  desc.pressed_sound = sound.GetAttribute("pressed");
}

}  // namespace zant
