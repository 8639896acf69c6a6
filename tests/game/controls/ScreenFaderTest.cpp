// The screen faders on the headless back ends: the fade step (whole units, ties to even,
// exact bounds, closing at 0), the operations around it, the node constructor, the modal
// cover over a button, and the opening of the aperture fader.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "controls/screen_fader.h"
#include "controls/screen_fader_ex.h"
#include "gui/controls/CGuiButton.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

// The colour packs alpha in its top byte, so alpha 127 over the near-black cover reads 0x7F010101
// and alpha 135 reads 0x87010101.
uint32_t VertexColour(CSprite& sprite, int index) { return sprite.GetQuad().vertices[index].colour; }

float ScreenWidth() { return static_cast<float>(kernel::graphics->GetWidth()); }
float ScreenHeight() { return static_cast<float>(kernel::graphics->GetHeight()); }

class ScreenFaderTest : public ButtonTest {};

// After `frame` steps of the row's dt: the alpha, the fade mode and whether it is open.
struct FadeCheck {
  // Counted from the start of the fade, not from the previous check. The loop only steps forwards,
  // so checks must be listed in rising frame order. Frame 0 looks at the state straight after the
  // fade is started.
  int frame;
  int alpha;
  // 0 when no fade runs, 1 while alpha rises, 2 while it falls.
  int mode;
  // Separate from the mode: a fade that ends above 0 leaves mode 0 with the fader still open, and
  // only an end at 0 closes it.
  bool open;
};

struct FadeRow {
  const char* name;
  // Alpha units per second, so one update moves speed × dt units before rounding.
  float speed;
  int from;
  int to;
  float dt;
  std::vector<FadeCheck> checks;
};

TEST_F(ScreenFaderTest, TheFadeStepMovesWholeUnitsTiesToEvenAndEndsExactlyAtItsBound) {
  const float sixtieth = 1.0f / 60.0f;
  // The part of a step that rounding leaves over is carried into the next one. At speed 30 and 60
  // Hz each frame adds 0.5: frame 1 rounds 0.5 to 0, frame 2 has 1.0 and moves one unit, frame 3
  // is back at 0.5. Without the carry such a slow fade would never move. Going down works alike:
  // from 100 at 2.5 a frame, 2 units give 98, then 3.0 gives 95.
  const std::vector<FadeRow> rows = {
      // 250 × t ≥ 255 first on frame 62; one unit is left on frame 61.
      {"250 a second, 255 to 0 at 60 Hz",
       250.0f,
       255,
       0,
       sixtieth,
       {{1, 251, 2, true}, {61, 1, 2, true}, {62, 0, 0, false}}},
      {"half a unit a frame moves every second frame",
       30.0f,
       0,
       10,
       sixtieth,
       {{1, 0, 1, true}, {2, 1, 1, true}, {3, 1, 1, true}, {4, 2, 1, true}}},
      // 2.5 a frame: 2 (ties to even, 0.5 kept), then 3.0 → 3, then 2.5 → 2 again.
      {"ties go to even on the way up",
       20.0f,
       0,
       100,
       0.125f,
       {{1, 2, 1, true}, {2, 5, 1, true}, {3, 7, 1, true}, {4, 10, 1, true}}},
      {"ties go to even on the way down", 20.0f, 100, 0, 0.125f, {{1, 98, 2, true}, {2, 95, 2, true}}},
      {"a long frame ends at the upper bound", 250.0f, 0, 200, 1.0f, {{1, 200, 0, true}, {2, 200, 0, true}}},
      {"a long frame ends at the lower bound", 250.0f, 255, 40, 1.0f, {{1, 40, 0, true}}},
      {"one second moves 250 units", 250.0f, 255, 0, 1.0f, {{1, 5, 2, true}}},
      {"a fade to 0 in one frame closes", 250.0f, 255, 0, 2.0f, {{1, 0, 0, false}}},
      {"speed 0 opens at the start and never moves", 0.0f, 0, 255, 1.0f, {{0, 0, 1, true}, {100, 0, 1, true}}},
      {"a fractional speed", 2.5f, 10, 20, 0.2f, {{1, 10, 1, true}, {2, 11, 1, true}, {4, 12, 1, true}}},
  };
  for (const FadeRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The arguments are order, starting alpha and speed. Each row gets a fresh fader, so no
    // carried fraction leaks from one row into the next.
    CScreenFader fader(0, 0, row.speed);
    EXPECT_FALSE(fader.IsVisible());
    fader.FadeFromTo(row.from, row.to);
    int frame = 0;
    for (const FadeCheck& check : row.checks) {
      // Runs only the frames between the previous check and this one; `frame` lives outside the
      // loop over the checks for that reason.
      for (; frame < check.frame; ++frame) fader.Update(row.dt);
      EXPECT_EQ(check.alpha, fader.GetAlpha()) << "frame " << check.frame;
      EXPECT_EQ(check.mode, fader.GetFadeMode()) << "frame " << check.frame;
      EXPECT_EQ(check.mode != 0, fader.IsFading()) << "frame " << check.frame;
      EXPECT_EQ(check.open, fader.IsOpened()) << "frame " << check.frame;
    }
  }
}

