#include "user/save_root.h"

#include "scenes/game/depots/chips_depot_record.h"
#include "scenes/game/level_records.h"
#include "user/IPlayerUserEvents.h"
#include "user/archive/archive.h"
#include "user/dialog_records.h"
#include "user/user_event_depot.h"
#include "user/user_event_record.h"
#include "user/user_record.h"
#include "xml/CXmlFile.h"

void Serialize(save::Archive& ar, SaveRoot& root) {
  if (!root.user || !root.chips || !root.trophy_room || !root.trophies_submit || !root.game_scene)
    throw save::ArchiveError("incomplete game data");
  ar("UserData", *root.user);
  if (ar.IsLoading()) UserAfterRead(*root.user, root.make_uuid);
  ar("ChipsData", *root.chips);
  if (root.user_events) {
    ar("UserEvents", *root.user_events);
  } else {
    // One empty document for every stand-in: a save without events costs no parse.
    static const zant::xml_file_ptr no_events(new zant::CXmlFile());
    CUserEventDepot none(*no_events);
    ar("UserEvents", none);
  }
  // Against the restarted session timer and the events' state just read, not the state
  // of whoever played before.
  if (ar.IsLoading()) {
    if (IPlayerUserEvents* events = GetPlayerUserEvents()) events->CheckSessionTime();
  }
  ar("TrophyRoom", *root.trophy_room);
  ar("TrophiesSubmit", *root.trophies_submit);
  if (ar.IsLoading()) {
    if (root.previous_scene_id) *root.previous_scene_id = 0;
    if (root.load_city_for_user) root.load_city_for_user(*root.user);
  }
  GameSceneRecord scene{*root.game_scene, *root.user};
  ar("GameScene", scene);
}
