// SDL key positions into the keyboard state's indices (set-1, extended keys + 0x80).
#include "platform/input/sdl/SdlScanCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "kernel/Keys.h"
#include "platform/window/sdl/SyntheticSdlEvent.h"

namespace {

using namespace zant::platform;

// Answers -1 for a key the table does not know. Valid indices are above 0, so a missing key shows
// up as a mismatch and cannot pass for another key.
int IndexOf(const std::string& key_name) {
  Set1Key key;
  if (!SdlScancodeToSet1(SdlScancodeFromName(key_name), key)) return -1;
  return Set1Index(key);
}

struct IndexCase {
  const char* key;
  int index;
};

// The keys the game asks for by code, the keys behind each pseudo key, and the Enters.
TEST(SdlScanCodes, KeysTheGameUsesHaveTheirCodes) {
  // An extended key's index is its code plus 0x80. Keypad Enter shares code 28 with Return and
  // becomes 28 + 128 = 156; in the same way Right Ctrl is 29 + 128 = 157 and Right Alt 56 + 128 =
  // 184. Right Shift is not extended and has the plain code 54.
  const IndexCase cases[] = {
      {"Escape", 1},
      {"1", 2},
      {"2", 3},
      {"3", 4},
      {"4", 5},
      {"5", 6},
      {"6", 7},
      {"7", 8},
      {"8", 9},
      {"9", 10},
      {"0", 11},
      {"Space", 0x39},
      {"F3", 0x3D},
      {"F4", 0x3E},
      {"F5", 0x3F},
      {"F6", 0x40},
      {"F7", 0x41},
      {"F8", 0x42},
      {"F9", 0x43},
      {"Home", 199},
      {"PageUp", 201},
      {"End", 207},
      {"PageDown", 209},
      {"A", 30},
      {"Return", 28},
      {"Keypad Enter", 156},
      // Either shift, alt, control and Windows key.
      {"Left Shift", 42},
      {"Right Shift", 54},
      {"Left Alt", 56},
      {"Right Alt", 184},
      {"Left Ctrl", 29},
      {"Right Ctrl", 157},
      {"Left GUI", 219},
      {"Right GUI", 220},
  };
  for (const IndexCase& c : cases) EXPECT_EQ(IndexOf(c.key), c.index) << c.key;
}

// The engine's named key codes are the codes the table gives those keys.
TEST(SdlScanCodes, NamedKeysAreTheTablesCodes) {
  namespace keys = zant::keys;
  // Ties two separate lists together: a changed constant in keys or a changed table entry fails
  // here, so the two have to move in step.
  const IndexCase cases[] = {
      {"Escape", keys::kEscape},
      {"1", keys::k1},
      {"2", keys::k2},
      {"3", keys::k3},
      {"4", keys::k4},
      {"5", keys::k5},
      {"6", keys::k6},
      {"7", keys::k7},
      {"8", keys::k8},
      {"9", keys::k9},
      {"0", keys::k0},
      {"Backspace", keys::kBackspace},
      {"Tab", keys::kTab},
      {"I", keys::kI},
      {"O", keys::kO},
      {"Return", keys::kEnter},
      {"Left Ctrl", keys::kLeftControl},
      {"A", keys::kA},
      {"Left Shift", keys::kLeftShift},
      {"C", keys::kC},
      {"Right Shift", keys::kRightShift},
      {"Left Alt", keys::kLeftAlt},
      {"Space", keys::kSpace},
      {"F1", keys::kF1},
      {"F2", keys::kF2},
      {"F3", keys::kF3},
      {"F4", keys::kF4},
      {"F5", keys::kF5},
      {"F6", keys::kF6},
      {"F7", keys::kF7},
      {"F8", keys::kF8},
      {"F9", keys::kF9},
      {"F10", keys::kF10},
      {"F11", keys::kF11},
      {"F12", keys::kF12},
      {"Keypad Enter", keys::kKeypadEnter},
      {"Right Ctrl", keys::kRightControl},
      {"Right Alt", keys::kRightAlt},
      {"Home", keys::kHome},
      {"Up", keys::kUp},
      {"PageUp", keys::kPageUp},
      {"Left", keys::kLeft},
      {"Right", keys::kRight},
      {"End", keys::kEnd},
      {"Down", keys::kDown},
      {"PageDown", keys::kPageDown},
      {"Insert", keys::kInsert},
      {"Delete", keys::kDelete},
      {"Left GUI", keys::kLeftWindows},
      {"Right GUI", keys::kRightWindows},
  };
  for (const IndexCase& c : cases) EXPECT_EQ(IndexOf(c.key), c.index) << c.key;
}

// Both keys have the code 0x45 and differ by the extended flag alone: 0x45 + 0x80 = 0xC5.
TEST(SdlScanCodes, NumLockAndPauseAreTwoKeys) {
  EXPECT_EQ(IndexOf("Numlock"), 0x45);
  EXPECT_EQ(IndexOf("Pause"), 0xC5);
}

// Two SDL positions may name one physical key; any other shared index would make two
// keys indistinguishable.
TEST(SdlScanCodes, EveryKnownKeyHasItsOwnIndex) {
  // The shared indices that are allowed, each with its reason. A new pair in the table fails the
  // test until its index is entered here.
  const std::map<int, std::string> aliases = {
      {0x2B, "backslash and the non-US hash sit on one key"},
      {0xA0, "SDL has two mute codes"},
  };
  std::map<int, int> seen;  // index → SDL scan code
  int known = 0;
  // Walks the whole SDL range and passes over codes without a set-1 key, since gaps are normal.
  for (int scancode = 0; scancode < SdlScancodeCount(); ++scancode) {
    Set1Key key;
    if (!SdlScancodeToSet1(scancode, key)) continue;
    ++known;
    const int index = Set1Index(key);
    EXPECT_GT(index, 0) << scancode;
    EXPECT_LT(index, 256) << scancode;
    // The code has to stay below 0x80 because the extended flag adds 0x80 to it. A code of 0x80
    // would look like an extended key, and with the flag set it would give 256, past the last
    // index.
    EXPECT_LT(key.code, 0x80) << scancode;
    // emplace leaves an existing entry as it is, so on a clash it->second is the SDL code seen
    // first and the message can name both.
    const auto [it, inserted] = seen.emplace(index, scancode);
    if (!inserted) {
      EXPECT_TRUE(aliases.count(index)) << "SDL " << scancode << " and " << it->second << " share " << index;
    }
  }
  // Without this an empty or mostly lost table would pass, as the loop would have checked next to
  // nothing.
  EXPECT_GT(known, 120);
}

TEST(SdlScanCodes, UnknownAndOutOfRangeCodesAreRefused) {
  // Filled with a recognisable value so that the last check can tell that a refusal does not write
  // to the key. Codes -1 and SdlScancodeCount() lie just outside the range, while 0 is inside it
  // and still names no key.
  Set1Key key{0x77, true};
  EXPECT_FALSE(SdlScancodeToSet1(SdlScancodeFromName("Help"), key));
  EXPECT_FALSE(SdlScancodeToSet1(-1, key));
  EXPECT_FALSE(SdlScancodeToSet1(SdlScancodeCount(), key));
  EXPECT_FALSE(SdlScancodeToSet1(0, key));
  EXPECT_EQ(key.code, 0x77);  // left alone
}

}  // namespace