TEST_F(ScreenFaderTest, FadeToTheCurrentAlphaLeavesARunningFadeAlone) {
  CScreenFader fader(0, 0, 250.0f);
  // Starts from alpha 0 and opens the fader; a closed one would ignore the updates below.
  fader.FadeTo(200);
  // A tenth of a second at 250 a second is about 25 units. The exact value depends on float
  // rounding, so the test reads it back and asserts only that it lies strictly between the ends.
  for (int i = 0; i < 10; ++i) fader.Update(0.01f);
  const int now = fader.GetAlpha();
  ASSERT_GT(now, 0);
  ASSERT_LT(now, 200);
  // Asking for the alpha the fader has at this moment is a no-op, even in mid fade: the running
  // fade keeps its end of 200 and does not stop here.
  fader.FadeTo(now);
  EXPECT_EQ(200, fader.GetTargetAlpha());
  EXPECT_EQ(1, fader.GetFadeMode());
  // Two seconds are worth 500 units, well over what is left, so the fade must have reached its
  // bound.
  for (int i = 0; i < 200; ++i) fader.Update(0.01f);
  EXPECT_EQ(200, fader.GetAlpha());
  EXPECT_FALSE(fader.IsFading());
}

TEST_F(ScreenFaderTest, FadeToZeroOpensOnlyAFaderThatCovers) {
  CScreenFader clear(0, 0, 250.0f);
  // Alpha is already 0, so there is nothing to uncover and the fader stays closed.
  clear.FadeTo(0);
  EXPECT_FALSE(clear.IsVisible());
  EXPECT_FALSE(clear.IsFading());

  CScreenFader covering(100, 255, 250.0f);
  EXPECT_FALSE(covering.IsVisible()) << "made closed whatever its alpha";
  // Opens the closed fader at its alpha of 255 so that the way down can be seen; the target
  // differs from the alpha, so a real fade starts.
  covering.FadeTo(0);
  EXPECT_TRUE(covering.IsOpened());
  EXPECT_EQ(2, covering.GetFadeMode());
  EXPECT_EQ(0, covering.GetTargetAlpha());
  covering.Update(2.0f);
  EXPECT_EQ(0, covering.GetAlpha());
  EXPECT_FALSE(covering.IsVisible());
}

TEST_F(ScreenFaderTest, SetAlphaZeroMidFadeClosesAndTheFadeResumesWhenReopened) {
  CScreenFader fader(0, 0, 100.0f);
  fader.FadeUp(0, 255);
  fader.Update(0.5f);
  EXPECT_EQ(50, fader.GetAlpha());
  // Closes the fader but does not cancel the fade: mode 1 and the end at 255 survive, as the
  // checks after reopening show.
  fader.SetAlpha(0);
  EXPECT_FALSE(fader.IsVisible());
  fader.Update(0.5f);
  EXPECT_EQ(0, fader.GetAlpha()) << "a closed fader is not updated";
  EXPECT_EQ(1, fader.GetFadeMode());
  // An alpha above 0 reopens the fader, and the kept fade goes on from the new value: 100 plus 0.5
  // s at 100 a second is 150.
  fader.SetAlpha(100);
  EXPECT_TRUE(fader.IsOpened());
  fader.Update(0.5f);
  EXPECT_EQ(150, fader.GetAlpha());
  fader.Update(5.0f);
  EXPECT_EQ(255, fader.GetAlpha());
  EXPECT_FALSE(fader.IsFading());
  EXPECT_TRUE(fader.IsOpened()) << "a fade that ends above 0 keeps covering";
}

