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
    if (!longest.empty() && path.substr(0, trimmed.size()) != trimmed) held = false;
    if (IsOnRemovableDrive(text, path) != IsRemovableMountPoint(longest)) held = false;
  }
  return held;
}

}  // namespace zant::test
