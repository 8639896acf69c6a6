// Seeded runs over the text edit's characters and over the second controls' layout:
// every edited text stays valid UTF-8 within its length limit, and a scripted player
// clicking, dragging and typing leaves every control in a sound state. In `make test`
// they run a small fixed budget; ZANT_EDIT_SEEDS, ZANT_MONKEY_SEEDS and
// ZANT_MONKEY_FRAMES run them longer.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "ButtonFixture.h"
#include "core/utf8.h"
#include "engine/systems/values/ScopedValuesSystem.h"
#include "gui/controls/CGuiButtonGroup.h"
#include "gui/controls/CGuiCheckBox.h"
#include "gui/controls/CGuiTextEdit.h"
#include "gui/controls/CGuiTrackBar.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/FontData.h"
#include "tests/support/BuildTreePath.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::test {
namespace {

// An unset variable, text without a leading number, zero and negative values all give the
// fallback, so a bad setting cannot reduce a run to nothing.
unsigned FuzzBudget(const char* name, unsigned fallback) {
  const char* text = std::getenv(name);
  if (!text) return fallback;
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 ? static_cast<unsigned>(value) : fallback;
}

// Strict UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text) {
  // The index moves only at the end of the body, by the length of the sequence just checked, so
  // each pass starts on a lead byte. A stray continuation byte such as 0x80 matches no lead
  // pattern and fails.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    unsigned length = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails here, before the loop below would read past
    // it.
    if (i + length > text.size()) return false;
    for (unsigned k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // Indexed by sequence length: the smallest code that needs that many bytes. The pair C0 80
    // decodes to 0, below the 0x80 required for length 2, so the overlong form is refused.
    static const uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// A file that cannot be opened gives an empty string, not an error, so a caller that depends on
// the content has to check for that.
std::string ReadControlsFixture(const std::string& name) {
  std::ifstream in(zant::test::InBuildTree(ZANT_GUI_FIXTURE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ControlsFuzzTest : public ButtonTest {
protected:
  ControlsFuzzTest() {
    FontData font;
    FontGlyph glyph;
    glyph.unknown = false;
    glyph.rect = core::rect(0, 0, 6, 12);
    // Codes 32 to 299 and the four below get a glyph and the rest get none, so random characters
    // fall on both sides of what the font can show. The four include codes that take three and
    // four bytes in UTF-8.
    for (unsigned c = 32; c < 300; ++c) font.SetGlyph(c, glyph);
    for (unsigned c : {0x20ACu, 0x4E2Du, 0x1F600u, 0x10FFFFu}) font.SetGlyph(c, glyph);
    locale.fonts = {font};
  }
};

TEST_F(ControlsFuzzTest, EditedTextsStayValidWithinTheirLength) {
  const unsigned seeds = FuzzBudget("ZANT_EDIT_SEEDS", 20);
  static const char* const kMultibyte[] = {"", "a\xC3\xA9", "\xE2\x82\xAC\xE2\x82\xAC", "\xF0\x9F\x98\x80x"};
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The generator is seeded with the traced number, so a failing run can be repeated from its
    // seed.
    std::mt19937 random(seed);
    const auto flag = [&random](const char* name) {
      return std::string(" ") + name + "=\"" + (random() % 2 ? "1" : "0") + "\"";
    };
    // The range is -2 to 9, so zero and negative limits are tried as well. Under those, any growth
    // from typing fails the check below.
    const int max_length = static_cast<int>(random() % 12) - 2;
    const std::string attributes = flag("letters") + flag("digits") + flag("punctuation") + flag("others") +
                                   flag("password") + flag("lower") + flag("upper") + " max_length=\"" +
                                   std::to_string(max_length) + "\"";
    auto edit = Make<CGuiTextEdit>(R"(<Control type="EDIT" id="E" left="10" top="10" width="200" height="24")" +
                                   attributes + "/>");
    ASSERT_TRUE(edit);
    for (int step = 0; step < 300; ++step) {
      int c = 0;
      switch (random() % 6) {
        case 0:
          // Negative codes, -1 to -1000.
          c = -static_cast<int>(random() % 1000) - 1;
          break;
        case 1:
          c = static_cast<int>(random() % 0x110000);
          break;
        case 2:
          // The surrogate range D800 to DFFF, which has no valid UTF-8 form.
          c = 0xD800 + static_cast<int>(random() % 0x800);
          break;
        case 3:
          // Zero to five backspaces here and one more through the common call below, which often
          // runs past the start of the text.
          for (int n = static_cast<int>(random() % 6); n > 0; --n) edit->OnChar(8);
          c = 8;
          break;
        case 4:
          c = 32 + static_cast<int>(random() % 268);
          break;
        default:
          if (random() % 8 == 0) edit->SetText(kMultibyte[random() % std::size(kMultibyte)]);
          // The raw 32-bit number, mostly far outside Unicode and negative about half the time.
          c = static_cast<int>(random());
          break;
      }
      // Measured after any SetText above, so the comparison sees only what OnChar added. Lengths
      // are in characters, not bytes.
      const unsigned before = core::utf8_length(edit->GetText());
      edit->OnChar(c);
      if (step % 16 == 0) Frame(0, 0);
      const std::string& text = edit->GetText();
      ASSERT_TRUE(IsValidUtf8(text)) << c;
      // A text set from code may be longer than the limit; typing never grows past it.
      const unsigned after = core::utf8_length(text);
      if (after > before) {
        ASSERT_LE(static_cast<int>(after), max_length) << c;
      }
    }
  }
}

TEST_F(ControlsFuzzTest, AScriptedPlayerLeavesTheControlsSound) {
  AddPng("textures/atlas.png", 128, 64, 0xFF808080u);
  files->files["settings/graphics.xml"] = ReadControlsFixture("Settings/graphics.xml");
  files->files["settings/controls.xml"] = ReadControlsFixture("Settings/controls.xml");
  textures.LoadScript("Settings/graphics.xml");
  sprites.LoadScript("Settings/graphics.xml");
  kinds.LoadScript("Settings/controls.xml");
  ScopedValuesSystem values;
  values->CreateValue("demo_value", core::variant(0));
  const std::string layout = ReadControlsFixture("Settings/Scenes/layout_controls2.xml");
  ASSERT_FALSE(layout.empty());

  const unsigned seeds = FuzzBudget("ZANT_MONKEY_SEEDS", 3);
  const unsigned frames = FuzzBudget("ZANT_MONKEY_FRAMES", 300);
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The layout is parsed and the dialog built anew for each seed, so no control state carries
    // over from the last player.
    const CXmlFile file(layout, true);
    dialog = std::make_shared<CGuiDialog>(file.GetNode("/*").GetNode("Dialogs/Controls"), &receiver, AWidget::Opened);
    std::mt19937 random(seed);
    int x = 400;
    int y = 300;
    bool held = false;
    for (unsigned frame = 0; frame < frames; ++frame) {
      // Values 6 and 7 do nothing, so about a quarter of the frames only let time pass with the
      // pointer still.
      switch (random() % 8) {
        case 0:  // jump onto some control's area
          x = static_cast<int>(random() % 600);
          y = static_cast<int>(random() % 340);
          break;
        case 1:
        case 2:  // drag a little
          // Moves by -20 to 20 across but only -5 to 5 down, so a drag tends to stay on one
          // control. Nothing clamps the position, and it may wander off the screen.
          x += static_cast<int>(random() % 41) - 20;
          y += static_cast<int>(random() % 11) - 5;
          break;
        case 3:
          held = !held;
          input.Hold(0, held);
          break;
        case 4:
          // Codes 0 to 139 take in control characters and a few above ASCII as well as printable
          // ones.
          input.Type(static_cast<int>(random() % 140));
          break;
        case 5:
          input.Type(random() % 2 ? 13 : 8);
          break;
        default:
          break;
      }
      Frame(x, y, 0.016f);
      // Drawing every frame takes the render code through each state the player reaches, not just
      // the last.
      kernel::graphics->BeginScene(nullptr);
      dialog->Render();
      kernel::graphics->EndScene();
    }
    auto edit = dialog->FindWidget<CGuiTextEdit>("ID_NAME");
    ASSERT_TRUE(edit);
    EXPECT_TRUE(IsValidUtf8(edit->GetText()));
    EXPECT_LE(core::utf8_length(edit->GetText()), 12u);
    auto track = dialog->FindWidget<CGuiTrackBar>("ID_TRACK");
    EXPECT_GE(track->GetValue(), 0);
    EXPECT_LE(track->GetValue(), 100);
    auto group = dialog->FindWidget<CGuiButtonGroup>("ID_GROUP");
    EXPECT_NE(CGuiButtonGroup::kNone, group->GetSelectedKey());
    // The dialog is a fixture member and would outlive the local values system, so it is released
    // before that goes.
    dialog.reset();
  }
}

}  // namespace
}  // namespace zant::test
