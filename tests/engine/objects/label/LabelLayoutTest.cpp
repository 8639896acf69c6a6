// Where the label places its glyphs: lines, word wrap in a box, alignment with and
// without a box, and the bounds and hit tests that follow from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LabelFixture.h"

namespace zant::test {
namespace {

// An expected glyph: its character and the top-left corner of its place, in label space, before
// position and angle apply.
struct Placed {
  char code;
  float left;
  float top;
};

// Lists the glyphs for failure messages; the coordinates are cut to whole numbers there, although
// the comparison uses the full values.
std::string Describe(const std::vector<LabelGlyph>& glyphs) {
  std::string text;
  for (const LabelGlyph& g : glyphs)
    text += "'" + std::string(1, static_cast<char>(g.code)) + "'(" + std::to_string(static_cast<int>(g.layout.left)) +
            "," + std::to_string(static_cast<int>(g.layout.top)) + ") ";
  return text;
}

void ExpectPlaced(CLabel& label, const std::vector<Placed>& expected, const std::string& what) {
  const std::vector<LabelGlyph>& glyphs = label.GetGlyphs();
  // A mismatch in number leaves this helper at once, so the loop cannot index past the shorter
  // list. The calling test carries on.
  ASSERT_EQ(expected.size(), glyphs.size()) << what << ": " << Describe(glyphs);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned>(expected[i].code), glyphs[i].code) << what << " #" << i;
    EXPECT_FLOAT_EQ(expected[i].left, glyphs[i].layout.left) << what << " #" << i << ": " << Describe(glyphs);
    EXPECT_FLOAT_EQ(expected[i].top, glyphs[i].layout.top) << what << " #" << i << ": " << Describe(glyphs);
  }
}

// The tolerance covers the float error of the sine and cosine behind turned bounds.
void ExpectRect(const core::rect& expected, const core::rect& actual, const std::string& what) {
  EXPECT_NEAR(expected.left, actual.left, 1e-3) << what;
  EXPECT_NEAR(expected.top, actual.top, 1e-3) << what;
  EXPECT_NEAR(expected.right, actual.right, 1e-3) << what;
  EXPECT_NEAR(expected.bottom, actual.bottom, 1e-3) << what;
}

TEST_F(LabelTest, BarsBreakLinesAndADoubledBarIsOne) {
  const struct {
    const char* text;
    std::vector<Placed> placed;
    core::vec2 size;
  } rows[] = {
      {"a|b", {{'a', 0, 0}, {'b', 0, 10}}, {10, 20}},
      {"a||b", {{'a', 0, 0}, {'|', 10, 0}, {'b', 20, 0}}, {30, 10}},
      {"a|", {{'a', 0, 0}}, {10, 20}},   // a trailing bar only moves the pen down
      {"|a", {{'a', 0, 10}}, {10, 20}},  // an empty line adds height
      {"ab|c", {{'a', 0, 0}, {'b', 10, 0}, {'c', 0, 10}}, {20, 20}},
  };
  for (const auto& row : rows) {
    CLabel& label = Free(row.text);
    // In "a||b" the doubled bar becomes a drawn '|' of normal width, so the text stays on one line
    // of 30 pixels.
    ExpectPlaced(label, row.placed, row.text);
    // The width is that of the widest line and the height counts every line, including empty ones:
    // "ab|c" is 20 × 20 and "a|" is 10 × 20.
    EXPECT_EQ(row.size, label.GetBaseSize()) << row.text;
  }
}

