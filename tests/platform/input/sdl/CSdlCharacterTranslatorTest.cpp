// SDL events, made up without a window, through the character translator.
#include "platform/input/sdl/CSdlCharacterTranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/sdl/SyntheticSdlEvent.h"

namespace {

using namespace zant::platform;

// Every event made here carries this one window id, and the translator is built without being told
// of it.
constexpr uint32_t kTranslatorWindow = 3;

// mods travels with this one event. Nothing here remembers a held modifier, so a case that keeps
// Alt down has to pass kModAlt again on each key event made meanwhile.
SyntheticSdlEvent KeyDown(const std::string& key, uint8_t mods = 0, bool repeat = false) {
  return MakeSdlKey(kTranslatorWindow, true, key, mods, repeat);
}
SyntheticSdlEvent KeyUp(const std::string& key, uint8_t mods = 0) {
  return MakeSdlKey(kTranslatorWindow, false, key, mods);
}
// SDL reports typed text apart from the key press, which is why the letter cases pair a KeyDown
// with a Typed.
SyntheticSdlEvent Typed(const std::string& utf8) { return MakeSdlText(kTranslatorWindow, utf8); }

struct CharacterCase {
  const char* name;
  std::vector<SyntheticSdlEvent> events;
  std::vector<int> characters;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure, not
// the raw bytes of the struct.
void PrintTo(const CharacterCase& c, std::ostream* out) { *out << c.name; }

// The non-zero characters of the records, in order.
std::vector<int> Characters(const std::vector<SyntheticSdlEvent>& events) {
  // One translator sees the whole sequence, because whether text is swallowed depends on earlier
  // key events. A new one for each call keeps a held Alt from leaking into the next case.
  CSdlCharacterTranslator translator;
  std::vector<TypedKey> typed;
  for (const SyntheticSdlEvent& event : events) translator.Translate(event.Get(), typed);
  std::vector<int> characters;
  for (const TypedKey& key : typed) {
    // Records without a character are dropped here, so an empty expected list means that nothing
    // was typed, not that no records were made.
    if (key.character != 0) characters.push_back(key.character);
  }
  return characters;
}

class CharacterTranslation : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterTranslation, TypesTheCharacters) { EXPECT_EQ(Characters(GetParam().events), GetParam().characters); }

// In the Alt letter case no key-up of Alt is sent: the down of Y without kModAlt ends the
// swallowing, so "x" is lost and "y" arrives as 121. AltGr does not swallow. C3 A9 decodes to 0xE9
// and E2 82 AC to 0x20AC, while the emoji lies above 0xFFFF and gives nothing. The malformed bytes
// are an impossible lead byte, a cut-off sequence, an overlong form and a surrogate; the letters
// beside them must survive.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterTranslation,
    ::testing::Values(CharacterCase{"LettersThenBackspace",
                                    {KeyDown("A"), Typed("a"), KeyUp("A"), KeyDown("B"), Typed("b"), KeyUp("B"),
                                     KeyDown("Backspace")},
                                    {97, 98, 8}},
                      CharacterCase{"ControlKeys",
                                    {KeyDown("Return"), KeyDown("Keypad Enter"), KeyDown("Tab"), KeyDown("Escape")},
                                    {13, 13, 9, 27}},
                      CharacterCase{"BackspaceRepeats",
                                    {KeyDown("Backspace"), KeyDown("Backspace", 0, true), KeyDown("Backspace", 0, true),
                                     KeyUp("Backspace")},
                                    {8, 8, 8}},
                      CharacterCase{"AltReturn", {KeyDown("Left Alt", kModAlt), KeyDown("Return", kModAlt)}, {}},
                      CharacterCase{"AltLetterTextIsSwallowedUntilAltIsUp",
                                    {KeyDown("X", kModAlt), Typed("x"), KeyUp("X", kModAlt), KeyDown("Y"), Typed("y")},
                                    {121}},
                      CharacterCase{
                          "AltGrTypes", {KeyDown("Right Alt", kModAltGr), KeyDown("Q", kModAltGr), Typed("@")}, {64}},
                      CharacterCase{"AccentAndEuro", {Typed("\xC3\xA9\xE2\x82\xAC")}, {0xE9, 0x20AC}},
                      CharacterCase{"Emoji", {Typed("\xF0\x9F\x98\x80")}, {}},
                      CharacterCase{"CtrlA", {KeyDown("Left Ctrl", kModCtrl), KeyDown("A", kModCtrl)}, {}},
                      CharacterCase{"MalformedUtf8IsDropped",
                                    {Typed("\xFFz\xC3"), Typed("\xC0\xAFk"), Typed("\xED\xA0\x80q")},
                                    {'z', 'k', 'q'}}),
    [](const ::testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

// Every key-down of a known key is a record, with its position; text has none.
TEST(CharacterTranslation, RecordsCarryTheKeyAndItsRepeat) {
  CSdlCharacterTranslator translator;
  std::vector<TypedKey> typed;
  translator.Translate(KeyDown("Keypad Enter", 0, true).Get(), typed);
  translator.Translate(KeyDown("Left Alt", kModAlt).Get(), typed);
  translator.Translate(KeyUp("Left Alt").Get(), typed);
  translator.Translate(KeyDown("Help").Get(), typed);  // not in the set-1 table
  translator.Translate(Typed("a").Get(), typed);
  // Five events leave three records, since Translate appends to the list and neither the key-up
  // nor Help adds one. The size is asserted because the indexing below relies on it.
  ASSERT_EQ(typed.size(), 3u);
  // Both Enter keys have code 0x1C, so the extended flag is what tells the keypad's from the main
  // one.
  EXPECT_EQ(typed[0].scan_code, 0x1C);
  EXPECT_TRUE(typed[0].extended);
  EXPECT_TRUE(typed[0].repeated);
  EXPECT_FALSE(typed[0].system);
  EXPECT_EQ(typed[1].scan_code, 0x38);
  EXPECT_TRUE(typed[1].system);
  EXPECT_EQ(typed[2].scan_code, 0);
  EXPECT_EQ(typed[2].character, 'a');
}

// The Tab press leaves Alt counted as held and no later key event clears it. Without ForgetAlt the
// "q" would be swallowed like the "x" in the table. Tab has a record of its own, so the letter is
// at index 1.
TEST(CharacterTranslation, ForgettingAltDeliversTheNextText) {
  CSdlCharacterTranslator translator;
  std::vector<TypedKey> typed;
  translator.Translate(KeyDown("Tab", kModAlt).Get(), typed);
  translator.ForgetAlt();
  translator.Translate(Typed("q").Get(), typed);
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(typed[1].character, 'q');
}

}  // namespace
