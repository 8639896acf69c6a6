// The landing bounce: its squash, rise and fall over time, the row delay, its end, its
// settings, and a landing on the played field that keeps the field busy until it ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/EffectProbe.h"
#include "objects/EffectState.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/gamefield/bounce_effect.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/game_field.h"
#include "support/FieldDriverFixture.h"
#include "xml/CXmlNode.h"

namespace {

using zant::test::XmlRoot;

class BounceEffectTest : public ::testing::Test {
protected:
  // The class-wide settings outlive a test: every case starts from the defaults.
  BounceEffectTest() { CBounceEffect::LoadBounceSettings(zant::CXmlNode()); }
  ~BounceEffectTest() override { CBounceEffect::LoadBounceSettings(zant::CXmlNode()); }

  // A fresh bounce on a fresh probe, advanced by one step of t seconds.
  std::shared_ptr<CBounceEffect> BounceAfter(int row, int bottom_row, float t) {
    auto effect = std::make_shared<CBounceEffect>(row, bottom_row);
    probe->AddEffect(effect);
    probe->Update(t);
    return effect;
  }
  const zant::EffectState& State() const { return *probe->GetEffectState(); }

  void ResetProbe() { probe = std::make_unique<game_test::EffectProbe>(30.0f, 40.0f); }

