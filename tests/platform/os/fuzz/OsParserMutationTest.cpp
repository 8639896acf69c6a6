#include <gtest/gtest.h>

#include <string>

#include "tests/platform/os/fuzz/ByteMutator.h"
#include "tests/platform/os/fuzz/OsParserHarness.h"

namespace {

using zant::test::ByteMutator;

constexpr int kMutants = 4000;

const char kUserDirsSeed[] =
    "# This file is written by xdg-user-dirs-update\n"
    "# If you want to change or add directories, just edit the line you're\n"
    "# interested in. All local changes will be retained on the next run.\n"
    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
    "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
    "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n"
    "XDG_MUSIC_DIR='/srv/music'\n"
    "XDG_PICTURES_DIR=/home/player/Pictures  # trailing comment\n"
    "XDG_VIDEOS_DIR=\"$HOME\"\r\n";

const char kMountInfoSeed[] =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "24 22 0:22 / /run rw,nosuid,nodev shared:2 - tmpfs tmpfs rw,mode=755\n"
    "61 24 8:33 / /run/media/player/USB\\040STICK rw,nosuid,nodev shared:40 - vfat /dev/sdc1 rw\n"
    "62 22 8:17 / /media/player/back\\134up rw shared:41 - ext4 /dev/sdb1 rw\n"
    "63 22 8:18 /sub /home rw shared:42 - ext4 /dev/sdb2 rw\n";

TEST(OsParserMutationTest, SeedsHoldTheirPromises) {
  const std::string user_dirs = kUserDirsSeed;
  const std::string mount_info = kMountInfoSeed;
  EXPECT_TRUE(zant::test::CheckUserDirsInput(reinterpret_cast<const uint8_t*>(user_dirs.data()), user_dirs.size()));
  EXPECT_TRUE(zant::test::CheckMountInfoInput(reinterpret_cast<const uint8_t*>(mount_info.data()), mount_info.size()));
  EXPECT_TRUE(zant::test::CheckUserDirsInput(nullptr, 0));
  EXPECT_TRUE(zant::test::CheckMountInfoInput(nullptr, 0));
}

// Thousands of damaged files, each the same in every run; a fault shows as a broken
// promise here or as a report of the sanitizer build.
TEST(OsParserMutationTest, UserDirsMutantsParseSafely) {
  ByteMutator mutator(kUserDirsSeed, 20261216u);
  for (int i = 0; i < kMutants; ++i) {
    const std::string mutant = mutator.Next();
    ASSERT_TRUE(zant::test::CheckUserDirsInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()))
        << "mutant " << i << ": " << ::testing::PrintToString(mutant);
  }
}

TEST(OsParserMutationTest, MountInfoMutantsParseSafely) {
  ByteMutator mutator(kMountInfoSeed, 20261217u);
  for (int i = 0; i < kMutants; ++i) {
    const std::string mutant = mutator.Next();
    ASSERT_TRUE(zant::test::CheckMountInfoInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()))
        << "mutant " << i << ": " << ::testing::PrintToString(mutant);
  }
}

}  // namespace
