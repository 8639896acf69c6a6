/*
 * Writes or reads a player's whole file through one archive, running the same sequence of visits
 * in both directions. The player goes first because later steps use the loaded record: the city
 * rebuild and the game scene both take it.
 */
#include "user/save_root.h"

#include "scenes/game/depots/chips_depot_record.h"
#include "scenes/game/level_records.h"
#include "user/archive/archive.h"
#include "user/dialog_records.h"
#include "user/user_record.h"

void Serialize(save::Archive& ar, SaveRoot& root) {
  if (!root.user || !root.chips || !root.trophy_room || !root.trophies_submit || !root.game_scene)
    throw save::ArchiveError("incomplete game data");
  ar("UserData", *root.user);
  if (ar.IsLoading()) UserAfterRead(*root.user, root.make_uuid);
  ar("ChipsData", *root.chips);
  UserEventsPlaceholder events;
  ar("UserEvents", events);
  ar("TrophyRoom", *root.trophy_room);
  ar("TrophiesSubmit", *root.trophies_submit);
  if (ar.IsLoading()) {
    if (root.previous_scene_id) *root.previous_scene_id = 0;
    if (root.load_city_for_user) root.load_city_for_user(*root.user);
  }
  GameSceneRecord scene{*root.game_scene, *root.user};
  ar("GameScene", scene);
}

void Serialize(save::Archive& ar, UserEventsPlaceholder&) {
  int32_t events = 0;
  ar("ar_events_count", events);
  int32_t hints = 0;
  ar("ar_hints_count", hints);
  // Saving writes two zeros here; on loading, any other count is refused, because nothing here
  // could read the entries behind it.
  if (events != 0 || hints != 0) throw save::ArchiveError("user events of a later version");
}
