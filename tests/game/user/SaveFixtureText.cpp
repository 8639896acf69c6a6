/*
 * Turns hand-written fixture text into the bytes that the save tests compare with. Each line names
 * a kind and a value; it is packed on its own and appended, numbers low byte first, so the order
 * of the lines is the order of the bytes. LoadSaveFixture reads the file and hands its text to the
 * packer, which stops at the first bad line and gives back no bytes but an error with that line's
 * number. The loader reports it as a test failure and still returns, so a caller that needs bytes
 * must check for an empty result.
 */
#include "SaveFixtureText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "support/BuildTreePath.h"

namespace zant::test {
namespace {

template <class U>
void SaveFixturePut(std::vector<uint8_t>& out, U value) {
  for (std::size_t i = 0; i < sizeof(U); ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool SaveFixtureHex(char c, uint8_t* out) {
  if (c >= '0' && c <= '9')
    *out = static_cast<uint8_t>(c - '0');
  else if (c >= 'a' && c <= 'f')
    *out = static_cast<uint8_t>(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F')
    *out = static_cast<uint8_t>(c - 'A' + 10);
  else
    return false;
  return true;
}

// May throw from the number conversions and may leave part of a line in out when it answers false;
// the caller catches the one and drops the other.
bool SaveFixtureLine(const std::string& line, std::vector<uint8_t>& out) {
  std::istringstream in(line);
  std::string kind;
  in >> kind;
  if (kind == "str") {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    // A single quote mark is found from both ends at the same place, so it counts as unclosed.
    if (open == std::string::npos || close == open) return false;
    std::string value;
    for (std::size_t i = open + 1; i < close; ++i) {
      // A backslash only takes the next character as it is, so \" gives a quote mark and \n gives
      // the letter n.
      if (line[i] == '\\' && i + 1 < close) ++i;
      value += line[i];
    }
    SaveFixturePut<uint32_t>(out, static_cast<uint32_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
    return true;
  }
  if (kind == "text") {
    std::string word;
    if (!(in >> word)) return false;
    out.insert(out.end(), word.begin(), word.end());
    return true;
  }
  if (kind == "uuid" || kind == "hex") {
    std::string digits;
    std::string part;
    while (in >> part) digits += part;
    std::string clean;
    for (char c : digits)
      if (c != '-') clean += c;
    // Two digits make a byte, and a uuid needs 32 of them for its 16 bytes. Dashes and spaces were
    // dropped before, so they may group the digits freely.
    if (clean.size() % 2 != 0 || (kind == "uuid" && clean.size() != 32)) return false;
    for (std::size_t i = 0; i < clean.size(); i += 2) {
      uint8_t hi, lo;
      if (!SaveFixtureHex(clean[i], &hi) || !SaveFixtureHex(clean[i + 1], &lo)) return false;
      out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return true;
  }
  if (kind == "pre") {
    unsigned tracking, version;
    if (!(in >> tracking >> version) || tracking > 255 || version > 255) return false;
    out.push_back(static_cast<uint8_t>(tracking));
    out.push_back(static_cast<uint8_t>(version));
    return true;
  }
  std::string value;
  if (!(in >> value)) return false;
  long repeat = 1;
  std::string times;
  if (in >> times) {
    if (times.size() < 2 || times[0] != 'x') return false;
    // For example, "i32 -1 x20" writes the same four bytes twenty times, 80 in all.
    repeat = std::stol(times.substr(1));
  }
  for (long r = 0; r < repeat; ++r) {
    if (kind == "u8") {
      SaveFixturePut<uint8_t>(out, static_cast<uint8_t>(std::stoul(value, nullptr, 0)));
    } else if (kind == "bool") {
      SaveFixturePut<uint8_t>(out, static_cast<uint8_t>(std::stoul(value, nullptr, 0)));
    } else if (kind == "u32") {
      SaveFixturePut<uint32_t>(out, static_cast<uint32_t>(std::stoul(value, nullptr, 0)));
    } else if (kind == "i32") {
      SaveFixturePut<uint32_t>(out, static_cast<uint32_t>(static_cast<int32_t>(std::stol(value, nullptr, 0))));
    } else if (kind == "i64") {
      SaveFixturePut<uint64_t>(out, static_cast<uint64_t>(std::stoll(value, nullptr, 0)));
    } else if (kind == "f32") {
      const float f = std::stof(value);
      uint32_t bits;
      // Copies the bits instead of converting the value: 1.0 is 0x3F800000 and is written as 00 00
      // 80 3F.
      std::memcpy(&bits, &f, 4);
      SaveFixturePut<uint32_t>(out, bits);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<uint8_t> PackSaveFixtureText(const std::string& text, std::string* error) {
  std::vector<uint8_t> out;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::size_t hash = line.find('#');
    // A '#' inside a quoted string stays.
    if (hash != std::string::npos && line.find('"') == std::string::npos) line.erase(hash);
    // The \r lets blank lines with Windows line ends pass.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    bool ok = false;
    try {
      ok = SaveFixtureLine(line, out);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) {
      if (error) *error = "line " + std::to_string(number) + ": " + line;
      return {};
    }
  }
  return out;
}

std::vector<uint8_t> LoadSaveFixture(const std::string& name) {
  const std::string path = InBuildTree(ZANT_SAVE_FIXTURES_DIR) + "/" + name;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  std::vector<uint8_t> bytes = PackSaveFixtureText(text.str(), &error);
  EXPECT_TRUE(error.empty()) << name << ": " << error;
  return bytes;
}

}  // namespace zant::test