TEST_F(ScreenFaderTest, TheTargetIsTheRunningFadesEndElseTheAlpha) {
  CScreenFader fader(0, 80, 100.0f);
  // With no fade running the target is simply the current alpha.
  EXPECT_EQ(80, fader.GetTargetAlpha());
  fader.FadeTo(200);
  EXPECT_EQ(200, fader.GetTargetAlpha());
  // Replaces the upward fade that is still running and jumps to its own start at once, so alpha
  // reads 200 before any update.
  fader.FadeDown(200, 30);
  EXPECT_EQ(200, fader.GetAlpha());
  EXPECT_EQ(30, fader.GetTargetAlpha());
  fader.Update(10.0f);
  EXPECT_EQ(30, fader.GetTargetAlpha());
  EXPECT_EQ(30, fader.GetAlpha());
}

TEST_F(ScreenFaderTest, SetSpeedMidFadeChangesTheMagnitudeAndKeepsTheDirection) {
  CScreenFader fader(0, 0, 100.0f);
  fader.FadeDown(255, 0);
  fader.Update(0.1f);
  EXPECT_EQ(245, fader.GetAlpha());
  // Takes effect from the next update: 0.1 s now moves 50 units, from 245 to 195, where the old
  // speed moved 10.
  fader.SetSpeed(500.0f);
  EXPECT_FLOAT_EQ(500.0f, fader.GetSpeed());
  EXPECT_EQ(2, fader.GetFadeMode());
  fader.Update(0.1f);
  EXPECT_EQ(195, fader.GetAlpha());
  // Only the magnitude is kept; the direction belongs to the fade mode. The next 0.1 s moves 20
  // units further down, to 175.
  fader.SetSpeed(-200.0f);
  EXPECT_FLOAT_EQ(200.0f, fader.GetSpeed());
  fader.Update(0.1f);
  EXPECT_EQ(175, fader.GetAlpha()) << "a negative speed does not turn the fade round";
  // With a NaN speed the update moves nothing, and the fade stays pending in mode 2 instead of
  // ending or corrupting the alpha.
  fader.SetSpeed(std::nanf(""));
  fader.Update(0.1f);
  EXPECT_EQ(175, fader.GetAlpha());
  EXPECT_EQ(2, fader.GetFadeMode());
}

TEST_F(ScreenFaderTest, TheCoverIsAFlatNearBlackQuadOverTheScreen) {
  CScreenFader fader(7, 128, 250.0f);
  EXPECT_EQ(7, fader.GetOrder());
  EXPECT_TRUE(fader.IsModal());
  EXPECT_EQ(0, fader.GetOwnMouseMode());
  EXPECT_EQ(0, fader.GetOwnKeyboardMode());
  EXPECT_EQ(0.0f, fader.GetX());
  EXPECT_EQ(ScreenWidth(), fader.GetWidth());
  EXPECT_EQ(ScreenHeight(), fader.GetHeight());
  fader.SetAlpha(300);
  EXPECT_EQ(255, fader.GetAlpha()) << "clamped";
  fader.SetAlpha(128);
  EXPECT_EQ(128, fader.GetAlpha());
}

