// The byte-level entry shared by the event-file mutation test and the fuzz target: a text
// parsed as the tools parse it (a malformed one is an empty document), loaded through the
// real loader, checked for agreeing lists, and its saved state written, read into a second
// depot and written again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zant::test {

// Empty when every promise held; else what broke.
std::string RunUserEventsText(const std::string& text);
// The same with a recording log published and the failure reporter silent.
std::string CheckUserEventsInput(const uint8_t* data, std::size_t size);

// Seed files by name: a small set over every action type and a deeply nested file.
std::vector<std::pair<std::string, std::string>> UserEventsSeeds();

}  // namespace zant::test