  std::unique_ptr<game_test::EffectProbe> probe = std::make_unique<game_test::EffectProbe>(30.0f, 40.0f);
};

struct BounceCase {
  int rows_up;  // above the landing's bottom row
  float t;
  float y_delta;
  float zoom_y_delta;
  bool attached;
};

TEST_F(BounceEffectTest, SquashRiseAndFallFollowTheClockAndRowsAboveStartLater) {
  const BounceCase cases[] = {
      {0, 0.0f, 0.0f, 0.0f, true},          // resting
      {0, 1.0f, 0.0f, -0.8f / 1.5f, true},  // two thirds into the squash
      {0, 1.5f, 0.0f, -0.8f, true},         // deepest squash
      {0, 1.75f, -5.0f, -0.4f, true},       // half risen, half its height back
      {0, 2.0f, -10.0f, 0.0f, true},        // top
      {0, 2.25f, -5.0f, 0.0f, true},        // half fallen
      {0, 2.5f, 0.0f, 0.0f, false},         // ended and gone
      {2, 0.2f, 0.0f, 0.0f, true},          // two rows up: still waiting
      {2, 1.2f, 0.0f, -0.8f / 1.5f, true}, {2, 2.2f, -10.0f, 0.0f, true},
      {2, 2.6f, -2.0f, 0.0f, true},        {2, 2.7f, 0.0f, 0.0f, false},
  };
  for (const BounceCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rows up " << c.rows_up << ", t " << c.t);
    ResetProbe();
    const std::shared_ptr<CBounceEffect> effect = BounceAfter(5 - c.rows_up, 5, c.t);
    EXPECT_FLOAT_EQ(effect->GetDelay(), 0.1f * static_cast<float>(c.rows_up));
    EXPECT_NEAR(State().position_delta.y, c.y_delta, 1e-4f);
    EXPECT_NEAR(State().zoom_delta.y, c.zoom_y_delta, 1e-4f);
    EXPECT_EQ(State().position_delta.x, 0.0f);
    EXPECT_EQ(State().zoom_delta.x, 0.0f);
    EXPECT_EQ(effect->IsAttached(), c.attached);
    EXPECT_EQ(effect->IsPlaying(), c.attached);
    EXPECT_NEAR(probe->GetY(), 40.0f + c.y_delta, 1e-4f);
    EXPECT_EQ(probe->GetX(), 30.0f);
  }
}

TEST_F(BounceEffectTest, SmallStepsEndOnTheSameFrameAsOneBigStep) {
  auto effect = std::make_shared<CBounceEffect>(4, 5);
  probe->AddEffect(effect);
  float t = 0.0f;
  while (effect->IsAttached() && t < 10.0f) {
    probe->Update(0.01f);
    t += 0.01f;
    ASSERT_LE(State().position_delta.y, 0.0f) << "the chip never dips below its cell, t " << t;
    ASSERT_GE(State().position_delta.y, -10.0f - 1e-3f);
  }
  EXPECT_NEAR(t, 2.6f, 0.011f);
  EXPECT_EQ(probe->GetEffectCount(), 0u);
  EXPECT_EQ(probe->GetY(), 40.0f);
}

TEST_F(BounceEffectTest, SeekToTheEndAndOneApplyEndsItAtRest) {
  auto effect = std::make_shared<CBounceEffect>(2, 5);
  probe->AddEffect(effect);
  probe->Update(1.8f);  // squashing
  ASSERT_NE(State().zoom_delta.y, 0.0f);
  effect->Seek(zant::AEffect::seek_end, 0.0f);
  probe->Update(0.0f);
  EXPECT_FALSE(effect->IsAttached());
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(effect->GetElapsed(), 0.0f);
  EXPECT_EQ(State().position_delta.y, 0.0f);
  EXPECT_EQ(State().zoom_delta.y, 0.0f);
  EXPECT_EQ(probe->GetY(), 40.0f);
}

TEST_F(BounceEffectTest, SeekModesMoveTheClockAndAnUnknownModeLeavesIt) {
  CBounceEffect effect(3, 5);
  effect.Seek(zant::AEffect::seek_forward, 0.5f);
  effect.Seek(zant::AEffect::seek_forward, 0.25f);
  EXPECT_FLOAT_EQ(effect.GetElapsed(), 0.75f);
  effect.Seek(7, 3.0f);
  EXPECT_FLOAT_EQ(effect.GetElapsed(), 0.75f);
  effect.Seek(zant::AEffect::seek_end, 0.0f);
  EXPECT_FLOAT_EQ(effect.GetElapsed(), 0.2f + 1.5f + 2.0f * 0.5f);
  effect.Seek(zant::AEffect::seek_start, 0.0f);
  EXPECT_EQ(effect.GetElapsed(), 0.0f);
}

TEST_F(BounceEffectTest, ACloneKeepsTheDelayAndStartsFromTheBeginning) {
  auto effect = std::make_shared<CBounceEffect>(1, 5);
  probe->AddEffect(effect);
  probe->Update(1.0f);
  const auto clone = std::dynamic_pointer_cast<CBounceEffect>(effect->Clone());
  ASSERT_TRUE(clone);
  EXPECT_FLOAT_EQ(clone->GetDelay(), 0.4f);
  EXPECT_EQ(clone->GetElapsed(), 0.0f);
  EXPECT_FALSE(clone->IsAttached());
}

TEST_F(BounceEffectTest, NoFlatteningScaleGivesAPureJump) {
  CBounceEffect::LoadBounceSettings(XmlRoot("<BounceEffect flattening_scale='0'/>"));
  for (float t : {0.5f, 1.5f, 1.75f, 2.25f}) {
    SCOPED_TRACE(t);
    ResetProbe();
    BounceAfter(5, 5, t);
    EXPECT_EQ(State().zoom_delta.y, 0.0f);
    EXPECT_EQ(probe->GetScaleY(), probe->GetScaleX());
  }
  ResetProbe();
  BounceAfter(5, 5, 1.75f);
  EXPECT_NEAR(State().position_delta.y, -5.0f, 1e-4f);
}

TEST_F(BounceEffectTest, SettingsReadTheirKeysResetOnEachLoadAndRefuseBadValues) {
  CBounceEffect::LoadBounceSettings(
      XmlRoot("<BounceEffect height='6' time='0.12' row_delay='0.02' flattening_time='0.1' flattening_scale='-0.2'/>"));
  CBounceEffect::Settings s = CBounceEffect::GetSettings();
  EXPECT_FLOAT_EQ(s.height, 6.0f);
  EXPECT_FLOAT_EQ(s.time, 0.12f);
  EXPECT_FLOAT_EQ(s.row_delay, 0.02f);
  EXPECT_FLOAT_EQ(s.flattening_time, 0.1f);
  EXPECT_FLOAT_EQ(s.flattening_scale, -0.2f);

  // A load without the element is back at the defaults, not at the last content's values.
  CBounceEffect::LoadBounceSettings(zant::CXmlNode());
  s = CBounceEffect::GetSettings();
  EXPECT_FLOAT_EQ(s.height, 10.0f);
  EXPECT_FLOAT_EQ(s.time, 0.5f);
  EXPECT_FLOAT_EQ(s.row_delay, 0.1f);
  EXPECT_FLOAT_EQ(s.flattening_time, 1.5f);
  EXPECT_FLOAT_EQ(s.flattening_scale, -0.8f);

  // Negative times would end the bounce before it began; a word is no number.
  CBounceEffect::LoadBounceSettings(
      XmlRoot("<BounceEffect height='-4' time='-1' row_delay='nan' flattening_time='-0.5' flattening_scale='inf'/>"));
  s = CBounceEffect::GetSettings();
  EXPECT_FLOAT_EQ(s.height, 10.0f);
  EXPECT_FLOAT_EQ(s.time, 0.5f);
  EXPECT_FLOAT_EQ(s.row_delay, 0.1f);
  EXPECT_FLOAT_EQ(s.flattening_time, 1.5f);
  EXPECT_FLOAT_EQ(s.flattening_scale, -0.8f);
}

TEST_F(BounceEffectTest, TheFieldSettingsHandTheBounceElementOn) {
  CGameField::LoadSettings(XmlRoot("<Common><BounceEffect height='7' time='0.2'/></Common>"));
  EXPECT_FLOAT_EQ(CBounceEffect::GetSettings().height, 7.0f);
  EXPECT_FLOAT_EQ(CBounceEffect::GetSettings().time, 0.2f);
  EXPECT_FLOAT_EQ(CBounceEffect::GetSettings().flattening_time, 1.5f);
}

// --- On the played field ---

class FieldBounceTest : public zant::test::FieldDriverTest {
protected:
  ~FieldBounceTest() override { CBounceEffect::LoadBounceSettings(zant::CXmlNode()); }

