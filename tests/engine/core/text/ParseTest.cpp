/*
 * Checks how text with separated numbers becomes rectangles, vectors, sizes and points. Split cuts
 * the text and drops empty pieces, and the number readers accept the same space and comma
 * separators. Null text gives the caller's default in each reader, but too few numbers give that
 * default in some and zeros in others.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/parse.h"

namespace {

using namespace zant::core;
using Pieces = std::vector<std::string>;

TEST(SplitTest, SkipsEmptyPieces) {
  // Each character of the separators cuts on its own, so "|;" splits at either one. With no
  // separators the text stays one piece.
  const struct {
    const char* text;
    const char* separators;
    Pieces expected;
  } cases[] = {
      {",,a,,b,,", ",", {"a", "b"}}, {"10, 20 ,30", " ,", {"10", "20", "30"}},
      {"a b", ",", {"a b"}},         {"one|two;three", "|;", {"one", "two", "three"}},
      {"single", " ,", {"single"}},  {"", " ,", {}},
      {" , ,, ", " ,", {}},          {"a,b", "", {"a,b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Split has to replace what the vector held, not add to it.
    Pieces out = {"left", "over"};
    EXPECT_EQ(Split(c.text, out, c.separators), c.expected.size());
    EXPECT_EQ(out, c.expected);
  }
}

TEST(SplitTest, DefaultSeparatorsAreSpaceAndComma) {
  Pieces out;
  EXPECT_EQ(Split(" 1,2 3\t4", out), 3u);
  EXPECT_EQ(out, (Pieces{"1", "2", "3\t4"}));
}

// Differs from the zero rect and from the parsed results, so a returned default cannot be mistaken
// for either.
const rect kRectDefault(-1, -2, -3, -4);

TEST(ParseTest, Rect) {
  // The text gives x, y, width and height, while rect takes edges: right is 10 + 30 = 40 and
  // bottom is 20 + 40 = 60.
  EXPECT_EQ(ParseRect("10,20,30,40", kRectDefault), rect(10, 20, 40, 60));
  EXPECT_EQ(ParseRect(" 1.5 2.5, 3 4 99 ", kRectDefault), rect(1.5f, 2.5f, 4.5f, 6.5f));
  EXPECT_EQ(ParseRect("1,2,3", kRectDefault), rect(0, 0, 0, 0));
  EXPECT_EQ(ParseRect("", kRectDefault), rect(0, 0, 0, 0));
  EXPECT_EQ(ParseRect(nullptr, kRectDefault), kRectDefault);
}

TEST(ParseTest, RectLTRB) {
  // Here the last two numbers already are the right and bottom edges and are taken unchanged.
  EXPECT_EQ(ParseRectLTRB("10,20,30,40", kRectDefault), rect(10, 20, 30, 40));
  EXPECT_EQ(ParseRectLTRB("10 20 30", kRectDefault), rect(0, 0, 0, 0));
  EXPECT_EQ(ParseRectLTRB(nullptr, kRectDefault), kRectDefault);
}

TEST(ParseTest, IntRect) {
  const int_rect def(-1, -2, -3, -4);
  EXPECT_EQ(ParseIntRect("10,20,30,40", def), int_rect(10, 20, 40, 60));
  EXPECT_EQ(ParseIntRect("0x10 2 3 4", def), int_rect(16, 2, 19, 6));
  EXPECT_EQ(ParseIntRect("7.9,1,1,1", def), int_rect(7, 1, 8, 2));
  EXPECT_EQ(ParseIntRect("1,2", def), int_rect(0, 0, 0, 0));
  EXPECT_EQ(ParseIntRect(nullptr, def), def);
  // A width past the int range wraps instead of overflowing.
  EXPECT_EQ(ParseIntRect("2147483647,0,1,0", def), int_rect(INT_MAX, 0, INT_MIN, 0));
}

TEST(ParseTest, TwoNumberReadersFallBackToTheDefault) {
  const vec2 vdef(-1, -1);
  EXPECT_EQ(ParseVec2("3.5, -4", vdef), vec2(3.5f, -4));
  EXPECT_EQ(ParseVec2("3 4 5", vdef), vec2(3, 4));
  EXPECT_EQ(ParseVec2("3", vdef), vdef);
  EXPECT_EQ(ParseVec2("", vdef), vdef);
  EXPECT_EQ(ParseVec2(nullptr, vdef), vdef);

  const int_size sdef(-1, -1);
  EXPECT_EQ(ParseSize("640,480", sdef), int_size(640, 480));
  EXPECT_EQ(ParseSize("640", sdef), sdef);
  EXPECT_EQ(ParseSize(nullptr, sdef), sdef);

  const point pdef(-1, -1);
  EXPECT_EQ(ParsePoint("12 -5", pdef), point(12, -5));
  // Two pieces are enough even if they are not numbers; each reads as 0. The lone comma below
  // yields no piece at all and so gives the default.
  EXPECT_EQ(ParsePoint("abc def", pdef), point(0, 0));
  EXPECT_EQ(ParsePoint(",", pdef), pdef);
  EXPECT_EQ(ParsePoint(nullptr, pdef), pdef);
}

TEST(ParseTest, ScaleUsesOneNumberForBothAxes) {
  const vec2 def(-1, -1);
  EXPECT_EQ(ParseScale("2", def), vec2(2, 2));
  EXPECT_EQ(ParseScale("2,0.5", def), vec2(2, 0.5f));
  EXPECT_EQ(ParseScale("2 3 4", def), vec2(2, 3));
  EXPECT_EQ(ParseScale(" , ", def), def);
  EXPECT_EQ(ParseScale(nullptr, def), def);
}

TEST(ParseTest, Vec2OrZeroGivesZeroForTooFew) {
  const vec2 def(-1, -1);
  EXPECT_EQ(ParseVec2OrZero("4 5", def), vec2(4, 5));
  // Unlike ParseVec2, too few numbers give zeros here, and the default is left for null text.
  EXPECT_EQ(ParseVec2OrZero("4", def), vec2(0, 0));
  EXPECT_EQ(ParseVec2OrZero("", def), vec2(0, 0));
  EXPECT_EQ(ParseVec2OrZero(nullptr, def), def);
}

}  // namespace
