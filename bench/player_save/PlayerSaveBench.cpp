// Writing and reading back a well-filled player's file (preamble tracking, bounds checks
// and all) against a baseline that copies the same bytes into a fresh buffer with 4-byte
// little-endian loads and stores. And the store's save of that player (its file and the
// profile list, each replaced atomically) against writing the same two images with a
// plain write and fsync each, into the same folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/posix/CPosixOs.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/game_scene_state.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "user/user_data_scrambler.h"
#include "user/user_event_state.h"
#include "user/user_profiles.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace {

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

struct PlayerSaveGame {
  PlayerSaveGame() : chips(PlayerSaveRoot(PlayerSaveBalls())) {}

  SaveRoot Root() {
    SaveRoot root;
    root.user = &user;
    root.chips = &chips;
    root.trophy_room = &trophy_room;
    root.trophies_submit = &trophies_submit;
    root.game_scene = &game_scene;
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
  for (int i = 0; i < 40; ++i) {
    const std::string name = prefix + std::to_string(i);
    u._trophies[name] = {i, 1700000000 + i};
    u._city.constructions[name] = {true, i % 2 == 0, i % 4};
    u._media_history.push_back({i, i % 7, "music_" + std::to_string(i % 5) + ".ogg"});
    u._solved_puzzles.insert(name);
    game.trophy_room._trophies_state[name] = i % 3 == 0;
  }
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
  for (PlayingLevelData* level : {&game.game_scene.adventure, &game.game_scene.blitz_normal}) {
    level->game_field = std::string(3000, 'x');
    level->level_statistics.lock_statistics.now_chip_types = {1, 2, 3, 4, 5, 11, 12};
    for (int i = 0; i < 10; ++i) level->level_statistics.bonus_uses.push_back({i, i * 1.5f});
  }
  game.game_scene.hints_to_show = {1, 2, 3};
}

void BM_SaveAndLoadPlayer(benchmark::State& state) {
  PlayerSaveGame game;
  PlayerSaveFill(game);
  PlayerSaveGame loaded;
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    bytes.clear();
    save::OutputArchive out(bytes);
    SaveRoot root = game.Root();
    out("ProfileData", root);
    save::InputArchive in(bytes.data(), bytes.size());
    SaveRoot into = loaded.Root();
    in("ProfileData", into);
    benchmark::DoNotOptimize(loaded.user._adv_level);
  }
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
  source.resize(source.size() & ~std::size_t{3});
  for (auto _ : state) {
    std::vector<uint8_t> copy(source.size());
    for (std::size_t i = 0; i < source.size(); i += 4) {
      const uint32_t word = uint32_t{source[i]} | uint32_t{source[i + 1]} << 8 | uint32_t{source[i + 2]} << 16 |
                            uint32_t{source[i + 3]} << 24;
      copy[i] = static_cast<uint8_t>(word);
      copy[i + 1] = static_cast<uint8_t>(word >> 8);
      copy[i + 2] = static_cast<uint8_t>(word >> 16);
      copy[i + 3] = static_cast<uint8_t>(word >> 24);
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_CopyWords);

// A save folder of its own in the system's temporary folder (the baseline writes into the
// same one), with the real OS services and the file system published for the store.
class PlayerSaveFolder {
public:
  PlayerSaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "player_save_bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) _folder = pattern;
    _services = zant::os_impl::CreateOsServices(std::make_unique<zant::platform::CPosixOs>(), false);
    zant::os::io.Set(_services->GetIo());
    _fs = zant::kernel_impl::CreatePakFileSystem(nullptr, 2);
    zant::kernel::fs.Set(_fs->GetFileSystem());
  }
  ~PlayerSaveFolder() {
    zant::kernel::fs.Reset();
    _fs->Destroy();
    zant::os::io.Reset();
    _services->Destroy();
    std::error_code ignored;
    if (!_folder.empty()) std::filesystem::remove_all(_folder, ignored);
  }
  PlayerSaveFolder(const PlayerSaveFolder&) = delete;
  PlayerSaveFolder& operator=(const PlayerSaveFolder&) = delete;

  bool Ok() const { return !_folder.empty(); }
  // With the separator the store expects.
  std::string Path(const std::string& name = "") const { return _folder + "/" + name; }

private:
  std::string _folder;
  zant::core::singleton_ptr<zant::os_impl::IOsServicesProvider> _services;
  zant::core::singleton_ptr<zant::kernel_impl::IFileSystemManager> _fs;
};

UserDataCrypt PlayerSaveScrambler() {
  UserDataScrambleKey key;
  key.word = 0x9E3779B9u;
  key.tail = {0x5A, 0xC3, 0x3C, 0xA5};
  return MakeUserDataScrambler(key);
}

// The populated player made current in a fresh store over the folder, as the game has it
// after start-up: scrambled saves, the serializer over the game's root.
struct PlayerSaveStore {
  explicit PlayerSaveStore(const PlayerSaveFolder& folder)
      : store(0, folder.Path(), "profiles.dat", true, PlayerSaveScrambler(), PlayerSaveScrambler()) {
    root = game.Root();
    store.SetProfileSerializer(std::make_unique<CUserProfiles::profile_serializer<SaveRoot>>(&root));
    ready = store.CreateUser("Ann", true) && store.SelectCurUser("Ann");
    PlayerSaveFill(game);  // after the select, which loads Ann's empty file
    store.SetCurUserPlayMode(1);
  }

  PlayerSaveGame game;
  SaveRoot root;
  CUserProfiles store;
  bool ready = false;
};

std::vector<char> PlayerSaveReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void BM_StoreSaveUserData(benchmark::State& state) {
  PlayerSaveFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no temporary folder");
  PlayerSaveStore player(folder);
  if (!player.ready) return state.SkipWithError("the store could not make Ann current");
  for (auto _ : state) {
    if (!player.store.SaveUserData()) return state.SkipWithError("SaveUserData failed");
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * (PlayerSaveReadFile(folder.Path("1.dat")).size() +
                                                 PlayerSaveReadFile(folder.Path("profiles.dat")).size())));
}
BENCHMARK(BM_StoreSaveUserData)->UseRealTime();

bool PlayerSavePlainWrite(const std::string& path, const std::vector<char>& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = fsync(fd) == 0 && ok;
  return close(fd) == 0 && ok;
}

// The same two images SaveUserData writes, each with one write and one fsync, in place.
void BM_PlainWriteAndSync(benchmark::State& state) {
  PlayerSaveFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no temporary folder");
  std::vector<char> player_file;
  std::vector<char> list_file;
  {
    PlayerSaveStore player(folder);
    if (!player.ready || !player.store.SaveUserData()) return state.SkipWithError("no images to write");
    player_file = PlayerSaveReadFile(folder.Path("1.dat"));
    list_file = PlayerSaveReadFile(folder.Path("profiles.dat"));
  }
  const std::string player_path = folder.Path("plain_1.dat");
  const std::string list_path = folder.Path("plain_profiles.dat");
  for (auto _ : state) {
    if (!PlayerSavePlainWrite(player_path, player_file) || !PlayerSavePlainWrite(list_path, list_file)) {
      return state.SkipWithError("a plain write failed");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (player_file.size() + list_file.size())));
}
BENCHMARK(BM_PlainWriteAndSync)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"encode + decode a player's file / word copy", "BM_SaveAndLoadPlayer", "BM_CopyWords", 0.2},
       {"SaveUserData, atomic / plain write + fsync of the same two files", "BM_StoreSaveUserData",
        "BM_PlainWriteAndSync", 0.45}});
}
