/*
 * Starts the explosion named by the alias at a cell, and does nothing without a level or its
 * explosion container.
 */
#include "scenes/game/depots/bonus_explosion.h"

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/explosion_container.h"
#include "scenes/game/depots/game_data_level.h"

void AddBonusExplosionAtCell(int cell, const std::string& alias) {
  const CLevelDepot* level = GetLevelDepot();
  if (level && level->_explosion_container) level->_explosion_container->AddExplosionAtCell(cell, alias, 0.0f);
}