// The node supplies the id, the order and the starting alpha. Its place, size and modal="0" are
// overridden: the fader still sits at 0, 0, spans the screen and is modal.
TEST_F(ScreenFaderTest, TheNodeGivesTheWidgetPartAndTheAlphaButTheFaderCoversTheScreen) {
  struct Row {
    // The attribute text; an empty string leaves the attribute out altogether.
    const char* fade;
    int alpha;
    size_t warnings;
  };
  // The fraction is scaled by 255 and cut, not rounded to even: 0.5 gives 127.5 and so 127. Finite
  // values out of range are clamped silently, -3 to 0 and 1e30 to 255, while nan and inf give 0
  // and one warning each.
  for (const Row& row : {Row{"", 0, 0}, Row{"1", 255, 0}, Row{"0.5", 127, 0}, Row{"nan", 0, 1}, Row{"-3", 0, 0},
                         Row{"1e30", 255, 0}, Row{"inf", 0, 1}}) {
    SCOPED_TRACE(row.fade);
    const std::string fade = *row.fade ? std::string(" fade=\"") + row.fade + "\"" : std::string();
    CScreenFader fader(
        XmlRoot(R"(<Fader id="F" order="9" left="40" top="50" width="10" height="10" modal="0")" + fade + "/>"), 200);
    EXPECT_EQ("F", fader.GetId());
    EXPECT_EQ(9, fader.GetOrder());
    EXPECT_EQ(0.0f, fader.GetX());
    EXPECT_EQ(0.0f, fader.GetY());
    EXPECT_EQ(ScreenWidth(), fader.GetWidth());
    EXPECT_EQ(ScreenHeight(), fader.GetHeight());
    EXPECT_TRUE(fader.IsModal());
    EXPECT_FALSE(fader.IsVisible());
    EXPECT_EQ(row.alpha, fader.GetAlpha());
    EXPECT_FLOAT_EQ(200.0f, fader.GetSpeed());
    EXPECT_EQ(row.warnings, Warnings().size());
    // The warnings add up in the log, so it is emptied for the next row's count.
    log->Clear();
  }
}

TEST_F(ScreenFaderTest, AButtonUnderAnOpenFaderGetsNoClickAndGetsItOnceTheFaderClosed) {
  auto button = Make<CGuiButton>(R"(<Control type="BUTTON" id="B" kind="0" left="100" top="100"/>)");
  ASSERT_TRUE(button);
  auto fader = std::make_shared<CScreenFader>(50, 0, 250.0f);
  fader->SetId("fader");
  dialog->AddChild(fader);
  // One full click: the pointer starts off the button, moves onto it, presses and releases there
  // with a frame after each, then leaves, so that every call begins from the same state.
  auto click = [&] {
    Frame(400, 400);
    Frame(120, 120);
    Press(0);
    Frame(120, 120);
    Release(0);
    Frame(120, 120);
    Frame(400, 400);
  };

  fader->FadeTo(255);
  // The fade up has only just started here, so this shows that an open fader blocks the button
  // even while nearly transparent.
  click();
  EXPECT_TRUE(receiver.Take().empty());
  // The frames drive the fader as a child of the dialog. The cap keeps a fade that never ends from
  // hanging the test.
  for (int i = 0; i < 100 && fader->IsFading(); ++i) Frame(400, 400);
  click();
  EXPECT_TRUE(receiver.Take().empty()) << "covering at full alpha";

  fader->FadeTo(0);
  for (int i = 0; i < 200 && fader->IsVisible(); ++i) Frame(400, 400);
  ASSERT_FALSE(fader->IsVisible());
  click();
  const std::vector<std::string> heard = receiver.Take();
  // Searches the list instead of comparing it whole, since the button may report other events
  // around the click.
  EXPECT_NE(heard.end(), std::find(heard.begin(), heard.end(), "click:B"));
}

// The aperture fader over a 128 × 128 `aperture` sprite.
class ApertureFaderTest : public ScreenFaderTest {
protected:
  ApertureFaderTest() {
    AddPng("aperture.png", 128, 128, 0x80FFFFFFu);
    LoadGraphics(R"(<Texture alias="spot" file="aperture.png"><Sprite alias="aperture" rect="0 0 128 128"/>)"
                 R"(<Sprite alias="other" rect="0 0 16 16"/></Texture>)");
  }

