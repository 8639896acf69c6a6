// The label and winder controls: their box or anchor, the wind's rate and duration, what
// the label shows and when, and how each control describes itself.
#include <cmath>

#include "ButtonFixture.h"
#include "gui/controls/CGuiButton.h"
#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiLabel.h"
#include "gui/controls/CGuiPanel.h"
#include "gui/controls/CGuiVideo.h"
#include "gui/controls/CGuiWinder.h"
#include "objects/GuiLabelDesc.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

// Builds text controls from layout text or from a description and reads back what they hold.
// Winder makes a counter on the string "score", and Shown reads the label's parameter 0, so a test
// can tell the number on show from the target. WindTo sets a target, each Update moves the count
// on, and the wind ends when its time is used up or through FinishCounting; the label follows at
// an Update unless WindTo shows the number at once. The later tests build whole dialogs and check
// descriptions, type names and the reading of attributes.
class LabelWinderTest : public ButtonTest {
protected:
  LabelWinderTest() { locale.strings["score"] = {"%d", {}}; }
  std::shared_ptr<CGuiWinder> Winder(const std::string& attributes) {
    return Make<CGuiWinder>(R"(<Control type="WINDER" id="W" string="score" )" + attributes + "/>");
  }
  // Returns the parameter and not the formatted text, so a test also sees its type: an int 13, a
  // float 2.5 or no value yet.
  static core::variant Shown(CGuiWinder& winder) { return winder.GetLabel().GetParam(0); }
};

