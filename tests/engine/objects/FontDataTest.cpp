/*
 * Checks how FontData stores and looks up glyphs: codes below 256 sit in an array of slots, higher
 * ones in a map, and a code without a glyph of its own answers with the unknown glyph. SetGlyph
 * judges the rect and works out the aspect, while SetUnknownGlyph also refreshes the slots that
 * are still unknown. The tests set glyphs through these two calls and compare what GetGlyph and
 * HasGlyph then answer, field by field.
 */
#include "objects/FontData.h"

#include <gtest/gtest.h>

namespace zant {
namespace {

// Leaves aspect and the unknown flag at the FontGlyph defaults, so a test that expects a stored
// glyph has to set those two itself.
FontGlyph Glyph(float left, float top, float right, float bottom, float offset = 0.0f, float advance = 0.0f) {
  FontGlyph glyph;
  glyph.rect = core::rect(left, top, right, bottom);
  glyph.offset = offset;
  glyph.advance = advance;
  return glyph;
}

void ExpectGlyph(const FontGlyph& expected, const FontGlyph& actual) {
  EXPECT_EQ(expected.unknown, actual.unknown);
  EXPECT_EQ(expected.rect, actual.rect);
  EXPECT_FLOAT_EQ(expected.aspect, actual.aspect);
  EXPECT_FLOAT_EQ(expected.offset, actual.offset);
  EXPECT_FLOAT_EQ(expected.advance, actual.advance);
}

TEST(FontDataTest, ConstructedFontHasNoGlyphs) {
  const FontData font;
  EXPECT_FALSE(font.texture);
  EXPECT_FLOAT_EQ(0.0f, font.tracking);
  EXPECT_FLOAT_EQ(1.0f, font.spacing);
  // The codes cover both ends of the slots (0 and 255), the first code of the map (256), and
  // 0xFFFFFFC3, which is what a signed char of -61 becomes when widened to unsigned.
  for (unsigned code : {0u, 32u, 65u, 255u, 256u, 0x416u, 0xFFFFFFC3u}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(font.HasGlyph(code));
    ExpectGlyph(FontGlyph(), font.GetGlyph(code));
  }
}

// The same rules hold for a direct slot and for a code point of the map; only what an
// unusable glyph leaves behind differs, and both end up answering the unknown glyph.
TEST(FontDataTest, SetGlyphStoresUsableGlyphsAndEmptiesTheCodeForUnusableOnes) {
  const struct {
    const char* name;
    FontGlyph glyph;
    // A rect is usable when right is not less than left, bottom is not less than top and bottom is
    // greater than 0. Equal edges pass, so (5, 0, 5, 16) is kept, but (0, 0, 8, 0) is refused for
    // its bottom.
    bool usable;
    // Width over height: 8 / 16 gives 0.5. A height of zero gives 0 instead of a division by zero.
    float aspect;
  } cases[] = {
      {"ordinary cell", Glyph(10, 4, 24, 18, 1.5f, 2.5f), true, 1.0f},
      {"aspect from the stored coordinates", Glyph(0, 0, 8, 16), true, 0.5f},
      {"zero width", Glyph(5, 0, 5, 16), true, 0.0f},
      {"zero height gives aspect 0", Glyph(0, 5, 8, 5), true, 0.0f},
      {"top above the texture", Glyph(0, -4, 8, 4), true, 1.0f},
      {"right before left", Glyph(10, 0, 9, 16), false, 0.0f},
      {"bottom above top", Glyph(0, 16, 8, 15), false, 0.0f},
      {"bottom at 0", Glyph(0, 0, 8, 0), false, 0.0f},
      {"bottom below 0", Glyph(0, -8, 8, -1), false, 0.0f},
  };
  const FontGlyph unknown_source = Glyph(30, 0, 38, 16);
  for (const unsigned code : {65u, 0x416u}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(code));
      FontData font;
      font.SetUnknownGlyph(unknown_source);
      font.SetGlyph(code, Glyph(0, 0, 4, 4));  // an earlier definition the new one replaces

      FontGlyph given = c.glyph;
      given.aspect = 99.0f;  // recomputed, never taken over
      font.SetGlyph(code, given);

      EXPECT_EQ(c.usable, font.HasGlyph(code));
      if (c.usable) {
        FontGlyph expected = c.glyph;
        expected.unknown = false;
        expected.aspect = c.aspect;
        ExpectGlyph(expected, font.GetGlyph(code));
      } else {
        ExpectGlyph(font.unknown_glyph, font.GetGlyph(code));
      }
      // A refused code point must lose its map entry, the earlier definition included. A direct
      // slot cannot be removed, so it has to hold a copy of the unknown glyph itself.
      if (code >= 256) {
        EXPECT_EQ(c.usable ? 1u : 0u, font.extra.count(code));
      } else {
        ExpectGlyph(font.GetGlyph(code), font.glyphs[code]);
      }
    }
  }
}

