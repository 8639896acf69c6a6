/*
 * Settles whether a path is on removable media in three passes: the mount points are collected in
 * file order, the one that holds the path is picked, and its prefix is tested. List order matters,
 * because position decides between mount points of equal length. Paths are compared byte for byte,
 * so links and ".." must be resolved beforehand.
 */
#include "platform/os/MountInfoParser.h"

namespace zant::platform {
namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // The bound keeps all three digits inside the field; a backslash without them is copied as it
    // stands.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
        IsOctal(field[i + 3])) {
      // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a space.
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      // Three octal digits can reach 511, which no byte holds; such text stays literal.
      if (value <= 0xFF) {
        out += static_cast<char>(value);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// The `index`-th field (0-based) of a line of space-separated fields.
std::string_view Field(std::string_view line, size_t index) {
  size_t at = 0;
  for (size_t field = 0;; ++field) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) return {};
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    if (field == index) return line.substr(at, end - at);
    at = end;
  }
}

}  // namespace

std::vector<std::string> ParseMountPoints(std::string_view mountinfo) {
  std::vector<std::string> mount_points;
  size_t start = 0;
  while (start < mountinfo.size()) {
    size_t end = mountinfo.find('\n', start);
    if (end == std::string_view::npos) end = mountinfo.size();
    // Splitting comes before unescaping, so an escaped space cannot cut a mount point in two.
    const std::string_view field = Field(mountinfo.substr(start, end - start), 4);
    if (!field.empty()) {
      std::string point = Unescape(field);
      if (!point.empty() && point[0] == '/') mount_points.push_back(std::move(point));
    }
    start = end + 1;
  }
  return mount_points;
}

std::string LongestMountPoint(const std::vector<std::string>& mount_points, std::string_view path) {
  std::string best;
  bool found = false;
  for (const std::string& point : mount_points) {
    // On equal length the later line wins: it is mounted over the earlier one.
    if (found && point.size() < best.size()) continue;
    std::string_view prefix = point;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.remove_suffix(1);
    // The prefix must end at a path boundary: "/media/usb" holds "/media/usb/a" but not
    // "/media/usb2". Root is tested apart, as no second '/' follows it.
    const bool holds = prefix == "/" ? (!path.empty() && path[0] == '/')
                                     : path.substr(0, prefix.size()) == prefix &&
                                           (path.size() == prefix.size() || path[prefix.size()] == '/');
    if (holds) {
      best = point;
      found = true;
    }
  }
  return best;
}

bool IsRemovableMountPoint(std::string_view mount_point) {
  constexpr std::string_view kMedia = "/media/";
  constexpr std::string_view kRunMedia = "/run/media/";
  return (mount_point.size() > kMedia.size() && mount_point.substr(0, kMedia.size()) == kMedia) ||
         (mount_point.size() > kRunMedia.size() && mount_point.substr(0, kRunMedia.size()) == kRunMedia);
}

bool IsOnRemovableDrive(std::string_view mountinfo, std::string_view path) {
  // When no mount holds the path, the empty string fails both prefix tests and the answer is
  // false.
  return IsRemovableMountPoint(LongestMountPoint(ParseMountPoints(mountinfo), path));
}

}  // namespace zant::platform
