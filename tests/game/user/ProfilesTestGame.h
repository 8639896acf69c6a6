// The game objects a player's file is read into, for the store's tests and its load-path
// harness: a player record, a chips depot of two balls and one bonus ball, the trophy
// dialogs' states and the game scene's, under the root the store's serializer visits.
#pragma once

#include <boost/uuid/uuid.hpp>

#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/game_scene_state.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::test {

inline CXmlNode ProfilesTestGameBalls() {
  const xml_file_ptr document(
      new CXmlFile("<Balls>"
                   "<Ball type='1' available='1'><ResCredit type='1' amount='1'/></Ball>"
                   "<Ball type='2' available='0'><ResCredit type='2' amount='2'/></Ball>"
                   "<BonusBall type='11' available='1'><ResCredit type='10' amount='1'/></BonusBall>"
                   "</Balls>",
                   true));
  return document->GetNode("*");
}

struct ProfilesTestGame {
  ProfilesTestGame() : chips(ProfilesTestGameBalls()) {}

  // What CGame gives the store's serializer.
  SaveRoot GetSaveRoot() {
    SaveRoot root;
    root.user = &user;
    root.chips = &chips;
    root.trophy_room = &trophy_room;
    root.trophies_submit = &trophies_submit;
    root.game_scene = &game_scene;
    root.make_uuid = [] {
      boost::uuids::uuid id{};
      id.data[0] = 0x42;
      return id;
    };
    return root;
  }

  CUser user;
  CChipsDepot chips;
  TrophyRoomState trophy_room;
  TrophiesSubmitState trophies_submit;
  GameSceneState game_scene;
};

}  // namespace zant::test
