/*
 * Writes the player's adventure progress into the host's record.
 */
#include "FieldDemoSetup.h"

#include "HostPlayerRecord.h"

namespace field_demo {

// Playing level 2 leaves 1 level completed, the one before it.
void PreparePlayer(HostPlayerRecord& record) {
  record.game_mode = GAME_MODE_ADVENTURE;
  record.level = kAdventureLevel;
  record.completed_adventure_levels = kAdventureLevel - 1;
  record.adventure_completed = true;
}

}  // namespace field_demo
