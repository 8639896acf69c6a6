/*
 * Tests encoding, decoding and stepping through UTF-8 text, with much weight on malformed and cut
 * text. The decoder takes the length from the lead byte and folds in the bytes that follow, up to
 * the end of the text, so bad input gives an odd value and no error. Length and indexing step
 * forward by lead bytes, while popping and utf8_prev step back over continuation bytes, so the two
 * directions can divide broken text differently.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/utf8.h"

namespace {

using namespace zant::core;

TEST(Utf8Test, LeadLengthTable) {
  // Continuation bytes (0x80 to 0xBF) and the bytes 0xFE and 0xFF have length 1, so a walk that
  // lands on one still moves on. Lengths 5 and 6 matter to decoding only, as utf8_encode stops at
  // four bytes.
  const struct {
    unsigned first, last, length;
  } ranges[] = {{0x00, 0xBF, 1}, {0xC0, 0xDF, 2}, {0xE0, 0xEF, 3}, {0xF0, 0xF7, 4},
                {0xF8, 0xFB, 5}, {0xFC, 0xFD, 6}, {0xFE, 0xFF, 1}};
  for (const auto& r : ranges)
    for (unsigned lead = r.first; lead <= r.last; ++lead) EXPECT_EQ(utf8_lead_length(lead), r.length) << lead;
}

TEST(Utf8Test, EncodesAtEachLengthBoundary) {
  // The rows sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
  // and 0x10000. The last one, 0x1FFFFF, fills the 3 + 6 + 6 + 6 = 21 payload bits of four bytes
  // and lies beyond Unicode's own limit of 0x10FFFF.
  const struct {
    uint32_t code_point;
    const char* bytes;
  } cases[] = {
      {0x00, ""},  // written as one zero byte
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_point);
    // A C string ends at its zero byte, so the expected text for code point 0 is built by hand.
    const std::string expected = c.code_point == 0 ? std::string(1, '\0') : std::string(c.bytes);
    char out[4] = {};
    ASSERT_EQ(utf8_encode(c.code_point, out), expected.size());
    EXPECT_EQ(std::string(out, expected.size()), expected);
    EXPECT_EQ(utf8_get(expected, 0), c.code_point);

    // The x in front makes indexing and popping find the character behind another one and leave
    // that one alone.
    std::string text = "x";
    utf8_append(text, c.code_point);
    EXPECT_EQ(text, "x" + expected);
    EXPECT_EQ(utf8_length(text), 2u);
    EXPECT_EQ(utf8_at(text, 1), c.code_point);
    EXPECT_EQ(utf8_pop_back(text), c.code_point);
    EXPECT_EQ(text, "x");
  }
}

TEST(Utf8Test, EncodesNothingAbove0x1FFFFF) {
  char out[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(utf8_encode(0x200000, out), 0u);
  EXPECT_EQ(std::string(out, 4), "abcd");
  std::string text = "a";
  utf8_append(text, 0xFFFFFFFF);
  EXPECT_EQ(text, "a");
}

// Decodes from a heap block of exactly the text's size, so the sanitizer build catches
// any read past the end.
uint32_t GetExact(const std::string& bytes) {
  std::unique_ptr<char[]> block(new char[bytes.size()]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return utf8_get(block.get(), block.get() + bytes.size());
}

TEST(Utf8Test, DecodesInvalidAndCutTextWithinItsEnd) {
  // A cut character is decoded from the bytes that are there. For E2 82 the lead contributes 2 and
  // the next byte 2, so the value is 2 * 64 + 2 = 130, or 0x82. A byte that stands alone keeps its
  // low six bits: 0xFE gives 0x3E. In C3 41 the letter is folded in like a continuation byte: 3 *
  // 64 + 1 = 193, or 0xC1.
  const struct {
    const char* name;
    std::string bytes;
    uint32_t expected;
  } cases[] = {
      {"two-byte cut after the lead", "\xC3", 0x03},
      {"three-byte cut after one continuation", "\xE2\x82", 0x82},
      {"four-byte cut after two continuations", "\xF0\x9F\x98", 0x7D8},
      {"stray continuation keeps its low bits", "\xA9", 0x29},
      {"0xFE stands alone", "\xFE\x80", 0x3E},
      {"five-byte form", "\xF8\x88\x80\x80\x80", 0x200000},
      {"six-byte form", "\xFD\xBF\xBF\xBF\xBF\xBF", 0x7FFFFFFF},
      {"continuations are not checked", "\xC3\x41", 0xC1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetExact(c.bytes), c.expected);
  }
  const char text[] = "a";
  // An empty range, like an index equal to the size below, answers 0 without reading a byte.
  EXPECT_EQ(utf8_get(text, text), 0u);
  EXPECT_EQ(utf8_get(std::string("abc"), 3), 0u);
}

TEST(Utf8Test, LengthStepsByLeadBytes) {
  // A character cut off by the end still counts once: in "a\xE2\x82" the lead claims three bytes
  // where two remain, and the length is 2. Stray continuation bytes count one each.
  const struct {
    std::string text;
    unsigned length;
  } cases[] = {
      {"", 0},          {"abc", 3},      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 4},
      {"a\xE2\x82", 2}, {"\xC3", 1},     {"\x80\x80", 2},
      {"\xFE\xFF", 2},  {"\xFC\x80", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8_length(c.text), c.length);
  }
}

TEST(Utf8Test, AtIndexesCharactersAndAnswers0PastTheEnd) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  const uint32_t expected[] = {'a', 0xE9, 0x20AC, 0x1F600, 0, 0};
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(utf8_at(text, i), expected[i]) << i;
  EXPECT_EQ(utf8_at("", 0), 0u);
  // The cut character has an index of its own and takes up the rest of the text, so index 3 is
  // already past the end.
  EXPECT_EQ(utf8_at("ab\xE2\x82", 2), 0x82u);
  EXPECT_EQ(utf8_at("ab\xE2\x82", 3), 0u);
}

TEST(Utf8Test, PopBackRemovesTheLastCharacter) {
  // Popping goes back over continuation bytes to the first other byte or the beginning, decodes
  // there and cuts the text at that point. In "a\x80" it stops at the a, so 'a' is answered and
  // the stray byte goes with it. Three continuation bytes alone are removed together, and the
  // answer is the low bits of the first, 0.
  const struct {
    std::string text;
    uint32_t popped;
    std::string left;
  } cases[] = {
      {"a\xC3\xA9", 0xE9, "a"},
      {"", 0, ""},
      {"ab", 'b', "a"},
      {"\xE2\x82\xAC", 0x20AC, ""},
      {"\xF0\x9F\x98\x80x", 'x', "\xF0\x9F\x98\x80"},
      {"a\xE2\x82", 0x82, "a"},
      {"\x80\x81\xBF", 0x00, ""},
      {"a\x80", 'a', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(utf8_pop_back(text), c.popped);
    EXPECT_EQ(text, c.left);
  }
}

TEST(Utf8Test, PrevStepsBackOverWholeCharactersAndStopsAtTheBeginning) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\x80";  // a, é, €, a stray continuation byte
  auto at = text.end();
  std::vector<size_t> starts;
  while (at != text.begin()) {
    at = utf8_prev(at, text.begin());
    starts.push_back(static_cast<size_t>(at - text.begin()));
  }
  // The stray byte joins the € before it: stepping back cannot tell them apart.
  EXPECT_EQ((std::vector<size_t>{3, 1, 0}), starts);
  EXPECT_EQ(text.begin(), utf8_prev(text.begin(), text.begin()));
  // With no lead byte to stop at, only the given beginning keeps the step back inside the text.
  const char* continuation_only = "\x80\x80";
  EXPECT_EQ(continuation_only, utf8_prev(continuation_only + 2, continuation_only));
}

}  // namespace
