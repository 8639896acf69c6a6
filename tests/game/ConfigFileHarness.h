// config.xml's codec over one file's bytes, as a plain function so a fuzzer can drive it
// as well as the sanitized suite: whatever the bytes, reading never fails the run, the
// volumes come back in 0..100, and what is written from the values reads back to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

// Files a player's machine may hold: the seeds of the fuzz target and the suite's cases.
inline const char* const kConfigSeeds[] = {
    "<?xml version=\"1.0\"?>\n<Config mus_vol=\"50\" snd_vol=\"75\" custom_cursor=\"1\" windowed=\"0\" />\n",
    "<Config mus_vol=\"-5\" snd_vol=\"250\" custom_cursor=\"true\" windowed=\"TRUE\"/>",
    "<Config mus_vol=\"0x40\" snd_vol=\"\" custom_cursor=\"no\"/>",
    "<Config/>",
};

// Empty when the promise holds; else what went wrong. The caller publishes the log.
std::string RunConfigBytes(const std::string& bytes);

// The same with a recording log of its own.
std::string CheckConfigInput(const uint8_t* data, size_t size);

}  // namespace zant::test
