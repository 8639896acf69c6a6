// Writing and reading back a well-filled player's file (preamble tracking, bounds checks
// and all) against a baseline that copies the same bytes into a fresh buffer with 4-byte
// little-endian loads and stores.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/game_scene_state.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "user/user_event_state.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace {

// Gives 8 ordinary balls, types 1 to 8, and 9 bonus balls, types 11 to 19: 17 in all, the same
// number as the chip records PlayerSaveFill adds.
std::string PlayerSaveBalls() {
  std::string xml = "<Balls>";
  for (int type = 1; type <= 8; ++type) xml += "<Ball type='" + std::to_string(type) + "' available='1'/>";
  for (int type = 11; type <= 19; ++type) xml += "<BonusBall type='" + std::to_string(type) + "' available='1'/>";
  return xml + "</Balls>";
}

zant::CXmlNode PlayerSaveRoot(const std::string& text) {
  const zant::xml_file_ptr document(new zant::CXmlFile(text, true));
  return document->GetNode("*");
}

// Holds one player's whole state in the separate objects a save file is made from.
// BM_SaveAndLoadPlayer uses two of these, one as the source and one as the destination.
struct PlayerSaveGame {
  PlayerSaveGame() : chips(PlayerSaveRoot(PlayerSaveBalls())) {}

  // The root owns none of the state: it points at this object's members, so saving reads them in
  // place and loading writes straight into them. The game must therefore outlive the root and stay
  // at the same address.
  SaveRoot Root() {
    SaveRoot root;
    root.user = &user;
    root.chips = &chips;
    root.trophy_room = &trophy_room;
    root.trophies_submit = &trophies_submit;
    root.game_scene = &game_scene;
    // A constant instead of a random id, so repeated runs work on the same data.
    root.make_uuid = [] { return boost::uuids::uuid{{1}}; };
    return root;
  }

  CUser user;
  CChipsDepot chips;
  TrophyRoomState trophy_room;
  TrophiesSubmitState trophies_submit;
  GameSceneState game_scene;
};

// A player well into the game: trophies, a city, media history, a snapshot, two levels
// in progress. Another prefix gives another player's names.
void PlayerSaveFill(PlayerSaveGame& game, const std::string& prefix = "item_") {
  CUser& u = game.user;
  u._uuid.data[0] = 1;
  // The index varies the values. For i = 5 the trophy is {5, 1700000005}, the construction {true,
  // false, 1} and the track "music_0.ogg". The prefix reaches the map and set keys only, so two
  // prefixes give players with no such key in common.
  for (int i = 0; i < 40; ++i) {
    const std::string name = prefix + std::to_string(i);
    u._trophies[name] = {i, 1700000000 + i};
    u._city.constructions[name] = {true, i % 2 == 0, i % 4};
    u._media_history.push_back({i, i % 7, "music_" + std::to_string(i % 5) + ".ogg"});
    u._solved_puzzles.insert(name);
    game.trophy_room._trophies_state[name] = i % 3 == 0;
  }
  // Copied after the loop, so that the saved start of the epoch holds all 40 constructions and
  // trophies.
  u._adv_start_epoch_city = u._city;
  u._adv_start_epoch_trophies = u._trophies;
  for (int i = 0; i < 17; ++i) u._adv_start_epoch_chips.push_back({i, i, true, false, i * 3});
  for (int i = 0; i < 20; ++i) {
    UserEventStateData event;
    event.id = "event_" + std::to_string(i);
    event.if_times = {0.5f, 1.5f, 2.5f};
    u._adv_start_epoch_user_events.push_back(event);
  }
  u._adv_playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
  u._blz_data[2].playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
  // The list holds pointers, so both levels are changed inside the game itself. The two
  // 3,000-character fields add long runs of plain bytes to a file made mostly of small values.
  for (PlayingLevelData* level : {&game.game_scene.adventure, &game.game_scene.blitz_normal}) {
    level->game_field = std::string(3000, 'x');
    level->level_statistics.lock_statistics.now_chip_types = {1, 2, 3, 4, 5, 11, 12};
    for (int i = 0; i < 10; ++i) level->level_statistics.bonus_uses.push_back({i, i * 1.5f});
  }
  game.game_scene.hints_to_show = {1, 2, 3};
}

