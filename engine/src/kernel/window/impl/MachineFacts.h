// The machine facts the window logs when it is made, parsed from the platform's raw text.
#pragma once

#include <string_view>

namespace zant::kernel_impl {

struct OsVersion {
  long major = 0;
  long minor = 0;
  long build = 0;
};

// "6.8.0-45-generic" → 6, 8, 0. Numbers end at the first character that is not a digit;
// missing ones are 0.
OsVersion ParseOsRelease(std::string_view release);

struct MemoryFacts {
  long total_mb = 0;
  long free_mb = 0;
};

// MemTotal and MemAvailable of /proc/meminfo (kB) in megabytes; a missing or malformed
// field is 0.
MemoryFacts ParseMemInfo(std::string_view meminfo);

}  // namespace zant::kernel_impl
