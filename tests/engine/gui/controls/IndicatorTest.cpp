// The indicator over a real game value and a scripted loop frame: which state shows,
// what a state refreshes for flags 1, 2 and 4, missed frames, hidden states catching up,
// empty values, string values, moving, and indices outside the states.
#include <functional>

#include "ButtonFixture.h"
#include "engine/systems/values/ScopedValuesSystem.h"
#include "gui/controls/CGuiIndicator.h"
#include "gui/controls/CGuiProgressBar.h"
#include "gui/controls/CGuiWinder.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "support/FakeLoop.h"
#include "systems/CGameValue.h"

namespace zant::test {
namespace {

// States 0 and 2; slot 1 stays empty. State 0 hides at zero.
const char* const kTwoStates = R"(<State index="0" visible_when_zero="0"><Icon sprite="blue" width="16" height="16"/>)"
                               R"(<Text string="num"/><ProgressBar kind="bar" width="100" height="20"/></State>)"
                               R"(<State index="2" offset="0 30"><Icon sprite="red" width="16" height="16"/>)"
                               R"(<ProgressBar kind="bar" width="100" height="20"/></State>)";

// The value "v" is the only thing the tests change, and they do so inside its own callback, as the
// game would. Next stores a change, moves the loop on and runs a dialog frame; the callback then
// applies the change, and the indicator built from the layout refreshes from the flags that were
// raised. A test that moves the loop without running a frame produces a missed frame.
class IndicatorTest : public ButtonTest {
protected:
  IndicatorTest() {
    AddPng("bar.png", 128, 32, kFixtureGreen);
    LoadGraphics(R"(<Texture alias="bar" file="bar.png"><Sprite alias="bar" rect="0 0 100 20"/></Texture>)");
    LoadKinds(R"(<ProgressBars><ProgressBar kind="bar" type="LINEAR"><Discretes><Discrete sprite="bar"/>)"
              R"(</Discretes></ProgressBar></ProgressBars>)");
    locale.strings["num"] = {"%d", {}};
    // Starts at 5 with limits 0 and 10. The callback captures the fixture and looks up script at
    // each call, so a test can swap the change from frame to frame without creating the value
    // again.
    values->CreateValue(
        "v",
        [this](CGameValue* value) {
          // Next without an argument leaves script empty, and calling an empty std::function
          // throws.
          if (script) script(value);
        },
        core::variant(5), core::variant(0), core::variant(10));
    loop->frame = 10;
  }
  std::shared_ptr<CGuiIndicator> Indicator(const std::string& states = kTwoStates) {
    return Make<CGuiIndicator>(R"(<Control type="INDICATOR" id="I" left="100" top="100" value="v">)" + states +
                               "</Control>");
  }
  // The next frame, whose value callback runs `change`.
  void Next(std::function<void(CGameValue*)> change = nullptr) {
    // Stored before the loop moves on, so that this frame's callback already finds it. It also
    // replaces the previous change, which would otherwise run a second time.
    script = std::move(change);
    loop.NextFrame();
    Frame(0, 0);
  }
  // Writes the field directly and checks no range, so indices such as -1 and 5 reach the indicator
  // as they are. The flag has to be raised by hand along with it.
  static void SetIndex(CGameValue* value, int index) {
    value->_index = index;
    value->_changes |= CGameValue::index_changed;
  }

