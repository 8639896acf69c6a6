/*
 * Checks how the Common element of the game settings is turned into the field's settings record.
 * Each test parses a small XML text, has CGameField load it and compares the resulting values,
 * including defaults for absent elements and the handling of unusable times. The record is shared
 * by the whole class, so the fixture resets it around each test and a later load changes what the
 * next read sees. Digit blocks are also read directly into a local record, without going through
 * that shared state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/game/gamefield/game_field.h"
#include "support/GameDepotFixture.h"
#include "xml/CXmlNode.h"

namespace {

using namespace zant;

// Each test reads its own Common into the class-wide settings.
class FieldSettingsTest : public test::GameDepotTest {
protected:
  // Reset on both sides of a test: the settings outlive the fixture object, so without this the
  // values of one test could reach the next one run in the same process.
  FieldSettingsTest() { CGameField::ResetSettingsForTest(); }
  ~FieldSettingsTest() override { CGameField::ResetSettingsForTest(); }

  // The reference leads to the class-wide settings, not to a record of this call's own. Read what
  // you need from it before loading again.
  const FieldSettings& Load(const std::string& common) {
    CGameField::LoadSettings(test::XmlRoot(common));
    return CGameField::Settings();
  }
};

// Aliases are the prefix followed by 0 to 9, so "s" gives s0, s1 and so on up to s9. The offset,
// width and scale are the same for every prefix, and the complete-Common test expects these exact
// numbers.
std::string Digits(const char* prefix) {
  std::string text = "<Digits digit_offset='1 -2' digit_width='14' digit_scale='-0.5'>";
  for (int d = 0; d < 10; ++d) text += std::string("<Digit alias='") + prefix + std::to_string(d) + "'/>";
  return text + "</Digits>";
}

TEST_F(FieldSettingsTest, ACompleteCommonReadsIntoTheRecord) {
  const std::string common =
      "<Common match_combo_distance='0 -30' chain_combo_min_moves_to_show='4'"
      " chain_combo_start_delay_between_moves='1.5' chain_combo_regress_delay_per_move='0.0499'"
      " chain_combo_sound='chain'>"
      "<FieldAppear>"
      "<Appear sound='in' ani_file='a.mesh' plane_file='p.mesh' bounding_box_file='b.mesh' back_texture='back'"
      " chips_delay='0.5' chips_time_correction='-0.25' alpha_time='0.75' skip_ani_frames='3'/>"
      "<Disappear sound='out' alpha_time='0.3'/>"
      "<FillTiles><LeftTile type='1' angle='90'/><LeftTopTile type='2'/><TopTile type='3' angle='-45'/>"
      "<RightTopTile type='4'/><RightTile type='5' angle='180'/></FillTiles>"
      "</FieldAppear>"
      "<ChipsHideMode hide_time='0.0499' show_time='0.25'/>"
      "<LevelStart emitter='level_start' offset='4 5' sound='go'/>"
      "<Selections selected_cell_sprite='sel' mouse_over_sprite='over' bonus_over_sprite='bonus_over'/>"
      "<ScoreFlyingCompoundEmitter height='20' base_alias='plate' base_offset='-3 4' base_width='9'>" +
      Digits("s") +
      "</ScoreFlyingCompoundEmitter>"
      "<MagnifireScoreFlyingCompoundEmitter height='30'>" +
      Digits("m") +
      "</MagnifireScoreFlyingCompoundEmitter>"
      "<PrizeFoodFlyingCompoundEmitter height='40'/>"
      "<NoMoves delay='1.0' kill_chips='3'/>"
      "<FallSounds><FallSound alias='fall1'/><FallSound alias='fall2'/><FallSound alias='fall3'/></FallSounds>"
      "</Common>";
  const FieldSettings& s = Load(common);

  EXPECT_EQ(s.appear.sound, "in");
  EXPECT_EQ(s.appear.ani_file, "a.mesh");
  EXPECT_EQ(s.appear.plane_file, "p.mesh");
  EXPECT_EQ(s.appear.bounding_box_file, "b.mesh");
  EXPECT_EQ(s.appear.back_texture, "back");
  EXPECT_EQ(s.appear.chips_delay, 0.5f);
  EXPECT_EQ(s.appear.chips_time_correction, -0.25f);
  EXPECT_EQ(s.appear.alpha_time, 0.75f);
  EXPECT_EQ(s.appear.skip_ani_frames, 3);
  EXPECT_EQ(s.disappear.sound, "out");
  EXPECT_EQ(s.disappear.alpha_time, 0.3f);
  // Disappear was given only a sound and an alpha time, so the file named by Appear must not leak
  // into it.
  EXPECT_EQ(s.disappear.ani_file, "");

  const int types[] = {1, 2, 3, 4, 5};
  const float angles[] = {90, 0, -45, 0, 180};
  // Both arrays follow the order left, left top, top, right top, right, which the FILL_ indices
  // must share. They hold five entries, so a larger FILL_TILE_COUNT needs them extended too. The
  // two tiles written without an angle expect 0.
  for (int i = 0; i < FILL_TILE_COUNT; ++i) {
    EXPECT_EQ(s.fill_tiles[i].type, types[i]) << i;
    EXPECT_EQ(s.fill_tiles[i].angle, angles[i]) << i;
  }

  // Times are written in seconds and kept as whole milliseconds: 0.0499 s is 49.9 ms, which
  // becomes 49 where rounding would give 50.
  EXPECT_EQ(s.hide_mode.hide_time_ms, 49);  // truncated, never rounded
  EXPECT_EQ(s.hide_mode.show_time_ms, 250);
  EXPECT_EQ(s.level_start.emitter, "level_start");
  EXPECT_EQ(s.level_start.offset, core::vec2(4, 5));
  EXPECT_EQ(s.level_start.sound, "go");
  EXPECT_EQ(s.selections.selected_cell_sprite, "sel");
  EXPECT_EQ(s.selections.mouse_over_sprite, "over");
  EXPECT_EQ(s.selections.bonus_over_sprite, "bonus_over");

  const ScoreFlyingCompoundDesc& score = s.flying_numbers[FLYING_SCORE];
  EXPECT_EQ(score.height, 20.0f);
  EXPECT_EQ(score.base_alias, "plate");
  EXPECT_EQ(score.base_offset, core::vec2(-3, 4));
  EXPECT_EQ(score.base_width, 9.0f);
  EXPECT_EQ(score.digit_offset, core::vec2(1, -2));
  EXPECT_EQ(score.digit_width, 14.0f);
  EXPECT_EQ(score.digit_scale, -0.5f);
  ASSERT_EQ(score.digit_aliases.size(), 10u);
  for (int d = 0; d < 10; ++d) EXPECT_EQ(score.digit_aliases[d], "s" + std::to_string(d));
  EXPECT_EQ(s.flying_numbers[FLYING_MAGNIFIER_SCORE].height, 30.0f);
  EXPECT_EQ(s.flying_numbers[FLYING_MAGNIFIER_SCORE].digit_aliases.front(), "m0");
  EXPECT_EQ(s.flying_numbers[FLYING_PRIZE_FOOD].height, 40.0f);
  // Common has no element for this number, so its block stays empty although its neighbours were
  // filled.
  EXPECT_TRUE(s.flying_numbers[FLYING_MATCH].digit_aliases.empty());

  EXPECT_EQ(s.match_combo_distance, core::vec2(0, -30));
  EXPECT_EQ(s.chain_combo.min_moves_to_show, 4);
  EXPECT_EQ(s.chain_combo.start_delay_between_moves_ms, 1500);
  EXPECT_EQ(s.chain_combo.regress_delay_per_move_ms, 49);
  EXPECT_EQ(s.chain_combo.sound, "chain");
  EXPECT_EQ(s.no_moves.delay_ms, 1000);
  EXPECT_EQ(s.no_moves.kill_chips, 3);
  EXPECT_EQ(s.fall_sounds, (std::vector<std::string>{"fall1", "fall2", "fall3"}));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FieldSettingsTest, AnEmptyCommonGivesEveryDefault) {
  // The first load fills a distance and a fall sound, so the second proves that loading an empty
  // Common clears old values instead of merging with them.
  Load("<Common match_combo_distance='1 1'><FallSounds><FallSound alias='x'/></FallSounds></Common>");
  const FieldSettings& s = Load("<Common/>");
  EXPECT_EQ(s.appear.sound, "");
  EXPECT_EQ(s.appear.skip_ani_frames, 0);
  EXPECT_EQ(s.fill_tiles[FILL_RIGHT].type, 0);
  EXPECT_EQ(s.hide_mode.hide_time_ms, 0);
  EXPECT_EQ(s.hide_mode.show_time_ms, 0);
  EXPECT_EQ(s.level_start.emitter, "");
  EXPECT_EQ(s.selections.selected_cell_sprite, "");
  for (const ScoreFlyingCompoundDesc& block : s.flying_numbers) {
    EXPECT_EQ(block.base_alias, "");
    EXPECT_TRUE(block.digit_aliases.empty());
    EXPECT_EQ(block.height, 0.0f);
  }
  EXPECT_EQ(s.match_combo_distance, core::vec2());
  // Unlike most absent values, the chain and no-moves settings fall back to numbers other than
  // zero. These expectations are in milliseconds already, not in the seconds used by the XML.
  EXPECT_EQ(s.chain_combo.min_moves_to_show, 5);
  EXPECT_EQ(s.chain_combo.start_delay_between_moves_ms, 1000);
  EXPECT_EQ(s.chain_combo.regress_delay_per_move_ms, 50);
  EXPECT_EQ(s.no_moves.delay_ms, 2);
  EXPECT_EQ(s.no_moves.kill_chips, 2);
  EXPECT_TRUE(s.fall_sounds.empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FieldSettingsTest, DigitsKeepDocumentOrderAndTheMagnifierKeepsItsSpelling) {
  ScoreFlyingCompoundDesc block;
  // An alias already in the block must be replaced, not kept in front of the ones read.
  block.digit_aliases = {"stale"};
  CGameField::ReadFlyingNumberBlock(
      test::XmlRoot("<N><Digits><Digit alias='nine'/><Digit alias='zero'/><Digit/></Digits></N>"), block);
  // Position alone decides which digit an alias draws, whatever its name says. A Digit without an
  // alias still takes its place as an empty string, so the ones after it do not shift.
  EXPECT_EQ(block.digit_aliases, (std::vector<std::string>{"nine", "zero", ""}));

  // The spelling with "fier" is not recognised and leaves the height at 0; only "Magnifire"
  // reaches the block.
  EXPECT_EQ(Load("<Common><MagnifierScoreFlyingCompoundEmitter height='5'/></Common>")
                .flying_numbers[FLYING_MAGNIFIER_SCORE]
                .height,
            0.0f);
  EXPECT_EQ(Load("<Common><MagnifireScoreFlyingCompoundEmitter height='5'/></Common>")
                .flying_numbers[FLYING_MAGNIFIER_SCORE]
                .height,
            5.0f);
}

TEST_F(FieldSettingsTest, BadTimesReadZeroOrTheirBoundWithAWarningNamingThePlace) {
  const FieldSettings& s = Load("<Common><ChipsHideMode hide_time='nan' show_time='1e30'/></Common>");
  EXPECT_EQ(s.hide_mode.hide_time_ms, 0);
  // 1e30 seconds does not fit an int of milliseconds, so it stops at the largest 32-bit value. A
  // value that is not a number has no nearest bound and reads 0.
  EXPECT_EQ(s.hide_mode.show_time_ms, 2147483647);
  const std::vector<std::string> warnings = Warnings();
  // One warning per bad attribute, hide time before show time.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("game_settings.xml Common/ChipsHideMode@hide_time"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("ChipsHideMode@show_time"), std::string::npos) << warnings[1];
}

}  // namespace