// Writes the player to memory and reads the file back into a second game. That game is empty on
// the first turn only; afterwards the load meets the same player's data already in place.
void BM_SaveAndLoadPlayer(benchmark::State& state) {
  PlayerSaveGame game;
  PlayerSaveFill(game);
  PlayerSaveGame loaded;
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so turns after the first write into memory it already
    // has.
    bytes.clear();
    save::OutputArchive out(bytes);
    SaveRoot root = game.Root();
    out("ProfileData", root);
    // Reads straight from the vector's storage, so bytes must not grow or be cleared until the
    // load is over.
    save::InputArchive in(bytes.data(), bytes.size());
    SaveRoot into = loaded.Root();
    in("ProfileData", into);
    benchmark::DoNotOptimize(loaded.user._adv_level);
  }
  // The file's size is counted once per turn although it is both written and read, just as
  // BM_CopyWords counts its bytes once for a load and a store.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveAndLoadPlayer);

// The two halves of the ratio's loop, apart.
void BM_SavePlayer(benchmark::State& state) {
  PlayerSaveGame game;
  PlayerSaveFill(game);
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    bytes.clear();
    save::OutputArchive out(bytes);
    SaveRoot root = game.Root();
    out("ProfileData", root);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_SavePlayer);

// Encodes once, outside any timing. The game is not const because Root hands out pointers that can
// also be written through.
std::vector<uint8_t> PlayerSaveBytes(PlayerSaveGame& game) {
  std::vector<uint8_t> bytes;
  save::OutputArchive out(bytes);
  SaveRoot root = game.Root();
  out("ProfileData", root);
  return bytes;
}

// Read back into the objects that hold the same player (as the ratio's loop does).
void BM_LoadPlayer(benchmark::State& state) {
  PlayerSaveGame game;
  PlayerSaveFill(game);
  const std::vector<uint8_t> bytes = PlayerSaveBytes(game);
  PlayerSaveGame loaded;
  for (auto _ : state) {
    save::InputArchive in(bytes.data(), bytes.size());
    SaveRoot into = loaded.Root();
    in("ProfileData", into);
    benchmark::DoNotOptimize(loaded.user._adv_level);
  }
}
BENCHMARK(BM_LoadPlayer);

// Two players with other names read in turn into the same objects: every map and set is
// rebuilt, as when the player changes. Time per read.
void BM_LoadAnotherPlayer(benchmark::State& state) {
  PlayerSaveGame first;
  PlayerSaveFill(first);
  PlayerSaveGame second;
  PlayerSaveFill(second, "other_");
  const std::vector<uint8_t> bytes[2] = {PlayerSaveBytes(first), PlayerSaveBytes(second)};
  PlayerSaveGame loaded;
  int turn = 0;
  for (auto _ : state) {
    const std::vector<uint8_t>& file = bytes[turn];
    // Flips between 0 and 1 after the file is chosen, so the reads go first, second, first and so
    // on, and two neighbouring reads never bring the same player.
    turn ^= 1;
    save::InputArchive in(file.data(), file.size());
    SaveRoot into = loaded.Root();
    in("ProfileData", into);
    benchmark::DoNotOptimize(loaded.user._adv_level);
  }
}
BENCHMARK(BM_LoadAnotherPlayer);

void BM_CopyWords(benchmark::State& state) {
  PlayerSaveGame game;
  PlayerSaveFill(game);
  std::vector<uint8_t> source;
  save::OutputArchive out(source);
  SaveRoot root = game.Root();
  out("ProfileData", root);
  // Rounds down to a multiple of 4, for example 10003 to 10000, so that i + 3 in the loop below
  // stays inside the buffer.
  source.resize(source.size() & ~std::size_t{3});
  for (auto _ : state) {
    // The fresh, zeroed buffer is made inside the timed loop on purpose: its cost is part of the
    // baseline.
    std::vector<uint8_t> copy(source.size());
    for (std::size_t i = 0; i < source.size(); i += 4) {
      // The first byte becomes the lowest: 78 56 34 12 in hex gives 0x12345678. Widening to
      // uint32_t before shifting keeps the top byte out of a signed int's sign bit.
      const uint32_t word = uint32_t{source[i]} | uint32_t{source[i + 1]} << 8 | uint32_t{source[i + 2]} << 16 |
                            uint32_t{source[i + 3]} << 24;
      copy[i] = static_cast<uint8_t>(word);
      copy[i + 1] = static_cast<uint8_t>(word >> 8);
      copy[i + 2] = static_cast<uint8_t>(word >> 16);
      copy[i + 3] = static_cast<uint8_t>(word >> 24);
    }
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler treat the stores into copy as seen, so it cannot drop the loop.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_CopyWords);

}  // namespace

// The limit of 0.2 lets the round trip take up to five times as long per byte as the word copy.
// The names must match the registered functions.
int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv, {{"encode + decode a player's file / word copy", "BM_SaveAndLoadPlayer", "BM_CopyWords", 0.2}});
}
