// The store's load path over one save folder, shared by the sanitized mutation sweep (in a
// temporary folder, on the real file layer) and fuzz_profiles (in memory, no real folder):
// the store made as the game's start-up makes it (stale temporaries, the list's header and
// body, keep-aside and recovery), then the current player's file loaded into a fresh game
// root of the saved records' harness (two balls, one bonus ball; its scramble key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zant::test {

// Names in the save folder and their bytes.
using ProfilesFolderFiles = std::map<std::string, std::string>;

enum class ProfilesHarnessDisk { Memory, TemporaryFolder };

// Empty when every promise held, else what broke: nothing outside the folder asked for,
// created, changed or deleted; every file's bytes still in the folder (under its name or
// kept aside beside it); a list of safe, distinct file names and a current player on it;
// the current player's data saved; and a fresh store over the folder then starting without
// a warning or an error, with the same list.
std::string CheckProfilesFolder(const ProfilesFolderFiles& files, ProfilesHarnessDisk disk);

// The fuzz entry, in memory: the first two bytes (little-endian) give the length of the
// list "profiles.dat" that follows them; the rest is "1.dat".
std::string CheckProfilesFolderInput(const uint8_t* data, std::size_t size);
std::vector<uint8_t> ProfilesFolderInput(const std::string& list, const std::string& player);

struct ProfilesHarnessProfile {
  std::string name;
  int32_t play_mode = 0;
  std::string data_file;
};
// A plain "profiles.dat" image as our writer lays it out, written here byte by byte.
std::string ProfilesListImage(const std::string& current, const std::vector<ProfilesHarnessProfile>& profiles);
// The same scrambled with the harness key.
std::string ProfilesScrambled(std::string image);

// Player files of the saved records' harness: a new player and a populated one, plain.
std::string ProfilesNewPlayerFile();
std::string ProfilesPopulatedPlayerFile();

// Fuzz seeds by name: good lists with their player, and lists whose data_file texts hold
// "..", "/", NUL and leading zeros.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ProfilesFolderSeeds();

}  // namespace zant::test
