// The button state machine over scripted frames: which events the receiver hears, in
// order, which sounds play, and the state and lock the button ends in.
#include <sstream>

#include "ButtonFixture.h"
#include "gui/controls/CGuiGlyph.h"

namespace zant::test {
namespace {

using Strings = std::vector<std::string>;

// Runs scripts of words against a glyph. The pointer's place is remembered between calls, so a
// second script carries on where the first stopped.
class ButtonStateTest : public ButtonTest {
protected:
  // Tokens: "in" / "out" move the pointer over the glyph or away (one frame each), "down"
  // and "up" the left button, "rdown" and "rup" the right one (one frame each), "push",
  // "push_silent" and "unpush" call SetPushed, "disable" and "enable" the widget's own,
  // "=N" asserts the state.
  void Run(AGuiBaseButton& button, const std::string& tokens) {
    std::istringstream words(tokens);
    std::string word;
    while (words >> word) {
      if (word == "in") {
        // Inside the 40 × 40 glyph at 100, 100, which ends at 140; the 400 used for "out" is well
        // clear of it.
        _x = _y = 120;
        Frame(_x, _y);
      } else if (word == "out") {
        _x = _y = 400;
        Frame(_x, _y);
      } else if (word == "down" || word == "up" || word == "rdown" || word == "rup") {
        // A leading r means mouse button 1, otherwise 0. The frame runs at the remembered place,
        // so "out up" releases outside the glyph.
        const int mouse_button = word[0] == 'r' ? 1 : 0;
        input.Hold(mouse_button, word == "down" || word == "rdown");
        Frame(_x, _y);
      } else if (word == "push") {
        // The calls made on the widget run no frame, so their effect must be there at once or
        // appear with the next pointer or button word.
        button.SetPushed(true, false);
      } else if (word == "push_silent") {
        button.SetPushed(true, true);
      } else if (word == "unpush") {
        button.SetPushed(false, false);
      } else if (word == "disable") {
        button.Disable();
      } else if (word == "enable") {
        button.Enable();
      } else if (word[0] == '=') {
        EXPECT_EQ(std::stoi(word.substr(1)), button.GetState()) << "at " << word;
      } else {
        // A mistyped word fails the test instead of being skipped and quietly weakening the case.
        ADD_FAILURE() << "unknown token " << word;
      }
    }
  }

private:
  // Kept across the cases of one test too, so a script should say "in" or "out" before its first
  // button word.
  int _x = 400;
  int _y = 400;
};

// A click needs the release to be inside: leaving first gives a release without a click, and a
// locked glyph then goes back to 2. The right button sends its own button_ events and neither
// locks nor plays a sound. A selected RADIO glyph clicked again still reports the click, but stays
// locked and silent. The second argument of SetPushed mutes only the sound, not the events.
TEST_F(ButtonStateTest, ModesAndInputGiveEventsSoundsStateAndLock) {
  // `setup` brings the glyph into its starting state and its events are thrown away; `events` and
  // `sounds` belong to `steps` alone. The states are 0 normal, 1 hover, 2 pressed and 3 disabled.
  const struct {
    const char* name;
    const char* mode;
    const char* setup;
    const char* steps;
    Strings events;
    Strings sounds;
    int state;
    bool locked;
  } cases[] = {
      {"CLICK: enter, down, up inside",
       "CLICK",
       "",
       "in down up",
       {"enter:G", "press:G", "release:G", "click:G"},
       {"hover", "press"},
       1,
       false},
      {"CLICK: down, leave, up outside",
       "CLICK",
       "in",
       "down out up",
       {"press:G", "leave:G", "release:G"},
       {"press"},
       0,
       false},
      {"LOCK: one click", "LOCK", "in", "down up", {"press:G", "release:G", "click:G", "lock:G"}, {"press"}, 2, true},
      {"LOCK: second click",
       "LOCK",
       "in down up",
       "down up",
       {"press:G", "release:G", "click:G", "unlock:G"},
       {"press"},
       1,
       false},
      {"LOCK (locked): down, leave, up outside",
       "LOCK",
       "in down up",
       "down out up",
       {"press:G", "leave:G", "release:G"},
       {"press"},
       2,
       true},
      {"RADIO: one click", "RADIO", "in", "down up", {"press:G", "release:G", "click:G", "lock:G"}, {"press"}, 2, true},
      {"RADIO (selected): click again",
       "RADIO",
       "in down up",
       "down up",
       {"press:G", "release:G", "click:G"},
       {},
       2,
       true},
      {"CLICK: right down, up inside",
       "CLICK",
       "in",
       "rdown rup",
       {"button_down1:G", "button_up1:G", "button_click1:G"},
       {},
       1,
       false},
      {"LOCK: right down, up inside",
       "LOCK",
       "in",
       "rdown rup",
       {"button_down1:G", "button_up1:G", "button_click1:G"},
       {},
       1,
       false},
      {"RADIO: right down, up outside",
       "RADIO",
       "in",
       "rdown out rup",
       {"button_down1:G", "leave:G", "button_up1:G"},
       {},
       0,
       false},
      {"RADIO: SetPushed(true, true)", "RADIO", "", "push_silent", {"press:G", "lock:G"}, {}, 2, true},
      {"LOCK: SetPushed(true, false)", "LOCK", "", "push", {"press:G", "lock:G"}, {"press"}, 2, true},
      {"LOCK (locked, hovered): SetPushed(false, false)",
       "LOCK",
       "in down up",
       "unpush",
       {"release:G", "click:G", "unlock:G"},
       {},
       1,
       false},
      {"CLICK (hovered): Disable, then Enable between input steps",
       "CLICK",
       "in",
       "disable =3 enable in",
       {},
       {},
       1,
       false},
      {"LOCK (hovered): Disable, then Enable between input steps",
       "LOCK",
       "in",
       "disable =3 enable in",
       {},
       {},
       1,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Kind "0" is a CLICK glyph, so the LOCK and RADIO cases also rely on the layout's mode
    // overriding the kind's.
    auto glyph = Make<CGuiGlyph>(std::string(R"(<Control type="GLYPH" id="G" kind="0" left="100" top="100" )") +
                                 R"(width="40" height="40" mode=")" + c.mode + R"("/>)");
    ASSERT_NE(nullptr, glyph);
    // Starts with the pointer away, so that the first "in" is a real entry.
    Frame(400, 400);
    Run(*glyph, c.setup);
    receiver.heard.clear();
    receivers.media.sounds.clear();
    Run(*glyph, c.steps);
    EXPECT_EQ(c.events, receiver.heard);
    EXPECT_EQ(c.sounds, receivers.media.sounds);
    EXPECT_EQ(c.state, glyph->GetState());
    EXPECT_EQ(c.locked, glyph->IsLocked());
    // Lets go of both buttons and moves the pointer off, so nothing held or hovered carries over
    // into the next case.
    input.Hold(0, false);
    input.Hold(1, false);
    Frame(400, 400);
  }
}

TEST_F(ButtonStateTest, WithoutAReceiverNothingIsSentAndTheStatesStillChange) {
  auto glyph = Make<CGuiGlyph>(R"(<Control type="GLYPH" id="G" kind="0" left="100" top="100" mode="LOCK"/>)");
  ASSERT_NE(nullptr, glyph);
  // Built directly with a null receiver: the push must still change the state without anything to
  // notify. The fixture's receiver hears nothing either.
  CGuiGlyph bare(kinds.GetGlyphKind("0"), 100.0f, 100.0f, nullptr, 40.0f, 40.0f, 0);
  bare.SetPushed(true, false);
  EXPECT_TRUE(bare.IsPressed());
  EXPECT_TRUE(receiver.heard.empty());
}

// An empty mode counts as not given, and the words are case-sensitive, so "radio" does not select
// RADIO.
TEST_F(ButtonStateTest, TheKindsModeUnlessTheNodeNamesOneAndUnknownWordsClick) {
  const struct {
    const char* attribute;
    int mode;
  } cases[] = {{"", CLICK},
               {R"(mode="")", CLICK},
               {R"(mode="RADIO")", RADIO},
               {R"(mode="radio")", CLICK},
               {R"(mode="LOCK")", LOCK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    auto glyph = Make<CGuiGlyph>(std::string(R"(<Control type="GLYPH" id="G" kind="0" )") + c.attribute + "/>");
    ASSERT_NE(nullptr, glyph);
    EXPECT_EQ(c.mode, glyph->GetMode());
  }
  // Defines kind "0" again as LOCK. With a CLICK kind, falling back to the kind and falling back
  // to CLICK look the same; now an empty mode must give LOCK.
  LoadKinds(R"(<Glyphs><Glyph kind="0" mode="LOCK"><Sprite normal="blue"/></Glyph></Glyphs>)");
  auto glyph = Make<CGuiGlyph>(R"(<Control type="GLYPH" id="G" kind="0" mode=""/>)");
  EXPECT_EQ(LOCK, glyph->GetMode());
}

}  // namespace
}  // namespace zant::test
