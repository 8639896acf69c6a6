// Reads the mount points out of /proc/self/mountinfo and decides whether a path lies on
// a removable drive: pure functions over the file's bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zant::platform {

// The mount point (fifth field) of every line that has one, with the kernel's octal
// escapes (\040 space, \011 tab, \012 newline, \134 backslash) decoded.
std::vector<std::string> ParseMountPoints(std::string_view mountinfo);

// The longest mount point that holds the absolute path `path`; empty when none does.
std::string LongestMountPoint(const std::vector<std::string>& mount_points, std::string_view path);

// Where desktops mount removable media: below /media/ or /run/media/.
bool IsRemovableMountPoint(std::string_view mount_point);

// The two above together: the mount that holds `path` is a removable one.
bool IsOnRemovableDrive(std::string_view mountinfo, std::string_view path);

}  // namespace zant::platform
