// The Ogg Theora reader over one damaged clip, as plain functions so a fuzzer can drive
// them as well as the reader's tests: open, then pictures until the clip ends or fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

// Opens path through os::io and converts up to 20 pictures; -1 when refused, else how
// many pictures came. Reads outside a buffer are the sanitizers' to see.
int ReadClipPictures(const std::string& path);

// The same over bytes served from memory, with its own OS services and log published.
int CheckVideoInput(const uint8_t* data, size_t size);

}  // namespace zant::test
