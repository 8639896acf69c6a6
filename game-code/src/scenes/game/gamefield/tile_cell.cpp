/*
 * Switches the state of a tile's drawn object and, on request, sets off the sound and the effect
 * that belong to the new state.
 */
#include "scenes/game/gamefield/tile_cell.h"

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/explosion_container.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_level.h"
#include "systems/IMedia.h"
#include "systems/engine.h"

bool TileCell::SetState(int state, bool with_effects) {
  if (type == -1 || !object.SetState(state)) return false;
  if (!with_effects) return true;
  // The look is asked for by the object's type, which can be a puzzle look's and so differ from
  // the slot's own type.
  const FieldObjectStateDesc& desc = object.GetStateDesc(object.GetType(), state);
  if (!desc.switch_sound.empty() && zant::engine::media.IsAlive()) zant::engine::media->QueueSound(desc.switch_sound);
  const CLevelDepot* level = GetLevelDepot();
  if (level && level->_explosion_container)
    level->_explosion_container->AddExplosionAtCell(cell, desc.switch_effect, 0.0f);
  return true;
}

bool TileCell::HasState(int state) const { return type != -1 && object.GetStateDesc(object.GetType(), state).defined; }