// The duration is the distance divided by the speed, cut to the longest time if that is above 0.
// At speed 1 the way to 1000 would take 1000 s; with a longest time of 2 s the rate becomes 1000 /
// 2 = 500 a second. With neither a speed nor a longest time the winder jumps.
TEST_F(LabelWinderTest, WindRateAndDurationFollowSpeedAndLongestTime) {
  const struct {
    const char* name;
    const char* attributes;
    int target;
    // Change per second, with the sign of the direction: -100 when counting from 0 down to -50.
    float step;
    // Seconds for the whole wind; 0 marks a jump, which never counts as running.
    float duration;
  } cases[] = {
      {"speed 100: 50 in 0.5 s", R"(wind_speed="100")", 50, 100.0f, 0.5f},
      {"speed 100: -50 counts down as fast", R"(wind_speed="100")", -50, -100.0f, 0.5f},
      {"speed 1, longest 2 s: 1000 in 2 s", R"(wind_speed="1" wind_max_time="2")", 1000, 500.0f, 2.0f},
      {"speed 0, no longest time: a jump", R"(wind_speed="0")", 50, 0.0f, 0.0f},
      {"negative attributes count as 0: a jump", R"(wind_speed="-5" wind_max_time="-1")", 50, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto winder = Winder(c.attributes);
    ASSERT_NE(nullptr, winder);
    winder->WindTo(c.target, true, false);
    // Starts at -1, which no case expects, so the checks fail if GetWindTiming leaves either
    // variable unwritten.
    float step = -1.0f;
    float duration = -1.0f;
    winder->GetWindTiming(step, duration);
    EXPECT_FLOAT_EQ(c.step, step);
    EXPECT_FLOAT_EQ(c.duration, duration);
    EXPECT_EQ(c.duration > 0.0f, winder->IsRunning());
    // Number of 0.1 s updates in the wind: 5 for 0.5 s, 20 for 2 s, 0 for a jump. Rounded, because
    // 0.1 has no exact float form and cutting off could lose an update.
    const long updates = std::lround(c.duration / 0.1f);
    // Counts from 1 to leave the last update for below: after 4 of 5 updates the wind must still
    // run, and the fifth must end it.
    for (long i = 1; i < updates; ++i) winder->Update(0.1f);
    if (c.duration > 0.0f) {
      EXPECT_TRUE(winder->IsRunning());
    }
    // Ends a wind exactly on time. After a jump it is the first update, the one that brings the
    // target into the label.
    winder->Update(0.1f);
    EXPECT_FALSE(winder->IsRunning());
    EXPECT_EQ(core::variant(c.target), Shown(*winder));
  }
}

TEST_F(LabelWinderTest, WhatTheLabelShowsAndWhen) {
  auto winder = Winder(R"(wind_speed="100")");
  // Until the first update the label has no parameter at all, which is not the same as a 0.
  EXPECT_EQ(core::variant::none, Shown(*winder).GetType());
  winder->Update(0.01f);
  EXPECT_EQ(core::variant(0), Shown(*winder));

  // An int target shows rounded integers during the wind.
  winder->WindTo(50, true, false);
  // 0.13 s at 100 a second gives 13.
  winder->Update(0.13f);
  EXPECT_EQ(core::variant(13), Shown(*winder));

  // A text target changes nothing.
  winder->WindTo(core::variant("x"), false, true);
  // The refused text leaves the earlier target of 50 in place, and the 13 on the label stays too.
  EXPECT_EQ(core::variant(50), winder->GetTargetValue());

  // FinishCounting jumps; the label shows it at the next update.
  winder->FinishCounting();
  EXPECT_FALSE(winder->IsRunning());
  EXPECT_EQ(core::variant(13), Shown(*winder));
  winder->Update(0.01f);
  EXPECT_EQ(core::variant(50), Shown(*winder));

  // A float target shows decimals, at once with show.
  winder->WindTo(2.5f, false, true);
  EXPECT_EQ(core::variant(2.5f), Shown(*winder));
  EXPECT_EQ(core::variant(2.5f), winder->GetTargetValue());
}

// After 1 s at 10 a second the count stands at 10, so 90 remain. A new speed starts from there and
// not from 0: 90 / 45 = 2 s.
TEST_F(LabelWinderTest, ChangingTheSpeedDuringAWindRestartsItTowardsTheSameTarget) {
  auto winder = Winder(R"(wind_speed="10")");
  winder->WindTo(100, true, false);
  winder->Update(1.0f);
  winder->SetWindSpeed(45.0f);
  float step = 0.0f;
  float duration = 0.0f;
  winder->GetWindTiming(step, duration);
  EXPECT_FLOAT_EQ(45.0f, step);
  EXPECT_FLOAT_EQ(2.0f, duration);
  EXPECT_EQ(core::variant(100), winder->GetTargetValue());
  // The 2 s that speed 45 needs are over the new limit of 0.5 s, so the rate rises to 90 / 0.5 =
  // 180. No update ran in between, so the remaining way is still 90.
  winder->SetWindMaxTime(0.5f);
  winder->GetWindTiming(step, duration);
  EXPECT_FLOAT_EQ(180.0f, step);
  // A negative speed is stored as 0, as it is when it comes from an attribute.
  winder->SetWindSpeed(-3.0f);
  EXPECT_FLOAT_EQ(0.0f, winder->GetWindSpeed());
}

// A winder built in code goes through the same limits as one from a layout: the speed of -1
// becomes 0, while the longest time of 3 s is kept. Position, angle and string alias must reach
// the label inside it.
TEST_F(LabelWinderTest, TheCodeFormTakesItsDescription) {
  GuiLabelDesc desc;
  desc.string = "score";
  desc.angle = 30.0f;
  CGuiWinder winder(desc, 40.0f, 50.0f, -1.0f, 3.0f, 0);
  EXPECT_FLOAT_EQ(0.0f, winder.GetWindSpeed());
  EXPECT_FLOAT_EQ(3.0f, winder.GetWindMaxTime());
  EXPECT_FLOAT_EQ(40.0f, winder.GetLabel().GetX());
  EXPECT_FLOAT_EQ(30.0f, winder.GetLabel().GetAngle());
  EXPECT_EQ("score", winder.GetLabel().GetAlias());
}

// A width alone makes no box; the label is then placed by its anchor. Left and top give its
// position in both forms.
TEST_F(LabelWinderTest, ABoxWhenWidthAndHeightAreBothAboveZero) {
  const struct {
    const char* size;
    bool box;
  } cases[] = {{R"(width="100" height="20")", true}, {R"(width="100")", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    auto label = Make<CGuiLabel>(std::string(R"(<Control type="LABEL" id="L" string="score" left="30" top="40" )") +
                                 c.size + "/>");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(c.box, label->GetLabel().HasFixedBox());
    EXPECT_FLOAT_EQ(30.0f, label->GetLabel().GetX());
    EXPECT_FLOAT_EQ(40.0f, label->GetLabel().GetY());
  }
}

// A winder describes itself as a label and a button as a glyph. A style equal to the string is
// left out, and the angle appears among the attributes and not in the description.
TEST_F(LabelWinderTest, EachControlDescribesItself) {
  const struct {
    const char* control;
    std::string description;
    std::string attributes;
  } cases[] = {
      {R"(<Control type="PANEL" kind="0"/>)", R"(panel kind="0")", ""},
      {R"(<Control type="PANEL"/>)", "panel", ""},
      {R"(<Control type="IMAGE" sprite="blue"/>)", R"(image sprite="blue")", ""},
      {R"(<Control type="VIDEO" video="v.ogv"/>)", R"(video video="v.ogv")", ""},
      {R"(<Control type="EMITTER" emitter="sparks"/>)", R"(emitter emitter="sparks")", ""},
      {R"(<Control type="LABEL"/>)", R"(label string="")", ""},
      {R"(<Control type="LABEL" string="score" style="big" angle="12.5"/>)", R"(label string="score" style="big")",
       "angle=12.5"},
      {R"(<Control type="WINDER" string="score" style="score" angle="-90"/>)", R"(label string="score")", "angle=-90"},
      {R"(<Control type="GLYPH" kind="0"/>)", R"(glyph kind="0")", ""},
      {R"(<Control type="BUTTON" kind="0"/>)", R"(glyph kind="0")", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    // Parsed separately from the dialog, because Describe takes the attributes from the node it is
    // handed.
    CXmlNode node = XmlRoot(c.control);
    dialog = MakeDialog(c.control);
    ASSERT_EQ(1u, dialog->GetChildCount());
    AWidget& control = *dialog->GetChild(0);
    EXPECT_EQ(c.description, control.Describe(&node));
    // Without a node only the first word remains: panel kind="0" becomes panel. For a description
    // without a space, find returns npos and substr keeps the whole text.
    EXPECT_EQ(c.description.substr(0, c.description.find(' ')), control.Describe(nullptr));
    EXPECT_EQ(c.attributes, control.DescribeAttributes());
  }
}

// Nine controls are listed but only eight are built: the type "panel" in lower case is unknown, so
// it is reported and skipped while the others stay.
TEST_F(LabelWinderTest, TheRegistryBuildsEveryTypeAndNamesAreCaseSensitive) {
  dialog = MakeDialog(R"(<Control type="PANEL" id="a"/><Control type="IMAGE" id="b" sprite="blue"/>)"
                      R"(<Control type="VIDEO" id="c"/><Control type="EMITTER" id="d"/>)"
                      R"(<Control type="LABEL" id="e"/><Control type="WINDER" id="f"/>)"
                      R"(<Control type="GLYPH" id="g" kind="0"/><Control type="BUTTON" id="h" kind="0"/>)"
                      R"(<Control type="panel" id="i"/>)");
  EXPECT_EQ(8u, dialog->GetChildCount());
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiPanel>("a"));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiImage>("b"));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiVideo>("c"));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiEmitter>("d"));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiLabel>("e"));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiWinder>("f"));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiGlyph>("g"));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiButton>("h"));
  // The typed lookup also gives null when the id exists with another type. A winder holds a label
  // but is not found as a CGuiLabel.
  EXPECT_EQ(nullptr, dialog->FindWidget<CGuiImage>("c"));
  EXPECT_EQ(nullptr, dialog->FindWidget<CGuiLabel>("f"));
  EXPECT_EQ((std::vector<std::string>{"Error: unknown control type: panel"}), Warnings());
}