// Box 50 wide: at height 10 five characters fill a line.
TEST_F(LabelTest, WordsWrapAtTheBoxEdgeAfterABlank) {
  // A word moves down as a whole if it would pass the edge: after "aaa " the pen is at 40 and
  // "bbb" would end at 70, beyond 50. The blank stays on the line it ends, and a word with no
  // blank before it is not broken.
  const struct {
    const char* name;
    const char* text;
    int h_align;
    std::vector<Placed> placed;
  } rows[] = {
      {"word crosses the edge",
       "aaa bbb",
       alignment::LEFT,
       {{'a', 0, 0}, {'a', 10, 0}, {'a', 20, 0}, {' ', 30, 0}, {'b', 0, 10}, {'b', 10, 10}, {'b', 20, 10}}},
      {"the blank reaches the edge",
       "aaaa b",
       alignment::LEFT,
       {{'a', 0, 0}, {'a', 10, 0}, {'a', 20, 0}, {'a', 30, 0}, {' ', 40, 0}, {'b', 0, 10}}},
      {"a long word overflows",
       "aaaaaaa",
       alignment::LEFT,
       {{'a', 0, 0}, {'a', 10, 0}, {'a', 20, 0}, {'a', 30, 0}, {'a', 40, 0}, {'a', 50, 0}, {'a', 60, 0}}},
      {"two wraps",
       "aa bb cc",
       alignment::LEFT,
       {{'a', 0, 0},
        {'a', 10, 0},
        {' ', 20, 0},
        {'b', 0, 10},
        {'b', 10, 10},
        {' ', 20, 10},
        {'c', 0, 20},
        {'c', 10, 20}}},
      // The wrapped line ends with its blank, which counts in its width.
      {"right alignment",
       "aaa bbb",
       alignment::RIGHT,
       {{'a', 10, 0}, {'a', 20, 0}, {'a', 30, 0}, {' ', 40, 0}, {'b', 20, 10}, {'b', 30, 10}, {'b', 40, 10}}},
  };
  for (const auto& row : rows) {
    LabelStyle style = Style();
    // With right alignment "aaa " is 40 wide and starts at 10, while "bbb" is 30 wide and starts
    // at 20.
    style.h_align = row.h_align;
    // The box is given through the constructor's width and height; its 100 pixels of height hold
    // the three lines of the longest case.
    labels.push_back(std::make_unique<CLabel>("", style, 0.0f, 0.0f, 50.0f, 100.0f, 0.0f));
    CLabel& label = *labels.back();
    label.SetText(row.text);
    ExpectPlaced(label, row.placed, row.name);
    // With a box, the base size is that of the box, however far the text runs: the overflowing
    // word is 70 wide and the size stays 50.
    EXPECT_EQ(core::vec2(50, 100), label.GetBaseSize()) << row.name;
  }
}

TEST_F(LabelTest, AlignmentHangsTheTextFromTheAnchorOrPlacesItInTheBox) {
  // The glyph positions in a row are relative to the anchor, while its bounds are absolute, with
  // the anchor at 100, 50. The text is 20 × 10: centring without a box shifts it by -10, and in
  // the 100 × 50 box it starts at (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20.
  const struct {
    int h_align;
    int v_align;
    bool box;
    Placed first;
    core::rect bounds;
  } rows[] = {
      {alignment::LEFT, alignment::TOP, false, {'a', 0, 0}, {100, 50, 120, 60}},
      {alignment::CENTER, alignment::TOP, false, {'a', -10, 0}, {90, 50, 110, 60}},
      {alignment::RIGHT, alignment::TOP, false, {'a', -20, 0}, {80, 50, 100, 60}},
      {alignment::LEFT, alignment::CENTER, false, {'a', 0, -5}, {100, 45, 120, 55}},
      {alignment::CENTER, alignment::BOTTOM, false, {'a', -10, -10}, {90, 40, 110, 50}},
      // Quirks kept: TOP as h_align aligns right, LEFT as v_align to the bottom, and
      // neither shifts the unboxed bounds.
      {alignment::TOP, alignment::TOP, false, {'a', -20, 0}, {100, 50, 120, 60}},
      {alignment::LEFT, alignment::LEFT, false, {'a', 0, -10}, {100, 50, 120, 60}},
      {alignment::LEFT, alignment::TOP, true, {'a', 0, 0}, {100, 50, 200, 100}},
      {alignment::CENTER, alignment::CENTER, true, {'a', 40, 20}, {100, 50, 200, 100}},
      {alignment::RIGHT, alignment::BOTTOM, true, {'a', 80, 40}, {100, 50, 200, 100}},
  };
  for (const auto& row : rows) {
    const std::string what =
        std::to_string(row.h_align) + "/" + std::to_string(row.v_align) + (row.box ? " boxed" : "");
    LabelStyle style = Style();
    style.h_align = row.h_align;
    style.v_align = row.v_align;
    labels.push_back(
        std::make_unique<CLabel>("", style, 100.0f, 50.0f, row.box ? 100.0f : 0.0f, row.box ? 50.0f : 0.0f, 0.0f));
    CLabel& label = *labels.back();
    label.SetText("ab");
    ExpectPlaced(label, {row.first, {'b', row.first.left + 10, row.first.top}}, what);
    // Boxed bounds are the box and do not depend on the alignment. Unboxed ones follow the shifted
    // text, except in the quirk rows.
    ExpectRect(row.bounds, label.GetBounds(), what);
  }
}

