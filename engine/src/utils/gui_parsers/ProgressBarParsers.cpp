/*
 * Fills a progress bar record from its XML node: type, size, direction and fill speed, then the
 * discrete images, the optional crest and the colour stages. Discrete images are replaced on every
 * parse, crest data only when a Crest element is present, and colours are added to those already
 * held.
 */
#include "resources/GuiProgressBarDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

int ParseProgressType(const std::string& word) {
  if (word == "DISCRETE_SINGLE") return progress_type::DISCRETE_SINGLE;
  if (word == "DISCRETE_MULTIPLE") return progress_type::DISCRETE_MULTIPLE;
  if (word == "MULTI_IMAGE") return progress_type::MULTI_IMAGE;
  // A missing, empty or unknown word ends here too.
  return progress_type::LINEAR;
}

void ParseProgressBarKind(const CXmlNode& node, GuiProgressBarDesc& desc) {
  using gui_parsers_impl::ReadKindOffset;
  using gui_parsers_impl::ReadKindSize;
  using gui_parsers_impl::ReadVariantInt;

  desc.type = ParseProgressType(node.GetAttribute("type"));
  desc.size = ReadKindSize(node);
  desc.vertical = node.GetAttributeBool("vertical", false);
  desc.fill_speed = node.GetAttributeFloat("fill_speed", 0.0f);

  // Emptied first, or a second parse into the same record would append its images to the old ones.
  desc.discretes.clear();
  const CXmlNodeList discretes = node.GetNodes("Discretes/Discrete");
  for (unsigned i = 0; i < discretes.GetCount(); ++i) {
    const CXmlNode discrete = discretes.GetNode(i);
    desc.discretes.push_back({discrete.GetAttribute("sprite"), ReadKindSize(discrete), ReadKindOffset(discrete)});
  }

  const CXmlNode crest = node.GetChild("Crest");
  desc.has_crest = crest.IsValid();
  if (desc.has_crest) {
    desc.crest = crest.GetAttribute("sprite");
    // The sprite wins: only when it is missing or empty does the emitter name go into the same
    // field, and this flag tells the two apart.
    desc.crest_is_emitter = desc.crest.empty();
    if (desc.crest_is_emitter) desc.crest = crest.GetAttribute("emitter");
    desc.crest_size = ReadKindSize(crest);
    desc.crest_offset = ReadKindOffset(crest);
    desc.crest_sizes.clear();
    const CXmlNodeList stages = node.GetNodes("Crest/Sizes/Stage");
    for (unsigned i = 0; i < stages.GetCount(); ++i) {
      const CXmlNode stage = stages.GetNode(i);
      desc.crest_sizes.emplace(ReadVariantInt(stage, "percent"), ReadKindSize(stage));  // first one kept
    }
  }

  desc.linear_colors = node.GetChild("Colors").GetAttributeBool("linear", false);
  // Not emptied first: stages add to what the record holds, and a percent keeps its colour.
  const CXmlNodeList colors = node.GetNodes("Colors/Stage");
  for (unsigned i = 0; i < colors.GetCount(); ++i) {
    const CXmlNode stage = colors.GetNode(i);
    desc.colors.emplace(ReadVariantInt(stage, "percent"), stage.GetAttributeHex("color", 0));
  }
  // Taken from the whole map rather than from this node, so colours held before the call count as
  // well.
  desc.has_colors = !desc.colors.empty();
}

}  // namespace zant
