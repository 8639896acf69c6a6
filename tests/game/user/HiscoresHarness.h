// The byte-level entry shared by the hiscores file's mutation test and its fuzz target: the
// bytes stand as hiscores.xml in a fresh save folder (plain, or scrambled with the
// environment's test key) and are opened as the game opens them; what loads is written back
// scrambled and must read back the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zant::test {

// Empty when every promise held: the file loaded, or fell back to the default with one of
// the documented warnings and was kept aside; the tables have their sizes and only finite
// times; the printed tables, written and read again, print the same. Otherwise what broke.
std::string CheckHiscoresFileInput(const uint8_t* data, std::size_t size);

// Seed files by name: the small hand-written files of the tests, plain and scrambled.
std::vector<std::pair<std::string, std::vector<uint8_t>>> HiscoresFileSeeds();

}  // namespace zant::test