TEST_F(LabelTest, BoundsOfATurnedLabelEncloseItsTurnedBox) {
  CLabel& label = Free("ab");
  label.SetPosition(100.0f, 100.0f);
  label.SetAngle(90.0f);
  // The 20 × 10 text turned by 90 degrees reaches 10 to the left of the position and 20 below it.
  ExpectRect({90, 100, 100, 120}, label.GetBounds(), "90 degrees");
  label.SetAngle(-30.0f);
  // Corners (0,0) (20,0) (20,10) (0,10) turned by -30 degrees about the position.
  const float c = std::cos(-30.0f * 0.017453292f), s = std::sin(-30.0f * 0.017453292f);
  // The corners turn by x·c - y·s and x·s + y·c. At -30 degrees the right end rises: x runs from 0
  // to about 22.3 and y from -10 to about 8.7, relative to the position.
  const float xs[4] = {0, 20 * c, 20 * c - 10 * s, -10 * s};
  const float ys[4] = {0, 20 * s, 20 * s + 10 * c, 10 * c};
  ExpectRect({100 + *std::min_element(xs, xs + 4), 100 + *std::min_element(ys, ys + 4),
              100 + *std::max_element(xs, xs + 4), 100 + *std::max_element(ys, ys + 4)},
             label.GetBounds(), "-30 degrees");
}

TEST_F(LabelTest, SetBoxIgnoresAnInvertedRectAndOtherwiseMovesAndTurns) {
  CLabel& label = Free("ab");
  // Right 5 lies left of left 10, so the whole call is dropped, the 45 degrees included.
  label.SetBox(core::rect(10, 10, 5, 20), 45.0f);
  EXPECT_FALSE(label.HasFixedBox());
  EXPECT_EQ(0.0f, label.GetAngle());
  label.SetBox(core::rect(10, 20, 60, 40), 0.0f);
  EXPECT_TRUE(label.HasFixedBox());
  // The rect's top-left corner becomes the label's position, and the turn is made about it.
  EXPECT_EQ(core::vec2(10, 20), label.GetPosition());
  ExpectRect({10, 20, 60, 40}, label.GetBounds(), "boxed");
  // A box without height grows with the text again.
  label.SetBox(core::rect(10, 20, 60, 20), 0.0f);
  EXPECT_FALSE(label.HasFixedBox());
  // Top and bottom are equal, so the box is given up but the position 10, 20 stays. The bounds
  // then come from the text, 20 × 10.
  ExpectRect({10, 20, 30, 30}, label.GetBounds(), "unboxed");
}