  // The tests pass different non-empty texts as the switch and all of them turn the opening on; an
  // empty one leaves it off. The default fade of 0.5 gives alpha 127.
  static std::unique_ptr<CScreenFaderEx> MakeFader(const char* aperture_switch, float fade = 0.5f) {
    return std::make_unique<CScreenFaderEx>(XmlRoot(std::string(R"(<TopFader id="X" aperture_sprite=")") +
                                                    aperture_switch + "\" fade=\"" + std::to_string(fade) + "\"/>"),
                                            250);
  }
};

struct Placement {
  float x, y, w, h;
};

// Each slot's place and size; -1 width for an empty slot.
std::vector<Placement> Slots(const CScreenFaderEx& fader) {
  std::vector<Placement> out;
  for (int i = 0; i < CScreenFaderEx::SlotCount; ++i) {
    const auto& slot = fader.GetSlot(static_cast<CScreenFaderEx::Slot>(i));
    if (slot)
      out.push_back({slot->GetX(), slot->GetY(), slot->GetWidth(), slot->GetHeight()});
    else
      out.push_back({0, 0, -1, 0});
  }
  return out;
}

// Rectangles are left, top, right, bottom, and the slots run left, top, bottom, right band, then
// the opening. The side bands take the full height and the other two only the opening's width, so
// nothing overlaps and no pixel is darkened twice. A band with no thickness gets an empty slot,
// and an empty rectangle turns the left band into the cover of the whole screen.
TEST_F(ApertureFaderTest, TheBandsAndTheOpeningCoverTheScreenAroundTheRectangle) {
  const float W = ScreenWidth(), H = ScreenHeight();
  const Placement none{0, 0, -1, 0};
  struct Row {
    const char* name;
    core::rect rect;
    std::vector<Placement> slots;
  };
  const std::vector<Row> rows = {
      {"inside",
       {100, 120, 300, 220},
       {{0, 0, 100, H}, {100, 0, 200, 120}, {100, 220, 200, H - 220}, {300, 0, W - 300, H}, {100, 120, 200, 100}}},
      {"on the left edge",
       {0, 120, 300, 220},
       {none, {0, 0, 300, 120}, {0, 220, 300, H - 220}, {300, 0, W - 300, H}, {0, 120, 300, 100}}},
      {"on the top edge",
       {100, 0, 300, 220},
       {{0, 0, 100, H}, none, {100, 220, 200, H - 220}, {300, 0, W - 300, H}, {100, 0, 200, 220}}},
      {"on the bottom edge",
       {100, 120, 300, H},
       {{0, 0, 100, H}, {100, 0, 200, 120}, none, {300, 0, W - 300, H}, {100, 120, 200, H - 120}}},
      {"on the right edge",
       {100, 120, W, 220},
       {{0, 0, 100, H}, {100, 0, W - 100, 120}, {100, 220, W - 100, H - 220}, none, {100, 120, W - 100, 100}}},
      {"back to none", {0, 0, 0, 0}, {{0, 0, W, H}, none, none, none, none}},
  };
  // One fader serves all rows, so each row also checks that slots left over from the previous
  // rectangle are moved, emptied or filled again.
  auto fader = MakeFader("1");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fader->SetApertureRect(row.rect);
    const std::vector<Placement> slots = Slots(*fader);
    for (int i = 0; i < CScreenFaderEx::SlotCount; ++i) {
      EXPECT_EQ(row.slots[i].w, slots[i].w) << "slot " << i;
      // An expected empty slot has no sprite to look at below.
      if (row.slots[i].w < 0) continue;
      EXPECT_EQ(row.slots[i].x, slots[i].x) << "slot " << i;
      EXPECT_EQ(row.slots[i].y, slots[i].y) << "slot " << i;
      EXPECT_EQ(row.slots[i].h, slots[i].h) << "slot " << i;
      auto& sprite = *fader->GetSlot(static_cast<CScreenFaderEx::Slot>(i));
      for (int v = 0; v < 4; ++v) EXPECT_EQ(0x7F010101u, VertexColour(sprite, v)) << "slot " << i;
      // The bands are plain colour; only the opening carries a texture.
      EXPECT_EQ(i == CScreenFaderEx::Opening, static_cast<bool>(sprite.GetTexture())) << "slot " << i;
    }
  }
}

