// Entry points for feeding arbitrary bytes to the os module's parsers of outside files
// (user-dirs.dirs and /proc/self/mountinfo). Each is a plain function over a buffer, so
// a libFuzzer target can wrap it as it is; each answers whether the parser's promises
// held for that input (a crash or a sanitizer report is the other kind of failure).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zant::test {

bool CheckUserDirsInput(const uint8_t* data, size_t size);
bool CheckMountInfoInput(const uint8_t* data, size_t size);

// Typical files of each kind, with the quoting, escapes and comments the parsers handle.
const char* UserDirsSeed();
const char* MountInfoSeed();

}  // namespace zant::test
