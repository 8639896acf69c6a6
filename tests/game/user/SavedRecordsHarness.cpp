/*
 * Builds small in-memory games and takes players' files through a whole cycle of reading and
 * writing. A HarnessGame owns the saved objects and a root pointing at them, and the serializer
 * works through that root. The seed maker writes two such games and appends a scrambled copy of
 * each. The checker runs the other way: it opens the container, loads the body into one game,
 * saves that, loads the result into a second game and compares the two saves.
 */
#include "SavedRecordsHarness.h"

#include <vector>

#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/game_scene_state.h"
#include "user/archive/archive.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "user/user_data_scrambler.h"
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

CXmlNode HarnessBallsNode() {
  const xml_file_ptr document(new CXmlFile(kHarnessBalls, true));
  return document->GetNode("*");
}

// The root holds the addresses of this object's own members, so a copied HarnessGame would still
// read and write the original's.
struct HarnessGame {
  HarnessGame() : chips(HarnessBallsNode()) {
    root.user = &user;
    root.chips = &chips;
    root.trophy_room = &trophy_room;
    root.trophies_submit = &trophies_submit;
    root.game_scene = &game_scene;
    // A fixed identifier keeps the runs repeatable: a nil one in the input is replaced by the same
    // bytes each time.
    root.make_uuid = [] {
      boost::uuids::uuid id{};
      id.data[0] = 0x42;
      return id;
    };
  }

  CUser user;
  CChipsDepot chips;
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

// The serializer appends the body behind the signature already in the vector; it does not write
// the signature itself.
std::vector<uint8_t> HarnessFile(HarnessGame& game) {
  std::vector<uint8_t> file(CUserProfiles::kSignature, CUserProfiles::kSignature + 4);
  CUserProfiles::profile_serializer<SaveRoot> writer(&game.root);
  writer.Save(file);
  return file;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> PlayersFileSeeds() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  HarnessGame fresh;
  seeds.emplace_back("new_player.dat", HarnessFile(fresh));

  HarnessGame player;
  CUser& u = player.user;
  u._uuid.data[15] = 7;
  u._trophies["first"] = {5, 1700000000};
  u._adv_start_epoch_trophies["first"] = {5, 1600000000};
  u._city.constructions["mill"] = {true, true, 2};
  u._media_history = {{1, 2, "a.ogg"}};
  u._solved_puzzles = {"mill"};
  // A level is written only while its mode is marked as playing, so these two states are what
  // bring the adventure and blitz normal levels below into the file.
  u._adv_playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
  u._blz_difficulty = 2;
  u._blz_data[2].playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
  player.game_scene.adventure.game_field = "<Level/>";
  player.game_scene.adventure.level_statistics.bonus_uses = {{2, 1.5f}};
  player.game_scene.blitz_normal.level_statistics.lock_statistics.now_chip_types = {1, 2};
  player.trophy_room._trophies_state["first"] = true;
  player.trophies_submit._sent_logins = {"ann"};
  player.game_scene.hints_to_show = {3};
  seeds.emplace_back("player.dat", HarnessFile(player));

  const UserDataScrambleKey key = HarnessKey();
  // The count is taken before the loop because the loop appends to the same vector. With two plain
  // seeds, their scrambled forms land at 2 and 3.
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
  // Refusing the input is a permitted outcome, here and at the load below, so both return the
  // empty string that means success.
  if (store.OpenContainer(data, size, body) != CUserProfiles::ContainerStatus::Ok) return std::string();

  HarnessGame game;
  CUserProfiles::profile_serializer<SaveRoot> serializer(&game.root);
  if (!serializer.Load(body.data(), body.size())) return std::string();
  if (game.user._blz_difficulty < 0 || game.user._blz_difficulty > 3) return "blitz difficulty out of range";
  if (game.user._play_mode < PLAY_MODE_NONE || game.user._play_mode > PLAY_MODE_TIMELESS)
    return "play mode out of range";

  std::vector<uint8_t> written;
  if (!serializer.Save(written)) return "a loaded player does not save";
  HarnessGame again;
  CUserProfiles::profile_serializer<SaveRoot> reader(&again.root);
  if (!reader.Load(written.data(), written.size())) return "a saved player does not load again";
  std::vector<uint8_t> rewritten;
  CUserProfiles::profile_serializer<SaveRoot> writer(&again.root);
  // The second save is compared with the first and not with the input, since loading may rightly
  // change values, such as a nil identifier or a difficulty out of range.
  if (!writer.Save(rewritten) || rewritten != written) return "a saved player changes when saved again";
  return std::string();
}

}  // namespace zant::test