TEST_F(ApertureFaderTest, WithoutTheSwitchOrForTheSameRectangleNothingIsBuilt) {
  auto plain = MakeFader("");
  plain->SetApertureRect({100, 100, 200, 200});
  const std::vector<Placement> slots = Slots(*plain);
  // With the switch off the rectangle is ignored and slot 0 goes on covering the whole screen.
  EXPECT_EQ(ScreenWidth(), slots[0].w);
  for (int i = 1; i < CScreenFaderEx::SlotCount; ++i) EXPECT_EQ(-1.0f, slots[i].w) << "slot " << i;

  auto fader = MakeFader("spot");
  fader->SetApertureRect({100, 100, 200, 200});
  // Held by value, so the checks below compare with what the slot contained before the second
  // call. A reference could follow a rebuilt slot and match regardless.
  const auto opening = fader->GetSlot(CScreenFaderEx::Opening);
  const auto left = fader->GetSlot(CScreenFaderEx::LeftBand);
  fader->SetApertureRect({100, 100, 200, 200});
  EXPECT_EQ(opening, fader->GetSlot(CScreenFaderEx::Opening));
  EXPECT_EQ(left, fader->GetSlot(CScreenFaderEx::LeftBand));
}

TEST_F(ApertureFaderTest, TheOpeningIsAlwaysTheApertureSpriteAndTakesItsSizeWhenAskedFor) {
  // The switch text is also the alias of a loaded 16 × 16 sprite, yet the source rectangle below
  // is that of `aperture`: the text does not choose the sprite.
  auto fader = MakeFader("other");
  // The point is the centre, and a zero size asks for the sprite's own. Half of 128 is 64, so the
  // rectangle runs from 336 to 464 across and from 236 to 364 down.
  fader->SetAperture({400, 300}, 0, 0);
  EXPECT_EQ(core::rect(336, 236, 464, 364), fader->GetApertureRect());
  const auto& opening = fader->GetSlot(CScreenFaderEx::Opening);
  ASSERT_TRUE(opening);
  EXPECT_EQ(core::rect(0, 0, 128, 128), opening->GetSourceRect());
  EXPECT_EQ(128.0f, opening->GetWidth());

  // An explicit size replaces the sprite's: 60 × 40 around the same centre reaches 30 to each side
  // and 20 up and down.
  fader->SetAperture({400, 300}, 60, 40);
  EXPECT_EQ(core::rect(370, 280, 430, 320), fader->GetApertureRect());
}

TEST_F(ApertureFaderTest, ItFadesEveryPresentSlotAndClosesAtZero) {
  auto fader = MakeFader("1", 0.0f);
  EXPECT_EQ(0, fader->GetAlpha());
  // Touches no screen edge, so all the slots are filled and the colour loop below may dereference
  // each of them.
  fader->SetApertureRect({100, 120, 300, 220});
  fader->FadeTo(135);
  EXPECT_TRUE(fader->IsOpened());
  EXPECT_TRUE(fader->IsFading());
  EXPECT_EQ(135, fader->GetTargetAlpha());
  // 0.2 s at 250 a second is 50 units; the following full second would overshoot and stops at 135.
  fader->Update(0.2f);
  EXPECT_EQ(50, fader->GetAlpha());
  fader->Update(1.0f);
  EXPECT_EQ(135, fader->GetAlpha());
  EXPECT_FALSE(fader->IsFading());
  for (int i = 0; i < CScreenFaderEx::SlotCount; ++i)
    EXPECT_EQ(0x87010101u, VertexColour(*fader->GetSlot(static_cast<CScreenFaderEx::Slot>(i)), 0)) << "slot " << i;
  // From 135 one second is more than enough to reach 0, and there the fader closes itself like the
  // plain one.
  fader->FadeTo(0);
  EXPECT_EQ(2, fader->GetFadeMode());
  fader->Update(1.0f);
  EXPECT_EQ(0, fader->GetAlpha());
  EXPECT_FALSE(fader->IsVisible());
}

}  // namespace
}  // namespace zant::test
