// How every object of one kind on the game field (chips, tiles, locks or freezes) looks:
// object type -> its thirteen state descriptions, read once from that kind's file and
// never changed afterwards. Reports nothing: unusable items and unknown state names are
// skipped, and a missing file leaves the depot empty.
#pragma once

#include <array>
#include <map>

#include "scenes/game/depots/field_object_state.h"

namespace zant {
class CXmlNode;
}

class CFieldObjectsDepot {
public:
  using StateDescs = std::array<FieldObjectStateDesc, kFieldObjectStateCount>;

  // The file's root element and the name of its items ("Ball", "Tile", "Lock", "Freeze").
  CFieldObjectsDepot(const zant::CXmlNode& root, const char* item_name);

  void Load(const zant::CXmlNode& root, const char* item_name);

  // The description of a known type and a state below 13 (defined or not); the shared
  // empty one for anything else, -1 included.
  const FieldObjectStateDesc& GetState(int type, unsigned state) const;
  // The one description every failed lookup answers.
  static const FieldObjectStateDesc& EmptyState();

  const std::map<int, StateDescs>& GetTypes() const { return _types; }

private:
  static void ComputeMasks(StateDescs& states);

  std::map<int, StateDescs> _types;
};
