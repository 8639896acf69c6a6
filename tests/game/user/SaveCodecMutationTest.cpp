// Damaged saves, plain and scrambled: seeded mutants of every golden fixture and of the
// key settings. Each mutant loads or fails with one of the codec's own texts; what loads
// writes back to bytes that load the same. Also run under the sanitizers.
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdio>

#include <string>
#include <vector>

#include "SaveFixtureText.h"
#include "SaveTestRecords.h"
#include "platform/os/fuzz/ByteMutator.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/user_data_scrambler.h"
#include "user/user_profiles.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace save_test;
using zant::test::LoadSaveFixture;

constexpr int kSaveMutantsPerSeed = 400;
const UserDataScrambleKey kSaveMutationKey{0x9E3779B9u, {0x5A, 0xC3, 0x3C, 0xA5}};

bool SaveMutationKnownError(const std::string& text) {
  for (const char* known : {save::kStreamError, save::kArraySizeTooShort, save::kInvalidSignature,
                            save::kUnsupportedVersion, save::kIncompatibleFormat})
    if (text == known) return true;
  return false;
}

// Reads a container image into a fresh T (with the header first when asked); "" when it
// loads, else the error text; on success, out holds T written back.
template <class T>
std::string SaveMutationLoad(CUserProfiles& profiles, const Bytes& image, bool header, Bytes* written) {
  Bytes body;
  if (profiles.OpenContainer(image.data(), image.size(), body) != CUserProfiles::ContainerStatus::Ok) {
    return "signature";
  }
  T value;
  try {
    save::InputArchive in(body.data(), body.size());
    if (header) in.ReadHeader();
    in("value", value);
  } catch (const save::ArchiveError& e) {
    return e.what();
  }
  written->clear();
  save::OutputArchive out(*written);
  out("value", value);
  return "";
}

template <class T>
void SaveMutationSweep(const char* fixture, bool header, uint32_t seed) {
  Bytes golden = LoadSaveFixture(fixture);
  ASSERT_FALSE(golden.empty());
  Bytes image = {'Z', 'O', 'L', 'V'};
  image.insert(image.end(), golden.begin(), golden.end());
  CUserProfiles profiles;
  profiles.SetCryptFuncs(MakeUserDataScrambler(kSaveMutationKey), MakeUserDataScrambler(kSaveMutationKey));
  for (bool scrambled : {false, true}) {
    Bytes seed_image = image;
    if (scrambled) ScrambleUserData(seed_image.data(), seed_image.size(), kSaveMutationKey);
    zant::test::ByteMutator mutator(std::string(seed_image.begin(), seed_image.end()), seed + scrambled);
    int loaded = 0;
    for (int i = 0; i < kSaveMutantsPerSeed; ++i) {
      const std::string mutant = mutator.Next();
      const Bytes bytes(mutant.begin(), mutant.end());
      Bytes written;
      const std::string error = SaveMutationLoad<T>(profiles, bytes, header, &written);
      if (error == "signature") continue;
      if (!error.empty()) {
        EXPECT_TRUE(SaveMutationKnownError(error)) << fixture << " mutant " << i << ": " << error;
        continue;
      }
      ++loaded;
      // What loaded is stable: its own bytes load to the same bytes.
      Bytes again_image = {'Z', 'O', 'L', 'V'};
      if (header) save::OutputArchive(again_image).WriteHeader();
      again_image.insert(again_image.end(), written.begin(), written.end());
      Bytes again;
      ASSERT_EQ("", SaveMutationLoad<T>(profiles, again_image, header, &again)) << fixture << " mutant " << i;
      EXPECT_EQ(written, again) << fixture << " mutant " << i;
    }
    EXPECT_GT(loaded, 0) << fixture << (scrambled ? " scrambled" : " plain") << ": the sweep reached the loader";
  }
}

TEST(SaveCodecMutationTest, DamagedPlayersLoadOrFailWithTheirOwnTexts) {
  SaveMutationSweep<SaveTestPlayer>("small_player.txt", false, 4901);
  SaveMutationSweep<SaveTestPlayer>("small_player_no_trophies.txt", false, 4902);
}

TEST(SaveCodecMutationTest, DamagedListsLoadOrFailWithTheirOwnTexts) {
  SaveMutationSweep<SaveTestStatistics>("small_list.txt", false, 4903);
}

TEST(SaveCodecMutationTest, DamagedHeadersLoadOrFailWithTheirOwnTexts) {
  // The header alone (the value is then read from what follows: nothing, or a mutant's tail).
  SaveMutationSweep<SaveTestTrophy>("small_header_trophy.txt", true, 4904);
}

TEST(SaveCodecMutationTest, DamagedKeySettingsParseOnlyWhenWellFormed) {
  zant::test::ByteMutator words("0x9E3779B9", 4905);
  zant::test::ByteMutator tails("5AC33CA5", 4906);
  for (int i = 0; i < kSaveMutantsPerSeed; ++i) {
    const std::string word = words.Next();
    const std::string tail = tails.Next();
    const std::optional<UserDataScrambleKey> key = ParseUserDataScrambleKey(word, tail);
    if (!key) continue;
    // Accepted only as 8 hex digits (with an optional 0x), which print back the same.
    char text[16];
    std::snprintf(text, sizeof text, "%08X", key->word);
    const std::string digits = word.size() == 10 ? word.substr(2) : word;
    EXPECT_EQ(8u, digits.size()) << word;
    EXPECT_EQ(0, strcasecmp(text, digits.c_str())) << word;
  }
}

}  // namespace
