/*
 * Builds an indicator's table of states from its State elements. Each state is stored at the
 * position its index attribute names, not in document order, so the table can have gaps; only the
 * slots written here get their defined flag set.
 */
#include "kernel/SafeLog.h"
#include "resources/GuiIndicatorDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

void ParseIndicatorKind(const CXmlNode& node, GuiIndicatorDesc& desc) {
  using gui_parsers_impl::ReadKindOffset;
  using gui_parsers_impl::ReadKindSize;

  const CXmlNodeList states = node.GetNodes("State");
  // One slot per element is a first guess that fits indices running from 0 without gaps.
  desc.states.resize(states.GetCount());
  for (unsigned i = 0; i < states.GetCount(); ++i) {
    const CXmlNode state_node = states.GetNode(i);
    // A State without an index reads as 0 and so lands in the first slot.
    const int index = gui_parsers_impl::ReadVariantInt(state_node, "index");
    if (index < 0) {
      // State numbers start at 0; a negative one would write before the vector.
      log::Warning("Error: indicator state index %d out of range, state ignored.", index);
      continue;
    }
    const size_t slot = static_cast<size_t>(index);
    // Two elements with indices 0 and 5 start with 2 slots; the second grows the table to 6 and
    // leaves 1 to 4 unwritten.
    if (slot >= desc.states.size()) desc.states.resize(slot + 1);
    // Taken only after the resize, which may move the states and would leave an earlier reference
    // dangling.
    GuiIndicatorStateDesc& state = desc.states[slot];
    state.defined = true;
    state.offset = ReadKindOffset(state_node);
    state.visible_when_zero = state_node.GetAttributeBool("visible_when_zero", true);

    const CXmlNode icon = state_node.GetChild("Icon");
    // A repeated index writes into the same slot, and this flag then follows the later element,
    // though the earlier icon fields remain if it has no Icon.
    state.has_icon = icon.IsValid();
    if (state.has_icon) {
      state.icon_sprite = icon.GetAttribute("sprite");
      state.icon_offset = ReadKindOffset(icon);
      state.icon_size = ReadKindSize(icon);
    }

    const CXmlNode text = state_node.GetChild("Text");
    state.has_text = text.IsValid();
    if (state.has_text) {
      ParseLabelDesc(state.text, text);
      state.text_offset = ReadKindOffset(text);
      state.wind_speed = text.GetAttributeFloat("wind_speed", 0.0f);
      state.wind_time = text.GetAttributeFloat("wind_time", 0.0f);
    }

    const CXmlNode progress = state_node.GetChild("ProgressBar");
    state.has_progress = progress.IsValid();
    if (state.has_progress) {
      // Only the bar's kind name is kept, with its place and size; the kind itself is not parsed
      // here.
      state.progress_kind = progress.GetAttribute("kind");
      state.progress_offset = ReadKindOffset(progress);
      state.progress_size = ReadKindSize(progress);
    }
  }
}

}  // namespace zant