TEST(FontDataTest, GlyphMarkedUnknownByTheCallerIsStillStoredAsKnown) {
  FontData font;
  FontGlyph glyph = Glyph(0, 0, 8, 8);
  glyph.unknown = true;
  font.SetGlyph(65, glyph);
  font.SetGlyph(300, glyph);
  EXPECT_TRUE(font.HasGlyph(65));
  EXPECT_TRUE(font.HasGlyph(300));
  EXPECT_FALSE(font.GetGlyph(65).unknown);
  EXPECT_FALSE(font.GetGlyph(300).unknown);
}

TEST(FontDataTest, SetUnknownGlyphFillsOnlyTheSlotsStillUnknown) {
  FontData font;
  const FontGlyph letter_a = Glyph(0, 0, 9, 16);
  font.SetGlyph('A', letter_a);
  font.SetGlyph(0x416, Glyph(10, 0, 19, 16));

  font.SetUnknownGlyph(Glyph(30, 0, 38, 16, 1.0f, 2.0f));
  FontGlyph unknown = Glyph(30, 0, 38, 16, 1.0f, 2.0f);
  // 8 wide over 16 high. The unknown flag keeps its default here, because the copies handed out
  // for missing codes stay marked unknown.
  unknown.aspect = 0.5f;
  ExpectGlyph(unknown, font.unknown_glyph);
  ExpectGlyph(unknown, font.GetGlyph('B'));
  ExpectGlyph(unknown, font.GetGlyph(0));
  ExpectGlyph(unknown, font.GetGlyph(255));
  ExpectGlyph(unknown, font.GetGlyph(0x417));  // a code point the map lacks
  EXPECT_FALSE(font.HasGlyph('B'));
  EXPECT_FALSE(font.HasGlyph(0x417));

  EXPECT_TRUE(font.HasGlyph('A'));
  EXPECT_EQ(letter_a.rect, font.GetGlyph('A').rect);
  EXPECT_FALSE(font.GetGlyph('A').unknown);
  EXPECT_EQ(core::rect(10, 0, 19, 16), font.GetGlyph(0x416).rect);

  // Copies of the first unknown glyph are still unknown, so a second one replaces them.
  font.SetUnknownGlyph(Glyph(40, 0, 40, 0));
  // The unknown glyph may have a rect that SetGlyph would refuse, here with its bottom at 0.
  ExpectGlyph(Glyph(40, 0, 40, 0), font.GetGlyph('B'));
  EXPECT_FLOAT_EQ(0.0f, font.unknown_glyph.aspect);
  EXPECT_EQ(letter_a.rect, font.GetGlyph('A').rect);
}

TEST(FontDataTest, UnknownGlyphTakenFromTheFontsOwnSlot) {
  // The font reader hands SetUnknownGlyph a reference into the table itself.
  FontData font;
  font.SetGlyph('?', Glyph(0, 0, 8, 16));
  // The source has its unknown flag cleared, since SetGlyph stored it. The flag must be set on the
  // copy and not through the reference, or '?' would stop counting as a glyph of its own.
  font.SetUnknownGlyph(font.GetGlyph('?'));
  EXPECT_TRUE(font.HasGlyph('?'));
  EXPECT_EQ(core::rect(0, 0, 8, 16), font.GetGlyph('x').rect);
  EXPECT_TRUE(font.GetGlyph('x').unknown);
  EXPECT_FLOAT_EQ(0.5f, font.GetGlyph('x').aspect);
}

}  // namespace
}  // namespace zant