// Attributes that cannot be read fall back instead of failing: "soon" as a delay gives 0, "True"
// with a capital does not count as true, and the unknown mode "PUSH" leaves the button at CLICK.
TEST_F(LabelWinderTest, VisibilityTransparencyAndMalformedNumbers) {
  dialog =
      MakeDialog(R"(<Control type="IMAGE" id="shown" sprite="blue" left="100" top="100"/>)"
                 R"(<Control type="IMAGE" id="hidden" sprite="blue" visible="false"/>)"
                 R"(<Control type="IMAGE" id="never" sprite="blue" left="100" top="100" mouse_transparency="256"/>)"
                 R"(<Control type="IMAGE" id="soon" sprite="blue" mouse_hold_delay="soon" visible="True"/>)");
  EXPECT_TRUE(dialog->FindWidget("shown")->IsOpened());
  EXPECT_FALSE(dialog->FindWidget("hidden")->IsVisible());
  EXPECT_TRUE(dialog->FindWidget("shown")->ContainsPoint(108.0f, 108.0f));
  // This image has the same sprite and place as "shown", so mouse_transparency alone makes the
  // difference.
  EXPECT_FALSE(dialog->FindWidget("never")->ContainsPoint(108.0f, 108.0f));
  EXPECT_FLOAT_EQ(0.0f, dialog->FindWidget("soon")->GetMouseHoldDelay());
  EXPECT_FALSE(dialog->FindWidget("soon")->IsVisible());
  auto button = Make<CGuiButton>(R"(<Control type="BUTTON" id="B" kind="fade" mode="PUSH"/>)");
  EXPECT_EQ(CLICK, button->GetMode());
}

}  // namespace
}  // namespace zant::test
