/*
 * Runs made-up mountinfo text through the parser and checks what it says about paths.
 * ParseMountPoints turns the text into a list of folders, LongestMountPoint picks the one that
 * holds a path, and IsRemovableMountPoint judges a single folder. IsOnRemovableDrive gives the
 * same kind of verdict straight from the text. The real mount table is not read, so the results do
 * not depend on the machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/MountInfoParser.h"

namespace {

using namespace zant::platform;

// The mount point is the fifth field of each line; the fourth is the root within the mounted file
// system. The doubled backslashes put the octal escapes into the text as the kernel writes them:
// \040 for a space, \134 for a backslash, \011 for a tab.
const char kMountInfo[] =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "24 22 0:22 / /run rw,nosuid,nodev shared:2 - tmpfs tmpfs rw,mode=755\n"
    "30 22 8:2 / /home rw shared:3 - ext4 /dev/sda2 rw\n"
    "40 22 8:33 / /media/p/STICK rw,nosuid shared:40 - vfat /dev/sdc1 rw\n"
    "41 24 8:49 / /run/media/p/USB\\040DISK rw,nosuid shared:41 - exfat /dev/sdd1 rw\n"
    "42 40 8:50 / /media/p/STICK/inner rw shared:42 - ext4 /dev/sde1 rw\n"
    "43 22 8:51 / /media rw shared:43 - ext4 /dev/sdf1 rw\n"
    "44 30 8:52 / /home/p/media rw shared:44 - ext4 /dev/sdg1 rw\n"
    "45 22 8:53 / /mnt/back\\134slash\\011tab rw shared:45 - ext4 /dev/sdh1 rw\n";

TEST(MountInfoParserTest, ReadsTheMountPointsWithTheirEscapesDecoded) {
  EXPECT_EQ(ParseMountPoints(kMountInfo),
            (std::vector<std::string>{"/", "/run", "/home", "/media/p/STICK", "/run/media/p/USB DISK",
                                      "/media/p/STICK/inner", "/media", "/home/p/media", "/mnt/back\\slash\ttab"}));
}

struct EscapeCase {
  std::string field;
  std::string point;
};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.field; }

class MountInfoEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

// An escape is a backslash and three octal digits with a value that fits a byte: \040 is 4 * 8 =
// 32, a space. \400 would be 256, so it stays as written, as do \04 and \048. A decoded \012 is a
// line break within the path and must not split the line.
TEST_P(MountInfoEscapeTest, DecodesThreeOctalDigitsOnly) {
  const std::string line = "1 0 8:1 / " + GetParam().field + " rw - ext4 /dev/x rw\n";
  const std::vector<std::string> points = ParseMountPoints(line);
  // Asserted, because the next line reads the first element.
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0], GetParam().point);
}

INSTANTIATE_TEST_SUITE_P(Cases, MountInfoEscapeTest,
                         ::testing::Values(EscapeCase{"/a\\040b", "/a b"}, EscapeCase{"/a\\012", "/a\n"},
                                           EscapeCase{"/a\\04", "/a\\04"},      // too short
                                           EscapeCase{"/a\\048", "/a\\048"},    // not octal
                                           EscapeCase{"/a\\400b", "/a\\400b"},  // above a byte
                                           EscapeCase{"/a\\", "/a\\"}, EscapeCase{"/\\134\\134", "/\\\\"}));

struct RemovableCase {
  std::string path;
  std::string mount_point;
  bool removable;
};

void PrintTo(const RemovableCase& c, std::ostream* out) { *out << c.path; }

class MountInfoRemovableTest : public ::testing::TestWithParam<RemovableCase> {};

TEST_P(MountInfoRemovableTest, TheLongestMountPointDecides) {
  EXPECT_EQ(LongestMountPoint(ParseMountPoints(kMountInfo), GetParam().path), GetParam().mount_point);
  EXPECT_EQ(IsOnRemovableDrive(kMountInfo, GetParam().path), GetParam().removable);
}

// The path /media/p/STICK/inner/game lies below /, /media, /media/p/STICK and the inner mount, and
// the longest of them decides. A match has to end at a folder boundary, so STICKER does not belong
// to STICK and falls back to /media. A relative path matches nothing, not even the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, MountInfoRemovableTest,
    ::testing::Values(RemovableCase{"/media/p/STICK/game", "/media/p/STICK", true},
                      RemovableCase{"/media/p/STICK", "/media/p/STICK", true},
                      RemovableCase{"/run/media/p/USB DISK/game", "/run/media/p/USB DISK", true},
                      RemovableCase{"/media/p/STICK/inner/game", "/media/p/STICK/inner", true},
                      RemovableCase{"/media/p/STICKER/game", "/media", false},  // a name, not a folder, prefix
                      RemovableCase{"/media/other", "/media", false},           // /media itself is no removable mount
                      RemovableCase{"/home/p/media/game", "/home/p/media", false},
                      RemovableCase{"/home/p/game", "/home", false}, RemovableCase{"/run/user/1000", "/run", false},
                      RemovableCase{"/usr/games", "/", false}, RemovableCase{"relative/game", "", false}));

// The line "1 2 3 4" is one field short, and "relative" does not start with a slash. The last line
// has no line break at its end and still counts.
TEST(MountInfoParserTest, LinesWithoutAMountPointAreSkipped) {
  EXPECT_EQ(ParseMountPoints("\n1 2 3 4\n\n   \n1 0 8:1 / relative rw\n1 0 8:1 / /ok rw"),
            (std::vector<std::string>{"/ok"}));
  EXPECT_TRUE(ParseMountPoints("").empty());
  EXPECT_EQ(LongestMountPoint({}, "/media/p/x"), "");
  EXPECT_FALSE(IsOnRemovableDrive("", "/media/p/x"));
}

// A path mounted twice is listed twice, and the search has to cope with two equally long matches.
TEST(MountInfoParserTest, AMountOverAnotherAtTheSamePlaceWins) {
  const char stacked[] =
      "40 22 8:33 / /media/p/x rw - vfat /dev/sdc1 rw\n"
      "50 40 8:34 / /media/p/x rw - ext4 /dev/sdd1 rw\n";
  EXPECT_EQ(LongestMountPoint(ParseMountPoints(stacked), "/media/p/x/y"), "/media/p/x");
}

// A removable mount needs a folder name below /media or /run/media. The roots themselves do not
// count, with or without a closing slash, nor do longer names such as /mediax or a media folder
// elsewhere.
TEST(MountInfoParserTest, OnlyFoldersBelowTheMediaRootsAreRemovable) {
  for (const char* point : {"/media/p/x", "/run/media/p/x", "/media/x"}) EXPECT_TRUE(IsRemovableMountPoint(point));
  for (const char* point : {"/media", "/media/", "/run/media/", "/mediax/p", "/run/mediax", "/mnt/media/x", ""}) {
    EXPECT_FALSE(IsRemovableMountPoint(point)) << point;
  }
}

}  // namespace
