// Damaged save folders through the store's whole load path, in a temporary folder on the
// real file layer: seeded mutants of the profile list and of the current player's file,
// plain and scrambled, every count and length of the list set to 0, 0xFFFFFFFF and near
// the bytes left, and data_file texts that try to leave the folder. Each folder loads,
// recovers or fails with the store's own lines, loses no file's bytes and touches nothing
// outside the folder (ProfilesFolderHarness, also fuzz_profiles' entry). Also run under the
// sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ProfilesFolderHarness.h"
#include "platform/os/fuzz/ByteMutator.h"

namespace {

using zant::test::CheckProfilesFolder;
using zant::test::ProfilesFolderFiles;
using zant::test::ProfilesHarnessDisk;
using zant::test::ProfilesHarnessProfile;
using zant::test::ProfilesListImage;

constexpr int kProfilesMutantsPerSeed = 40;

const std::vector<ProfilesHarnessProfile> kProfilesMutationList = {{"Ann", 1, "1.dat"}, {"Bob", 2, "2.dat"}};

ProfilesFolderFiles ProfilesMutationFolder(const std::string& list) {
  return {{"profiles.dat", list},
          {"1.dat", zant::test::ProfilesPopulatedPlayerFile()},
          {"2.dat", zant::test::ProfilesNewPlayerFile()}};
}

TEST(ProfilesMutationTest, TheHarnessSeesAFolderThatKeepsItsPromises) {
  const std::string list = ProfilesListImage("Ann", kProfilesMutationList);
  EXPECT_EQ("", CheckProfilesFolder(ProfilesMutationFolder(list), ProfilesHarnessDisk::TemporaryFolder));
  EXPECT_EQ("", CheckProfilesFolder(ProfilesMutationFolder(list), ProfilesHarnessDisk::Memory));
  EXPECT_EQ("", CheckProfilesFolder({}, ProfilesHarnessDisk::TemporaryFolder)) << "a first start";
}

TEST(ProfilesMutationTest, DamagedListsLoadOrRecoverAndNoFileIsLost) {
  const std::string list = ProfilesListImage("Ann", kProfilesMutationList);
  for (bool scrambled : {false, true}) {
    zant::test::ByteMutator mutator(scrambled ? zant::test::ProfilesScrambled(list) : list, 5101 + scrambled);
    for (int i = 0; i < kProfilesMutantsPerSeed; ++i) {
      const std::string mutant = mutator.Next();
      EXPECT_EQ("", CheckProfilesFolder(ProfilesMutationFolder(mutant), ProfilesHarnessDisk::TemporaryFolder))
          << (scrambled ? "scrambled" : "plain") << " list mutant " << i;
    }
  }
}

TEST(ProfilesMutationTest, DamagedPlayersFilesAreKeptAsideAndTheFolderStaysWhole) {
  const std::string list = ProfilesListImage("Ann", kProfilesMutationList);
  const std::string player = zant::test::ProfilesPopulatedPlayerFile();
  for (bool scrambled : {false, true}) {
    zant::test::ByteMutator mutator(scrambled ? zant::test::ProfilesScrambled(player) : player, 5103 + scrambled);
    for (int i = 0; i < kProfilesMutantsPerSeed; ++i) {
      ProfilesFolderFiles files = ProfilesMutationFolder(list);
      files["1.dat"] = mutator.Next();
      EXPECT_EQ("", CheckProfilesFolder(files, ProfilesHarnessDisk::TemporaryFolder))
          << (scrambled ? "scrambled" : "plain") << " player mutant " << i;
    }
  }
}

// Offsets of the list's counts and string lengths, from its layout: the header's text
// length at 4; then, after the 35-byte header, the current name's length, the profile
// count, and per profile its name's and data file's lengths.
std::vector<std::size_t> ProfilesLengthOffsets(const std::string& current,
                                               const std::vector<ProfilesHarnessProfile>& profiles) {
  std::vector<std::size_t> offsets = {4};
  std::size_t at = 4 + 35;
  offsets.push_back(at);
  at += 4 + current.size() + 2;  // the list's preamble
  offsets.push_back(at);         // the count
  at += 4 + 4;                   // the count and the item version
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    if (i == 0) at += 2;  // Profile's preamble
    offsets.push_back(at);
    at += 4 + profiles[i].name.size() + 4;
    offsets.push_back(at);
    at += 4 + profiles[i].data_file.size();
  }
  return offsets;
}

TEST(ProfilesMutationTest, CountsAndLengthsAtTheirEdgesFailTheListWhole) {
  const std::string list = ProfilesListImage("Ann", kProfilesMutationList);
  for (const std::size_t offset : ProfilesLengthOffsets("Ann", kProfilesMutationList)) {
    ASSERT_LE(offset + 4, list.size());
    const auto left = static_cast<uint32_t>(list.size() - offset - 4);
    for (const uint32_t value : {0u, 0xFFFFFFFFu, left - 1, left, left + 1, 0x7FFFFFFFu}) {
      std::string mutant = list;
      for (int i = 0; i < 4; ++i) mutant[offset + i] = static_cast<char>(value >> (8 * i));
      EXPECT_EQ("", CheckProfilesFolder(ProfilesMutationFolder(mutant), ProfilesHarnessDisk::TemporaryFolder))
          << "the field at " << offset << " set to " << value;
    }
  }
}

TEST(ProfilesMutationTest, DataFileNamesThatLeaveTheFolderOrRepeatReachNothingOutside) {
  const std::string names[] = {"../x.dat",
                               "../../x.dat",
                               "../../../x.dat",
                               "/tmp/x.dat",
                               "x/../1.dat",
                               "..",
                               "",
                               "0.dat",
                               "01.dat",
                               "10000.dat",
                               "1.dat/",
                               "1.DAT",
                               " 1.dat",
                               "1.dat ",
                               "-1.dat",
                               "+1.dat",
                               "1.dat.dat",
                               "1",
                               std::string("1.dat\0", 6),
                               std::string("2.dat\0/../x.dat", 15)};
  for (const std::string& name : names) {
    const std::string list = ProfilesListImage("Ann", {{"Ann", 1, name}, {"Bob", 2, "2.dat"}});
    EXPECT_EQ("", CheckProfilesFolder(ProfilesMutationFolder(list), ProfilesHarnessDisk::TemporaryFolder))
        << "data_file '" << name << "'";
    EXPECT_EQ("", CheckProfilesFolder(ProfilesMutationFolder(list), ProfilesHarnessDisk::Memory))
        << "data_file '" << name << "' in memory";
  }
  const std::string twice = ProfilesListImage("Ann", {{"Ann", 1, "1.dat"}, {"Bob", 2, "1.dat"}});
  EXPECT_EQ("", CheckProfilesFolder(ProfilesMutationFolder(twice), ProfilesHarnessDisk::TemporaryFolder));
}

TEST(ProfilesMutationTest, TheFuzzSeedsKeepTheirPromisesInMemory) {
  for (const auto& seed : zant::test::ProfilesFolderSeeds()) {
    EXPECT_EQ("", zant::test::CheckProfilesFolderInput(seed.second.data(), seed.second.size())) << seed.first;
  }
}

}  // namespace