// The synthetic font's cells are opaque on their left half and clear on their right.
TEST_F(LabelTest, HitTestsReadTheGlyphsAlphaThroughTheTransform) {
  // Twice as wide as high, so at height 10 it is drawn 20 pixels wide and covers 20 to 40 in
  // "abZ".
  FontGlyph wide;
  wide.rect = core::rect(250, 0, 270, 10);  // reaches past the 256-texel texture
  // Replaces the glyph in the locale's font before any label is built, so that the labels in the
  // loop lay out with it.
  locale.fonts[0].SetGlyph('Z', wide);
  // A point hits when the texel's alpha reaches the threshold: 0 accepts any point inside the
  // bounds, and 256 is more than an 8-bit alpha can be. In 'Z', x 35 maps to texel 265, outside
  // the 256-wide texture, and counts as opaque even at 255. x 25.5 maps to texel 255, whose column
  // in its cell is 5, on the clear half.
  const struct {
    const char* name;
    float angle;
    core::vec2 point;  // label space
    unsigned threshold;
    bool hit;
  } rows[] = {
      {"opaque half", 0, {2, 5}, 128, true},
      {"clear half", 0, {7, 5}, 128, false},
      {"threshold 0 is the bounds test", 0, {7, 5}, 0, true},
      {"threshold 256 never hits", 0, {2, 5}, 256, false},
      {"outside the bounds", 0, {60, 5}, 0, false},
      {"turned, opaque", -30, {12, 5}, 128, true},
      {"turned, clear", -30, {17, 5}, 128, false},
      {"texel beyond the texture", 0, {35, 5}, 255, true},
      {"the same glyph inside the texture", 0, {25.5f, 5}, 128, false},
  };
  for (const auto& row : rows) {
    CLabel& label = Free("abZ");
    label.SetPosition(100.0f, 100.0f);
    label.SetAngle(row.angle);
    const float c = std::cos(row.angle * 0.017453292f), s = std::sin(row.angle * 0.017453292f);
    // Turns the label-space point forward to the screen, where HitTest has to undo the same turn.
    // At -30 degrees 12, 5 must come back to the opaque half of 'b'.
    const float x = 100.0f + row.point.x * c - row.point.y * s;
    const float y = 100.0f + row.point.x * s + row.point.y * c;
    EXPECT_EQ(row.hit, label.HitTest(x, y, row.threshold)) << row.name;
  }
}

TEST_F(LabelTest, AZoomedLabelHitTestsInItsOwnSpace) {
  CLabel& label = Free("ab");
  label.SetScale(1.0f, 1.0f);  // factor 2: 'a' covers 0..20
  // Divided by the factor of 2 the point is 2, 5, on the opaque half of 'a'; x 14 becomes 7, on
  // the clear half.
  EXPECT_TRUE(label.HitTest(4.0f, 10.0f, 128));
  EXPECT_FALSE(label.HitTest(14.0f, 10.0f, 128));
}

TEST_F(LabelTest, ACharacterWithoutAGlyphIsLeftOutWithADebugLine) {
  // The two bytes C3 A9 are the UTF-8 form of é, code 233, for which the synthetic font has no
  // glyph since it stops at 126.
  locale.strings["menu"] = {"a\xC3\xA9 b", {}};
  CLabel label("menu", Style(), 0, 0, 0, 0, 0);
  // The missing character takes no room: the blank follows at 10, directly after 'a'.
  ExpectPlaced(label, {{'a', 0, 0}, {' ', 10, 0}, {'b', 20, 0}}, "é left out");
  const std::vector<std::string> debug = log->Lines("Debug");
  EXPECT_NE(debug.end(), std::find(debug.begin(), debug.end(),
                                   "CLabel: unicode symbol 233 in label 'menu' not valid or not present."));
}

// A glyph of no height is stored (its rect is usable) but has no width to draw.
TEST_F(LabelTest, AZeroHeightGlyphIsSkippedWithTheDebugLine) {
  FontGlyph flat;
  // Top and bottom are both 5. A glyph's width comes from its aspect, which cannot be formed with
  // a height of 0.
  flat.rect = core::rect(0, 5, 10, 5);
  locale.fonts[0].SetGlyph('q', flat);
  CLabel& label = Free("aqb");
  ExpectPlaced(label, {{'a', 0, 0}, {'b', 10, 0}}, "q left out");
  const std::vector<std::string> debug = log->Lines("Debug");
  // The name in the message is empty because Free creates its labels without a string name; 113 is
  // the code of 'q'.
  EXPECT_NE(debug.end(),
            std::find(debug.begin(), debug.end(), "CLabel: unicode symbol 113 in label '' not valid or not present."));
}

TEST_F(LabelTest, TheUnknownLetterStandsInForMissingOnes) {
  FontGlyph unknown;
  unknown.rect = CellOf('?');
  // Once the font has this glyph, é is no longer left out, so the two-character text gives two
  // glyphs.
  locale.fonts[0].SetUnknownGlyph(unknown);
  locale.strings["menu"] = {"a\xC3\xA9", {}};
  CLabel label("menu", Style(), 0, 0, 0, 0, 0);
  ASSERT_EQ(2u, label.GetGlyphs().size());
  EXPECT_EQ(CellOf('?'), label.GetGlyphs()[1].texture);
}

}  // namespace
}  // namespace zant::test
