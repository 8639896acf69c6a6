/*
 * Builds a fixed array of state descriptions for each object type from XML and answers lookups by
 * type and state. Load fills the states an item names, using the item's defaults for absent
 * attributes, and ComputeMasks then compares those states with each other, so it has to follow the
 * reading of all the item's states. GetState returns a reference either into the map or to the
 * shared empty description.
 */
#include "scenes/game/depots/game_data_field_objects.h"

#include <string>

#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

// Never changed: every caller only reads it.
const FieldObjectStateDesc kEmptyFieldState;

}  // namespace

CFieldObjectsDepot::CFieldObjectsDepot(const zant::CXmlNode& root, const char* item_name) { Load(root, item_name); }

const FieldObjectStateDesc& CFieldObjectsDepot::EmptyState() { return kEmptyFieldState; }

void CFieldObjectsDepot::Load(const zant::CXmlNode& root, const char* item_name) {
  const zant::CXmlNodeList items = root.GetNodes(item_name);
  for (unsigned i = 0; i < items.GetCount(); ++i) {
    const zant::CXmlNode item = items.GetNode(i);
    const int type = item.GetAttributeInt("type", -1);
    // Storing an item under -1 would let GetState(-1) find something other than the empty
    // description.
    if (type == -1) continue;
    const std::string default_sprite = item.GetAttribute("default_sprite");
    const std::string default_emitter = item.GetAttribute("default_emitter");
    const std::string default_sprite_2 = item.GetAttribute("default_sprite_2");
    const zant::core::vec2 size = item.GetAttributeVec2("size", zant::core::vec2(0.0f, 0.0f));

    // A repeated type adds to the earlier item: states named again are overwritten.
    StateDescs& states = _types[type];
    const zant::CXmlNodeList children = item.GetNodes("State");
    for (unsigned c = 0; c < children.GetCount(); ++c) {
      const zant::CXmlNode child = children.GetNode(c);
      const FieldObjectState state = ParseFieldObjectState(child.GetAttribute("name"));
      if (state == FIELD_STATE_NONE) continue;
      FieldObjectStateDesc& desc = states[state];
      // A present attribute wins even when empty: sprite="" means no sprite.
      child.QueryAttribute("sprite", desc.sprite, default_sprite);
      child.QueryAttribute("emitter", desc.emitter, default_emitter);
      child.QueryAttribute("sprite_2", desc.sprite_2, default_sprite_2);
      desc.size = size;
      desc.switch_effect = child.GetAttribute("switch_effect");
      desc.switch_sound = child.GetAttribute("switch_sound");
      desc.defined = true;
    }
    // Masks are rebuilt over the whole array, since a repeated type may have changed states that
    // were compared earlier.
    ComputeMasks(states);
  }
}

void CFieldObjectsDepot::ComputeMasks(StateDescs& states) {
  for (unsigned i = 0; i < kFieldObjectStateCount; ++i) {
    FieldObjectStateDesc& desc = states[i];
    desc.sprite_differs = desc.emitter_differs = desc.sprite_2_differs = 0;
    if (!desc.defined) continue;
    for (unsigned j = 0; j < kFieldObjectStateCount; ++j) {
      const FieldObjectStateDesc& other = states[j];
      if (!other.defined) continue;
      // Bit j stands for state j. If only states 0 and 2 are defined and their sprites differ,
      // state 0 gets sprite_differs 1 << 2 = 4 and state 2 gets 1 << 0 = 1. A clear bit means the
      // same look or an undefined state, and a state's own bit stays clear.
      const uint32_t bit = 1u << j;
      if (desc.sprite != other.sprite) desc.sprite_differs |= bit;
      if (desc.emitter != other.emitter) desc.emitter_differs |= bit;
      if (desc.sprite_2 != other.sprite_2) desc.sprite_2_differs |= bit;
    }
  }
}

const FieldObjectStateDesc& CFieldObjectsDepot::GetState(int type, unsigned state) const {
  if (state >= kFieldObjectStateCount) return kEmptyFieldState;
  const auto found = _types.find(type);
  return found == _types.end() ? kEmptyFieldState : found->second[state];
}
