// The GUI fixture's layout and kinds, mutated from seeds (bit flips, truncation, numbers
// replaced by 0, -1, 1e30, NaN or huge counts), loaded into a dialog through the registry
// and run for ten frames of input, update and drawing. A built dialog, a logged warning or
// the documented fatal report (a malformed document, a glyph kind without its sprites) are
// the only outcomes; a sanitizer report or a hang fails.
// Sizes of controls and panels take values up to 4096 rather than huge ones (their piece
// counts follow the size by design), so do corner offsets, texture rectangles and
// margins, and the glass stays stretched; border tile lengths may still be 0, negative or
// not a number. ZANT_LAYOUT_SEEDS runs more seeds than the default budget.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "ControlFixture.h"
#include "core/crush_exception.h"
#include "engine/systems/values/ScopedValuesSystem.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "support/LayoutMutation.h"
#include "support/ScopedEnv.h"
#include "tests/support/BuildTreePath.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::test {
namespace {

std::string ReadGuiFixture(const std::string& name) {
  std::ifstream in(zant::test::InBuildTree(ZANT_GUI_FIXTURE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LayoutMutationTest : public ControlTest {
protected:
  LayoutMutationTest() {
    AddPng("textures/atlas.png", 128, 64, 0xFF808080u);
    files->files["settings/graphics.xml"] = ReadGuiFixture("Settings/graphics.xml");
    textures.LoadScript("Settings/graphics.xml");
    sprites.LoadScript("Settings/graphics.xml");
    particles.known = {"sparks"};
  }

  enum class Outcome { built, warned, fatal };

  // Loads the kinds and the layout's dialog and runs ten frames; the plain function a
  // fuzzer would call with the two buffers.
  Outcome LoadAndRun(const std::string& layout, const std::string& kinds_text, unsigned seed) {
    return LoadAndRun(layout, kinds_text, seed, "Dialogs/Controls");
  }
  Outcome LoadAndRun(const std::string& layout, const std::string& kinds_text, unsigned seed,
                     const std::string& dialog_path) {
    const std::string kinds_name = "kinds" + std::to_string(seed) + ".xml";
    files->files[kinds_name] = kinds_text;
    log->Clear();
    try {
      kinds.LoadScript(kinds_name.c_str());
      const CXmlFile file(layout, true);
      const CXmlNode element = file.GetNode("/*").GetNode(dialog_path);
      dialog = std::make_shared<CGuiDialog>(element, &receiver, AWidget::Opened);
      std::mt19937 pointer(seed);
      for (int frame = 0; frame < 10; ++frame) {
        input.Hold(0, (pointer() % 3) == 0);
        input.Hold(1, (pointer() % 5) == 0);
        if (pointer() % 4 == 0) input.Type(static_cast<int>(pointer() % 300));
        Frame(static_cast<int>(pointer() % 800), static_cast<int>(pointer() % 600), 0.016f);
        kernel::graphics->BeginScene(nullptr);
        dialog->Render();
        kernel::graphics->EndScene();
      }
      dialog->SetPosition(13.0f, 7.0f);
      dialog.reset();
    } catch (const core::crush_exception&) {
      dialog.reset();
      kinds.Clear();
      return Outcome::fatal;
    }
    kinds.Clear();
    return Warnings().empty() ? Outcome::built : Outcome::warned;
  }
};

TEST_F(LayoutMutationTest, MutatedLayoutsAndKindsBuildWarnOrFailFatally) {
  ScopedEnv no_box("ZANT_NO_MESSAGE_BOX", "1");
  const std::string layout = ReadGuiFixture("Settings/Scenes/layout_controls.xml");
  const std::string kinds_text = ReadGuiFixture("Settings/controls.xml");
  ASSERT_FALSE(layout.empty());
  ASSERT_FALSE(kinds_text.empty());
  // Unmutated, only the clip is missing here.
  EXPECT_EQ(Outcome::warned, LoadAndRun(layout, kinds_text, 0));
  EXPECT_EQ((std::vector<std::string>{"Video 'Video/clip.ogv' shows no picture: cannot open the file."}), Warnings());

  const unsigned seeds = LayoutSeedCount(40);
  int outcomes[3] = {};
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    std::mt19937 random(seed);
    const bool mutate_layout = (random() % 2) == 0;
    const std::string mutated_layout = mutate_layout ? MutateLayoutText(layout, random) : layout;
    const std::string mutated_kinds = mutate_layout ? kinds_text : MutateLayoutText(kinds_text, random);
    SCOPED_TRACE("seed " + std::to_string(seed));
    ++outcomes[static_cast<int>(LoadAndRun(mutated_layout, mutated_kinds, seed))];
  }
  RecordProperty("built", outcomes[0]);
  RecordProperty("warned", outcomes[1]);
  RecordProperty("fatal", outcomes[2]);
}

// The second controls' layout (edit, check box, track bar, progress bars, indicator,
// pages, button group) the same way. Its indicator names a value the game creates; a
// mutated name is the values system's fatal report, as is a page control left without
// pages or a check box kind without Box or Check.
TEST_F(LayoutMutationTest, MutatedLayoutsOfTheSecondControlsBuildWarnOrFailFatally) {
  ScopedEnv no_box("ZANT_NO_MESSAGE_BOX", "1");
  ScopedValuesSystem values;
  values->CreateValue("demo_value", core::variant(40));
  const std::string layout = ReadGuiFixture("Settings/Scenes/layout_controls2.xml");
  const std::string kinds_text = ReadGuiFixture("Settings/controls.xml");
  ASSERT_FALSE(layout.empty());
  EXPECT_EQ(Outcome::built, LoadAndRun(layout, kinds_text, 0));
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();

  const unsigned seeds = LayoutSeedCount(40);
  int outcomes[3] = {};
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    std::mt19937 random(seed + 100000u);
    const bool mutate_layout = (random() % 2) == 0;
    const std::string mutated_layout = mutate_layout ? MutateLayoutText(layout, random) : layout;
    const std::string mutated_kinds = mutate_layout ? kinds_text : MutateLayoutText(kinds_text, random);
    SCOPED_TRACE("seed " + std::to_string(seed));
    ++outcomes[static_cast<int>(LoadAndRun(mutated_layout, mutated_kinds, seed))];
  }
  RecordProperty("built", outcomes[0]);
  RecordProperty("warned", outcomes[1]);
  RecordProperty("fatal", outcomes[2]);
}

}  // namespace
}  // namespace zant::test
