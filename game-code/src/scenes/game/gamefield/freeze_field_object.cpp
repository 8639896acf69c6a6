/*
 * Looks up a state's description in the freezes depot and answers the depot class's empty state
 * while there is no depot.
 */
#include "scenes/game/gamefield/freeze_field_object.h"

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_field_objects.h"

const FieldObjectStateDesc& CFreezeFieldObject::GetStateDesc(int type, int state) const {
  const CFieldObjectsDepot* depot = GetFieldFreezesDepot();
  return depot ? depot->GetState(type, static_cast<unsigned>(state)) : CFieldObjectsDepot::EmptyState();
}