  // Declared before values, so the loop exists before the value system and outlives it.
  ScopedFakeLoop loop;
  ScopedValuesSystem values;
  std::function<void(CGameValue*)> script;
};

// The test runs no frame of its own: the label, the bar's limits and its target must already be
// filled when the indicator has been built.
TEST_F(IndicatorTest, ShowsTheValueFromTheStart) {
  auto indicator = Indicator();
  ASSERT_TRUE(indicator);
  const auto& state = indicator->GetCurrentState();
  ASSERT_EQ(indicator->GetStates()[0], state);
  EXPECT_EQ("5", state->GetLabel()->GetFormattedText());
  EXPECT_EQ(10.0f, state->GetProgress()->GetMax());
  EXPECT_EQ(5.0f, state->GetProgress()->GetTarget());
  // Filling the shown state uses up its flags, so nothing is left to refresh.
  EXPECT_EQ(0, state->GetChanges());
  // The hidden state keeps every flag for later.
  EXPECT_EQ(255, indicator->GetStates()[2]->GetChanges());
}

TEST_F(IndicatorTest, FlagsRefreshOnlyWhatChanged) {
  auto indicator = Indicator();
  const auto& state = indicator->GetCurrentState();
  // A plain frame directly before the next ones, so that the changes below are judged by their
  // flags and not by the full refresh that follows a missed frame.
  Next();
  Next([](CGameValue* v) { v->SetValue(7); });
  EXPECT_EQ("7", state->GetLabel()->GetFormattedText());
  Next([](CGameValue* v) { v->SetMax(20); });
  EXPECT_EQ(20.0f, state->GetProgress()->GetMax());
  // Changed behind the value's back, no flag: nothing refreshes...
  values->GetValue("v")->_value = core::variant(9);
  Next();
  EXPECT_EQ("7", state->GetLabel()->GetFormattedText());
  // ...until a missed frame refreshes everything.
  loop.NextFrame();
  // The loop moves a second time here, so the indicator sees a gap in the frames and takes the 9
  // although no flag was raised for it.
  Next();
  EXPECT_EQ("9", state->GetLabel()->GetFormattedText());
}

// The maximum changes to 50 while state 2 is hidden. The state keeps the flags it missed and works
// them off once the index selects it, so its bar shows the new limit and the value 5 together.
TEST_F(IndicatorTest, StatesChosenByIndexCatchUpWhenShown) {
  auto indicator = Indicator();
  Next();
  Next([](CGameValue* v) { v->SetMax(50); });
  Next([](CGameValue* v) { SetIndex(v, 2); });
  const auto& second = indicator->GetStates()[2];
  ASSERT_EQ(second, indicator->GetCurrentState());
  EXPECT_EQ(50.0f, second->GetProgress()->GetMax());
  EXPECT_EQ(5.0f, second->GetProgress()->GetTarget());
  EXPECT_FLOAT_EQ(100.0f, second->GetIcon()->GetX());
  // The control stands at 100, 100 and this state has the offset 0, 30, so its icon lands at 100 +
  // 30 = 130.
  EXPECT_FLOAT_EQ(130.0f, second->GetIcon()->GetY());

  // The empty slot draws nothing, has no bounds and takes no hits.
  Next([](CGameValue* v) { SetIndex(v, 1); });
  EXPECT_EQ(indicator->GetStates()[1], indicator->GetCurrentState());
  EXPECT_EQ(core::rect(), indicator->GetBounds());
  // The point lies inside state 0's 16 by 16 icon at 100, 100, so a hit would mean that the state
  // no longer current still answers.
  EXPECT_FALSE(indicator->ContainsPoint(105, 105));

  // Moving moves hidden states too.
  indicator->SetPosition(200, 100);
  Next([](CGameValue* v) { SetIndex(v, 0); });
  EXPECT_FLOAT_EQ(200.0f, indicator->GetCurrentState()->GetIcon()->GetX());
  EXPECT_FLOAT_EQ(200.0f, second->GetIcon()->GetX());
}

// State 0 carries visible_when_zero="0", so each of these values must hide it and take its bounds
// away. Every round ends with the value 3, which brings the state back, so the next round starts
// from a visible state.
TEST_F(IndicatorTest, EmptyValuesHideAStateThatIsNotVisibleWhenZero) {
  auto indicator = Indicator();
  const auto& state = indicator->GetCurrentState();
  const core::variant empties[] = {core::variant(0), core::variant(0.0f), core::variant(), core::variant("")};
  for (const core::variant& empty : empties) {
    Next([&empty](CGameValue* v) {
      v->_value = empty;
      // The field is written directly, so the flag must be raised here too; without it the
      // indicator would keep showing the old value.
      v->_changes |= CGameValue::value_changed;
    });
    EXPECT_TRUE(state->IsEmpty());
    EXPECT_EQ(core::rect(), indicator->GetBounds());
    Next([](CGameValue* v) { v->SetValue(3); });
    EXPECT_FALSE(state->IsEmpty());
    EXPECT_FALSE(core::rect() == indicator->GetBounds());
  }
}

// A text cannot place a bar, so the bar falls back to 0 for its limits and its value, while the
// label receives the text unchanged.
TEST_F(IndicatorTest, AStringValueEmptiesTheBarAndReachesTheLabel) {
  auto indicator = Indicator();
  const auto& state = indicator->GetCurrentState();
  Next([](CGameValue* v) {
    v->_value = core::variant("max");
    // Both flags are raised, because the test also expects the bar's limits to be worked out
    // again, from 0 and 10 down to 0 and 0.
    v->_changes |= CGameValue::value_changed | CGameValue::limits_changed;
  });
  // The string "num" formats with %d, so the parameter is read here instead of the formatted text.
  EXPECT_EQ("max", state->GetLabel()->GetParam(0).ToString());
  EXPECT_EQ(0.0f, state->GetProgress()->GetMin());
  EXPECT_EQ(0.0f, state->GetProgress()->GetMax());
  EXPECT_EQ(0.0f, state->GetProgress()->GetValue());
}

// The first indicator has no current state, and index 0 does not give it one. The second goes
// through 2, -1, 5 and 1: the two indices outside 0 to 2 leave state 2 in place, and the valid 1
// still switches afterwards.
TEST_F(IndicatorTest, IndicesOutsideTheStatesKeepTheCurrentOne) {
  auto none = Indicator("");
  EXPECT_FALSE(none->GetCurrentState());
  Next([](CGameValue* v) { SetIndex(v, 0); });
  EXPECT_FALSE(none->GetCurrentState());

  const std::string three = R"(<State index="0"><Text string="num"/></State><State index="1"><Text string="num"/>)"
                            R"(</State><State index="2"><Text string="num"/></State>)";
  auto indicator = Indicator(three);
  // Drops whatever the first half logged, so the list at the end holds only this indicator's
  // warnings.
  log->Clear();
  Next([](CGameValue* v) { SetIndex(v, 2); });
  ASSERT_EQ(indicator->GetStates()[2], indicator->GetCurrentState());
  Next([](CGameValue* v) { SetIndex(v, -1); });
  EXPECT_EQ(indicator->GetStates()[2], indicator->GetCurrentState());
  Next([](CGameValue* v) { SetIndex(v, 5); });
  EXPECT_EQ(indicator->GetStates()[2], indicator->GetCurrentState());
  Next([](CGameValue* v) { SetIndex(v, 1); });
  EXPECT_EQ(indicator->GetStates()[1], indicator->GetCurrentState());
  // Only -1 is reported. The later 5 is refused as well but adds no second warning.
  EXPECT_EQ((std::vector<std::string>{"Indicator 'I': state index -1 out of range. Current state kept."}), Warnings());
}

// Both indicators read "v" in the same frame, yet its callback must run once, or a change that
// adds to the value would count twice. A shows 8 at once, while B, whose text has a wind_speed,
// counts up to it.
TEST_F(IndicatorTest, TwoIndicatorsShareOneValueAndAWinderCounts) {
  int refreshes = 0;
  dialog = MakeDialog(R"(<Control type="INDICATOR" id="A" left="0" top="0" value="v">)" + std::string(kTwoStates) +
                      R"(</Control><Control type="INDICATOR" id="B" left="0" top="200" value="v">)"
                      R"(<State index="0"><Text string="num" wind_speed="10"/></State></Control>)");
  auto first = dialog->FindWidget<CGuiIndicator>("A");
  auto second = dialog->FindWidget<CGuiIndicator>("B");
  Next();
  Next([&refreshes](CGameValue* v) {
    ++refreshes;
    v->SetValue(8);
  });
  EXPECT_EQ(1, refreshes);
  EXPECT_EQ("8", first->GetCurrentState()->GetLabel()->GetFormattedText());
  // The winding one counts from 5 towards 8 at 10 a second.
  const auto& winder = second->GetCurrentState()->GetWinder();
  ASSERT_TRUE(winder);
  EXPECT_TRUE(winder->IsRunning());
  // The way from 5 to 8 at 10 a second takes 0.3 s; Finish ends it without waiting for further
  // updates.
  second->GetCurrentState()->Finish();
  EXPECT_FALSE(winder->IsRunning());
}

}  // namespace
}  // namespace zant::test
