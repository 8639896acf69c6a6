/*
 * Finds a lock's look by type and state in the field locks depot, or gives the shared empty state
 * without one.
 */
#include "scenes/game/gamefield/lock_field_object.h"

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_field_objects.h"

const FieldObjectStateDesc& CLockFieldObject::GetStateDesc(int type, int state) const {
  const CFieldObjectsDepot* depot = GetFieldLocksDepot();
  return depot ? depot->GetState(type, static_cast<unsigned>(state)) : CFieldObjectsDepot::EmptyState();
}
