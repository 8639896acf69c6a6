/*
 * Runs the two parsers over any bytes and tests properties of their answers instead of comparing
 * them with an expected result. Each check views the buffer as text without copying it, calls the
 * parser, and lowers a flag when a property breaks, so the remaining probes still run. The seeds
 * at the end are well-formed texts for callers to feed in whole or damaged. Nothing is kept
 * between calls.
 */
#include "tests/platform/os/fuzz/OsParserHarness.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/MountInfoParser.h"
#include "platform/os/UserDirsParser.h"

namespace zant::test {

using namespace zant::platform;

bool CheckUserDirsInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool held = true;
  // The user-dirs seed defines the first two keys. "X" is only the first letter of its keys, so it
  // probes a name that matches a line in part.
  for (std::string_view key : {"XDG_DOCUMENTS_DIR", "XDG_MUSIC_DIR", "X"}) {
    // A found folder is never relative and never empty, whatever the file holds.
    const std::optional<std::string> folder = ParseUserDir(text, key, "/home/player");
    if (folder && (folder->empty() || (*folder)[0] != '/')) held = false;
    // Without a home folder nothing may come out of $HOME.
    const std::optional<std::string> no_home = ParseUserDir(text, key, "");
    if (no_home && (no_home->empty() || (*no_home)[0] != '/')) held = false;
  }
  return held;
}

bool CheckMountInfoInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> points = ParseMountPoints(text);
  bool held = true;
  for (const std::string& point : points) {
    if (point.empty() || point[0] != '/') held = false;
  }
  for (std::string_view path : {"/", "/media/player/stick/game", "/run/media/player/disk", "/home/player/game"}) {
    const std::string longest = LongestMountPoint(points, path);
    // The mount that holds a path is a prefix of it (trailing separators aside).
    std::string_view trimmed = longest;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    // An empty answer means no mount was found and passes. The trimming stops at one character, so
    // "/" is still compared: "/media/player/" becomes "/media/player", a prefix of
    // "/media/player/stick/game". The comparison is by characters and does not ask for a separator
    // after the prefix.
    if (!longest.empty() && path.substr(0, trimmed.size()) != trimmed) held = false;
    // Two routes must agree: parsing the text again for this path, and classifying the mount point
    // found above, even when that is empty.
    if (IsOnRemovableDrive(text, path) != IsRemovableMountPoint(longest)) held = false;
  }
  return held;
}

namespace {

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

// The doubled backslashes put octal escapes into the text: \040 is a space and \134 a backslash,
// so one mount point is "/run/media/player/USB STICK". The last line has "/sub" as its root field,
// which must not be taken for the mount point "/home" after it.
const char kMountInfoSeed[] =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "24 22 0:22 / /run rw,nosuid,nodev shared:2 - tmpfs tmpfs rw,mode=755\n"
    "61 24 8:33 / /run/media/player/USB\\040STICK rw,nosuid,nodev shared:40 - vfat /dev/sdc1 rw\n"
    "62 22 8:17 / /media/player/back\\134up rw shared:41 - ext4 /dev/sdb1 rw\n"
    "63 22 8:18 /sub /home rw shared:42 - ext4 /dev/sdb2 rw\n";

}  // namespace

const char* UserDirsSeed() { return kUserDirsSeed; }
const char* MountInfoSeed() { return kMountInfoSeed; }

}  // namespace zant::test
