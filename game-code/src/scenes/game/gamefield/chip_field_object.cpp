/*
 * Finds a chip's look by type and state in the field balls depot, or gives the empty state without
 * that depot.
 */
#include "scenes/game/gamefield/chip_field_object.h"

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_field_objects.h"

const FieldObjectStateDesc& CChipFieldObject::GetStateDesc(int type, int state) const {
  const CFieldObjectsDepot* depot = GetFieldBallsDepot();
  return depot ? depot->GetState(type, static_cast<unsigned>(state)) : CFieldObjectsDepot::EmptyState();
}
