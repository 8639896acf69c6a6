#include "SavedRecordsHarness.h"

#include <memory>
#include <vector>

#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/game_scene_state.h"
#include "user/archive/archive.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "user/user_data_scrambler.h"
#include "user/user_event_depot.h"
#include "user/user_profiles.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::test {
namespace {

const char* const kHarnessBalls =
    "<Balls>"
    "<Ball type='1' available='1'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='2' available='0'><ResCredit type='2' amount='2'/></Ball>"
    "<BonusBall type='11' available='1'><ResCredit type='10' amount='1'/></BonusBall>"
    "</Balls>";

// Events with hint actions, so a player's file carries event states and hint slots.
const char* const kHarnessEvents =
    "<UserEvents>"
    "<UserEvent id='hint' available_by_default='1'><If type='IF_GAME_SHOW_MOVE_HINT'/>"
    "<Then type='THEN_SHOW_HINT' id='HINT_INFO' page='1'/><Then type='THEN_PLAYER_ADD_RESOURCE' id='4'/>"
    "<Then type='THEN_SHOW_TUTORIAL' id='HINT_ARROW' page='2'/></UserEvent>"
    "<UserEvent id='score' lifespan='game'><If type='IF_PLAYER_GET_SCORE' amount='100'/></UserEvent>"
    "</UserEvents>";

CXmlNode HarnessBallsNode() {
  const xml_file_ptr document(new CXmlFile(kHarnessBalls, true));
  return document->GetNode("*");
}

struct HarnessGame {
  // Without events the game writes the new player's golden file.
  explicit HarnessGame(bool with_events = true)
      : chips(HarnessBallsNode()), events(CXmlFile(with_events ? kHarnessEvents : "<UserEvents/>", true)) {
    root.user = &user;
    root.user_events = &events;
    root.chips = &chips;
    root.trophy_room = &trophy_room;
    root.trophies_submit = &trophies_submit;
    root.game_scene = &game_scene;
    root.make_uuid = [] {
      boost::uuids::uuid id{};
      id.data[0] = 0x42;
      return id;
    };
  }

  CUser user;
  CChipsDepot chips;
  CUserEventDepot events;
  TrophyRoomState trophy_room;
  TrophiesSubmitState trophies_submit;
  GameSceneState game_scene;
  SaveRoot root;
};

UserDataScrambleKey HarnessKey() {
  UserDataScrambleKey key;
  key.word = kSavedRecordsHarnessKey;
  for (int i = 0; i < 4; ++i) key.tail[i] = kSavedRecordsHarnessTail[i];
  return key;
}

std::vector<uint8_t> HarnessFile(HarnessGame& game) {
  std::vector<uint8_t> file(CUserProfiles::kSignature, CUserProfiles::kSignature + 4);
  CUserProfiles::profile_serializer<SaveRoot> writer(&game.root);
  writer.Save(file);
  return file;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> PlayersFileSeeds() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  HarnessGame fresh(false);
  seeds.emplace_back("new_player.dat", HarnessFile(fresh));

  HarnessGame player;
  CUser& u = player.user;
  u._uuid.data[15] = 7;
  u._trophies["first"] = {5, 1700000000};
  u._adv_start_epoch_trophies["first"] = {5, 1600000000};
  u._city.constructions["mill"] = {true, true, 2};
  u._media_history = {{1, 2, "a.ogg"}};
  u._solved_puzzles = {"mill"};
  u._adv_playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
  u._blz_difficulty = 2;
  u._blz_data[2].playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
  player.game_scene.adventure.game_field = "<Level/>";
  player.game_scene.adventure.level_statistics.bonus_uses = {{2, 1.5f}};
  player.game_scene.blitz_normal.level_statistics.lock_statistics.now_chip_types = {1, 2};
  player.trophy_room._trophies_state["first"] = true;
  player.trophies_submit._sent_logins = {"ann"};
  player.game_scene.hints_to_show = {3};
  UserEventData& hint_event = player.events.GetEvent("hint");
  hint_event.is_acquired = true;
  hint_event.then[0].active = false;
  hint_event.if_times = {0.5f, 2.0f};
  player.events.GetEvent("score").if_counter = 40;
  for (const int index : {0, 2}) {
    auto hint = std::make_shared<UserEventHintData>(hint_event.condition);
    hint->event_id = "hint";
    hint->then_index = index;
    player.events.StoreHint(std::move(hint));
  }
  seeds.emplace_back("player.dat", HarnessFile(player));

  const UserDataScrambleKey key = HarnessKey();
  for (size_t i = 0, n = seeds.size(); i < n; ++i) {
    std::vector<uint8_t> scrambled = seeds[i].second;
    ScrambleUserData(scrambled.data(), scrambled.size(), key);
    seeds.emplace_back("scrambled_" + seeds[i].first, std::move(scrambled));
  }
  return seeds;
}

std::string CheckPlayersFileInput(const uint8_t* data, std::size_t size) {
  CUserProfiles store;
  const UserDataScrambleKey key = HarnessKey();
  store.SetCryptFuncs(MakeUserDataScrambler(key), MakeUserDataScrambler(key));
  std::vector<uint8_t> body;
  if (store.OpenContainer(data, size, body) != CUserProfiles::ContainerStatus::Ok) return std::string();

  HarnessGame game;
  CUserProfiles::profile_serializer<SaveRoot> serializer(&game.root);
  if (!serializer.Load(body.data(), body.size())) return std::string();
  if (game.user._blz_difficulty < 0 || game.user._blz_difficulty > 3) return "blitz difficulty out of range";
  if (game.user._play_mode < PLAY_MODE_NONE || game.user._play_mode > PLAY_MODE_TIMELESS)
    return "play mode out of range";
  for (unsigned slot = 0; slot < game.events.GetHintSlotCount(); ++slot) {
    const UserEventHintData& hint = game.events.GetHint(slot);
    if (hint.kind == UserEventHintData::KIND_EMPTY) {
      if (hint.then_index != -1) return "an empty hint names an action";
      continue;
    }
    if (hint.then_index < 0 || hint.then_index >= kUserEventActionCount) return "a hint's action index out of range";
    const int type = game.events.GetEvent(hint.event_id).then[hint.then_index].type;
    if (type != THEN_SHOW_HINT && type != THEN_SHOW_TUTORIAL) return "a hint names an action that shows none";
  }

  std::vector<uint8_t> written;
  if (!serializer.Save(written)) return "a loaded player does not save";
  HarnessGame again;
  CUserProfiles::profile_serializer<SaveRoot> reader(&again.root);
  if (!reader.Load(written.data(), written.size())) return "a saved player does not load again";
  std::vector<uint8_t> rewritten;
  CUserProfiles::profile_serializer<SaveRoot> writer(&again.root);
  if (!writer.Save(rewritten) || rewritten != written) return "a saved player changes when saved again";
  return std::string();
}

}  // namespace zant::test
