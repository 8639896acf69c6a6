/*
 * Checks two text parsers against tables of input: one splits a kernel release string into three
 * numbers, the other pulls total and available memory out of a meminfo-style table. Both are
 * expected to turn missing or malformed parts into zero instead of reporting an error.
 */
#include "kernel/window/impl/MachineFacts.h"

#include <gtest/gtest.h>

#include <climits>

namespace zant::kernel_impl {
namespace {

TEST(MachineFactsTest, OsReleaseNumbers) {
  struct Case {
    const char* release;
    long major, minor, build;
  };
  // Parsing stops at the first part that is not a number, so "6..3" gives 6, 0, 0 and the 3 never
  // becomes the build. A fourth number is dropped, and an overflowing one saturates at LONG_MAX
  // while the parts after it are still read.
  const Case cases[] = {
      {"6.8.0-45-generic", 6, 8, 0},
      {"5.10.102.1-microsoft-standard-WSL2", 5, 10, 102},
      {"6.10.14-linuxkit", 6, 10, 14},
      {"4.19", 4, 19, 0},
      {"6.1.0+", 6, 1, 0},
      {"7", 7, 0, 0},
      {"", 0, 0, 0},
      {"unknown", 0, 0, 0},
      {"6..3", 6, 0, 0},
      {"99999999999999999999999.1.2", LONG_MAX, 1, 2},
  };
  for (const Case& c : cases) {
    const OsVersion version = ParseOsRelease(c.release);
    EXPECT_EQ(version.major, c.major) << c.release;
    EXPECT_EQ(version.minor, c.minor) << c.release;
    EXPECT_EQ(version.build, c.build) << c.release;
  }
}

TEST(MachineFactsTest, MemInfoInMegabytes) {
  struct Case {
    const char* name;
    const char* text;
    long total_mb, free_mb;
  };
  // Sizes in kB are divided by 1024 and rounded down: 16318504 gives 15936, and 1023 gives 0. The
  // free figure comes from MemAvailable, so a table with only MemFree yields 0.
  const Case cases[] = {
      {"a usual table", "MemTotal:       16318504 kB\nMemFree:         1204332 kB\nMemAvailable:    9437184 kB\n",
       15936, 9216},
      {"fields in another order, no final newline", "MemAvailable: 2048 kB\nBuffers: 5 kB\nMemTotal: 4096 kB", 4, 2},
      {"below one megabyte", "MemTotal: 1023 kB\nMemAvailable: 1024 kB\n", 0, 1},
      {"no MemAvailable (old kernels)", "MemTotal: 2097152 kB\nMemFree: 1048576 kB\n", 2048, 0},
      {"a longer name is not the field", "MemTotalX: 2097152 kB\nMemTotal: 1048576 kB\n", 1024, 0},
      {"a malformed number", "MemTotal: lots kB\nMemAvailable: 3145728 kB\n", 0, 3072},
      {"empty text", "", 0, 0},
  };
  for (const Case& c : cases) {
    const MemoryFacts memory = ParseMemInfo(c.text);
    EXPECT_EQ(memory.total_mb, c.total_mb) << c.name;
    EXPECT_EQ(memory.free_mb, c.free_mb) << c.name;
  }
}

}  // namespace
}  // namespace zant::kernel_impl
