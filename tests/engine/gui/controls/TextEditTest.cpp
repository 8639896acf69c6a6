// The text edit: the character table (classes, limits, font, case, encoding), Enter and
// ESC, focus dropped mid-frame, what the label shows, and the cursor's blink.
#include "ButtonFixture.h"
#include "core/utf8.h"
#include "gui/controls/CGuiTextEdit.h"
#include "objects/FontData.h"

namespace zant::test {
namespace {

// Feeds characters to a text edit and checks the text, the events it sends and what its label
// shows. Most tests call OnChar directly, which works without focus; one goes through the mouse
// and the input queue to cover what happens within a frame. A frame has to run between setting the
// text and reading the label or testing the width limit, since the label is laid out there. The
// receiver collects events until Take empties it, so tests take them at the point from which they
// want to count.
class TextEditTest : public ButtonTest {
protected:
  // Sets up two fonts that the tests pick by index. Font 0 has the codes 32 to 127 and three
  // characters beyond them, font 1 only 32 to 127, so code 233 can be typed with the first and not
  // with the second.
  TextEditTest() {
    FontData full;
    FontGlyph glyph;
    // Marks the glyph as present in the font; the same glyph then serves for each code.
    glyph.unknown = false;
    glyph.rect = core::rect(0, 0, 6, 12);
    for (unsigned c = 32; c < 128; ++c) full.SetGlyph(c, glyph);
    for (unsigned c : {201u, 233u, 0x20ACu}) full.SetGlyph(c, glyph);
    FontData ascii;
    for (unsigned c = 32; c < 128; ++c) ascii.SetGlyph(c, glyph);
    locale.fonts = {full, ascii};
  }
  std::shared_ptr<CGuiTextEdit> Edit(const std::string& attributes = "") {
    return Make<CGuiTextEdit>(R"(<Control type="EDIT" id="E" left="100" top="100" width="200" height="24" )" +
                              attributes + "/>");
  }
};

TEST_F(TextEditTest, CharacterTable) {
  struct Case {
    const char* name;
    const char* attributes;
    int font;
    const char* before;
    int code;
    const char* after;
    const char* event;  // "" for none
  };
  // Refusals come in two sorts. Control codes, a backspace on empty text and a full length limit
  // change nothing and send nothing, while a character turned away by its class, the font or its
  // code sends text_rejected. A malformed max_length acts as 0. Code 127 falls under others and
  // 233 under letters, and upper wins when both cases are asked for.
  const Case cases[] = {
      {"defaults", "", 0, "ab", 'c', "abc", "text_changed:E"},
      {"max_length 3", R"(max_length="3")", 0, "abc", 'd', "abc", ""},
      {"max_length malformed", R"(max_length="x")", 0, "", 'd', "", ""},
      {"backspace on empty", "", 0, "", 8, "", ""},
      {"backspace over two bytes", "", 0, "a\xC3\xA9", 8, "a", "text_changed:E"},
      {"tab", "", 0, "ab", 9, "ab", ""},
      {"control 1", "", 0, "ab", 1, "ab", ""},
      {"control 31", "", 0, "ab", 31, "ab", ""},
      {"negative", "", 0, "ab", -5, "ab", ""},
      {"bar", "", 0, "", '|', "", "text_rejected:E"},
      {"space is punctuation", R"(punctuation="0" others="1")", 0, "", ' ', "", "text_rejected:E"},
      {"letters off", R"(letters="0")", 0, "", 233, "", "text_rejected:E"},
      {"others off", R"(others="0")", 0, "", 127, "", "text_rejected:E"},
      {"font lacks the glyph", "", 1, "", 233, "", "text_rejected:E"},
      {"upper", R"(upper="1")", 0, "", 'a', "A", "text_changed:E"},
      {"lower and upper", R"(lower="1" upper="1")", 0, "", 'a', "A", "text_changed:E"},
      {"lower leaves above 127", R"(lower="1")", 0, "", 201, "\xC3\x89", "text_changed:E"},
      {"lower", R"(lower="1")", 0, "", 'Q', "q", "text_changed:E"},
      {"surrogate", "", 0, "", 0xD800, "", "text_rejected:E"},
      {"beyond unicode", R"(others="1")", 0, "", 0x110000, "", "text_rejected:E"},
      {"digits off", R"(digits="0")", 0, "", '7', "", "text_rejected:E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the edit is made, so that the new control is created with the font of this case.
    locale.default_style.font = c.font;
    auto edit = Edit(c.attributes);
    ASSERT_TRUE(edit);
    edit->SetText(c.before);
    Frame(0, 0);
    // Drops whatever was sent while the edit was made and filled, so that only the events of the
    // one OnChar below are compared.
    receiver.Take();
    edit->OnChar(c.code);
    EXPECT_EQ(c.after, edit->GetText());
    const std::vector<std::string> heard = receiver.Take();
    EXPECT_EQ(c.event[0] == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.event}, heard);
  }
}

TEST_F(TextEditTest, WidthLimitUsesTheLabelAsLastLaidOut) {
  // Measures the real width of four characters, so the limits below hold whatever the label adds
  // to the glyphs.
  auto probe = Edit();
  probe->SetText("abcd");
  Frame(0, 0);
  const core::rect bounds = probe->GetLabel().GetBounds();
  const float width = bounds.right - bounds.left;
  ASSERT_GT(width, 0.0f);
  // Just inside the limit W > max_width - W / 4 / 2 refuses the next character.
  const int refusing = static_cast<int>(width + width / 8.0f) - 1;
  auto edit = Edit(R"(max_width=")" + std::to_string(refusing) + R"(")");
  edit->SetText("abcd");
  Frame(0, 0);
  edit->OnChar('e');
  EXPECT_EQ("abcd", edit->GetText());
  auto roomy = Edit(R"(max_width=")" + std::to_string(refusing + 2) + R"(")");
  roomy->SetText("abcd");
  Frame(0, 0);
  roomy->OnChar('e');
  EXPECT_EQ("abcde", roomy->GetText());
  // A malformed limit reads 0: only the first character fits.
  auto tight = Edit(R"(max_width="x")");
  tight->OnChar('a');
  // The limit looks at the last layout. This frame gives the label the width of "a", which is what
  // turns 'b' away.
  Frame(0, 0);
  tight->OnChar('b');
  EXPECT_EQ("a", tight->GetText());
}

TEST_F(TextEditTest, EnterAndEscape) {
  auto edit = Edit();
  edit->SetFocus();
  // The braces make each element an int, as the list needs a single type.
  for (int c : {int{'a'}, int{'b'}, 13}) edit->OnChar(c);
  EXPECT_FALSE(edit->IsFocused());
  EXPECT_EQ((std::vector<std::string>{"text_changed:E", "text_changed:E", "text_done:E"}), receiver.Take());
  edit->SetFocus();
  // ESC puts back "ab", the text from before this round of typing. That is a change too, hence the
  // second text_changed before text_done.
  for (int c : {int{'c'}, 27}) edit->OnChar(c);
  EXPECT_EQ("ab", edit->GetText());
  EXPECT_FALSE(edit->IsFocused());
  EXPECT_EQ((std::vector<std::string>{"text_changed:E", "text_changed:E", "text_done:E"}), receiver.Take());
  // ResetText also sets the text that ESC returns to, so the 'y' is undone to "zz" and not to
  // "ab".
  edit->ResetText("zz");
  edit->OnChar('y');
  edit->OnChar(27);
  EXPECT_EQ("zz", edit->GetText());
}

TEST_F(TextEditTest, CharactersAfterEnterInTheSameFrameAreDropped) {
  auto edit = Edit();
  // Focus is won by a full click inside the control, with a frame for each state of the button.
  Frame(150, 110);
  Press(0);
  Frame(150, 110);
  Release(0);
  Frame(150, 110);
  ASSERT_TRUE(edit->IsFocused());
  // All three wait in the input for the same frame. Enter drops the focus after 'a', so 'x' no
  // longer has an edit to go to.
  for (int c : {int{'a'}, 13, int{'x'}}) input.Type(c);
  Frame(150, 110);
  EXPECT_EQ("a", edit->GetText());
  // The dropped character must not turn up a frame later either.
  Frame(150, 110);
  EXPECT_EQ("a", edit->GetText());
}

TEST_F(TextEditTest, ShownTextDoublesBarsOrShowsStars) {
  auto edit = Edit();
  // SetText accepts the bar that typing refuses. It is doubled only in the shown text.
  edit->SetText("a|b");
  Frame(0, 0);
  EXPECT_EQ("a||b", edit->GetShownText());
  EXPECT_EQ("a||b", edit->GetLabel().GetParam(0).ToString());
  edit->SetText("100%s");
  Frame(0, 0);
  // The text goes in as a parameter of the label and not as its format, so a percent sign comes
  // out unchanged.
  EXPECT_EQ("100%s", edit->GetLabel().GetFormattedText());
  auto secret = Edit(R"(password="1")");
  // Six bytes but three characters, of one, two and three bytes: there is one star for each
  // character.
  secret->SetText("a\xC3\xA9\xE2\x82\xAC");
  Frame(0, 0);
  EXPECT_EQ("***", secret->GetShownText());
}

TEST_F(TextEditTest, CursorBlinksOnlyWhileFocused) {
  auto edit = Edit();
  // The phase runs without focus as well. At 0.4 the cursor would be in its shown part, so only
  // the missing focus hides it.
  Frame(0, 0, 0.4f);
  EXPECT_FALSE(edit->IsCursorVisible());
  edit->SetFocus();
  // The phase goes on: 0.4 + 0.1 = 0.5 (shown), 0.6 -> 0.0 (hidden), 0.2, 0.4 (shown).
  const std::pair<float, bool> steps[] = {{0.1f, true}, {0.1f, false}, {0.2f, false}, {0.2f, true}};
  for (const auto& [dt, shown] : steps) {
    Frame(0, 0, dt);
    EXPECT_EQ(shown, edit->IsCursorVisible()) << dt;
  }
  edit->KillFocus();
  // No time passes, so the phase stays where the cursor was just visible, and losing the focus
  // alone has to hide it.
  Frame(0, 0, 0.0f);
  EXPECT_FALSE(edit->IsCursorVisible());
}

}  // namespace
}  // namespace zant::test
