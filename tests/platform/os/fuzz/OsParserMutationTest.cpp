/*
 * Feeds the parser checks with the intact seeds and an empty buffer, then with a long run of
 * mutants of each seed. The mutator is built from a fixed number, so the index printed on a
 * failure is enough to find the same bytes again.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/os/fuzz/ByteMutator.h"
#include "tests/platform/os/fuzz/OsParserHarness.h"

namespace {

using zant::test::ByteMutator;

constexpr int kMutants = 4000;

TEST(OsParserMutationTest, SeedsHoldTheirPromises) {
  const std::string user_dirs = zant::test::UserDirsSeed();
  const std::string mount_info = zant::test::MountInfoSeed();
  EXPECT_TRUE(zant::test::CheckUserDirsInput(reinterpret_cast<const uint8_t*>(user_dirs.data()), user_dirs.size()));
  EXPECT_TRUE(zant::test::CheckMountInfoInput(reinterpret_cast<const uint8_t*>(mount_info.data()), mount_info.size()));
  // A null pointer with size 0 makes a valid empty view, so the parsers must cope with text whose
  // data pointer is null.
  EXPECT_TRUE(zant::test::CheckUserDirsInput(nullptr, 0));
  EXPECT_TRUE(zant::test::CheckMountInfoInput(nullptr, 0));
}

// Thousands of damaged files, each the same in every run; a fault shows as a broken
// promise here or as a report of the sanitizer build.
TEST(OsParserMutationTest, UserDirsMutantsParseSafely) {
  ByteMutator mutator(zant::test::UserDirsSeed(), 20261216u);
  for (int i = 0; i < kMutants; ++i) {
    // Each mutant starts from the seed again, so damage does not pile up, but the random state
    // moves on. Reaching mutant 7 alone therefore takes the seven calls before it.
    const std::string mutant = mutator.Next();
    ASSERT_TRUE(zant::test::CheckUserDirsInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()))
        << "mutant " << i << ": " << ::testing::PrintToString(mutant);
  }
}

TEST(OsParserMutationTest, MountInfoMutantsParseSafely) {
  ByteMutator mutator(zant::test::MountInfoSeed(), 20261217u);
  for (int i = 0; i < kMutants; ++i) {
    const std::string mutant = mutator.Next();
    ASSERT_TRUE(zant::test::CheckMountInfoInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()))
        << "mutant " << i << ": " << ::testing::PrintToString(mutant);
  }
}

}  // namespace