  // Landed chips: in STOP, with the bounce on the chip object.
  int BouncingChips() {
    int count = 0;
    for (const CChipsField::Cell& cell : Field().GetChips().GetCells()) {
      if (!cell._chip || cell._chip->GetChipObject().GetState() != STOP) continue;
      EXPECT_GT(cell._chip->GetChipObject().GetEffectCount(), 0u) << "cell " << cell._index;
      ++count;
    }
    return count;
  }
};

// Column 0 lines up when cells 8 and 9 swap; the generators above refill it.
const char* const kBounceBoard =
    "play_time 60\n"
    "position 100 100\n"
    "board\n"
    "10gc1 10gc2 10gc3 10gc4\n"
    "10c1  10c3  10c4  10c2\n"
    "10c2  10c1  10c3  10c4\n"
    "10c3  10c4  10c1  10c2\n";

TEST_F(FieldBounceTest, LandedChipsBounceAndTheFieldRestsOnlyOnceTheBounceEnds) {
  CBounceEffect::LoadBounceSettings(
      XmlRoot("<BounceEffect height='6' time='0.12' row_delay='0.02' flattening_time='0.1' flattening_scale='-0.2'/>"));
  LoadBoard(kBounceBoard);
  // A level without puzzle layers would count as won at once: one more keeps it in play.
  Field().GetStatistics().puzzle_statistics.n_puzzles += 1;
  Settle();
  driver->ClickCell(8);
  driver->ClickCell(9);

  int frames_bouncing = 0;
  int frames = 0;
  for (; frames < 2000 && !(frames_bouncing > 0 && Field().IsIdle()); ++frames) {
    driver->Step(0.01f);
    if (BouncingChips() > 0) {
      ++frames_bouncing;
      EXPECT_FALSE(Field().IsIdle()) << "a bouncing chip keeps the field busy, frame " << frames;
    }
  }
  EXPECT_GT(frames_bouncing, 0) << "no landing chip bounced";
  // The whole bounce (0.34 s for the bottom row) passes before the field rests.
  EXPECT_GE(frames_bouncing, 30);
  ASSERT_TRUE(Field().IsIdle());
  EXPECT_EQ(BouncingChips(), 0);
  for (const CChipsField::Cell& cell : Field().GetChips().GetCells()) {
    if (!cell._chip) continue;
    EXPECT_EQ(cell._chip->GetChipObject().GetEffectCount(), 0u) << "cell " << cell._index;
    EXPECT_EQ(cell._chip->GetChipObject().GetY(), cell._center.y) << "cell " << cell._index;
  }
}

}  // namespace
