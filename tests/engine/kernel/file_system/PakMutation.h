// Fuzzing harness for the pak reader, a plain function over one archive image so a
// libFuzzer target can wrap it as well as the seeded mutation tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zant::test {

// Mounts the image through CPakFileSystem and reads every packed entry its directory
// names. Answers each outcome that is not documented; empty when the image was
// refused with one of the fatal reports, or mounted and every entry either read in
// full or gave exactly one of the entry warnings.
std::vector<std::string> ExercisePakImage(const uint8_t* data, size_t size);

}  // namespace zant::test
