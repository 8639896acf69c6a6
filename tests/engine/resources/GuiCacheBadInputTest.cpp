// The GUI kinds cache over damaged copies of the engine fixture's controls.xml: every
// attribute replaced in turn by empty, non-numeric, negative, huge, NaN and very long text;
// each element removed in turn; include chains and cycles; the file cut short and with
// bytes flipped. Each must load and answer lookups without a sanitizer report; the only
// exception allowed is the fatal report of one of the four structural checks.
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GuiCacheFixture.h"
#include "core/crush_exception.h"
#include "resources/GuiIndicatorDesc.h"
#include "tests/support/BuildTreePath.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNodeList.h"

namespace zant::test {
namespace {

std::string FixtureControls() {
  std::ifstream in(zant::test::InBuildTree(ZANT_ENGINE_FIXTURE_SOURCE) + "/Settings/controls.xml");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsStructuralReport(const std::string& text) {
  return text == "sprite_node.IsValid()" || text == "!desc.normal_sprite.empty()" || text == "box_node.IsValid()" ||
         text == "check_node.IsValid()";
}

class GuiCacheBadInputTest : public GuiCacheFixture {
protected:
  // Loads the text as controls.xml into a fresh cache and looks every family up.
  void LoadAndLookUp(const std::string& text, const std::string& what) {
    AddFile("controls.xml", text);
    xml.Clear();
    try {
      auto cache = Make();
      for (const char* name : {"0", "frame", "toggle", "icon", "vertical", "steps", "plain", "single", "nope"}) {
        cache->GetPanelKind(name);
        cache->GetGlyphKind(name);
        cache->GetButtonKind(name);
        cache->GetTrackBarKind(name);
        cache->GetProgressBarKind(name);
        cache->GetCheckBoxKind(name);
        const GuiIndicatorDesc* indicator = cache->GetIndicatorKind(name);
        if (indicator) {
          EXPECT_LE(indicator->states.size(), 1001u) << what;
        }
      }
    } catch (const core::crush_exception& e) {
      EXPECT_TRUE(IsStructuralReport(e.what())) << what << ": " << e.what();
    }
    log->Clear();
  }
};

TEST_F(GuiCacheBadInputTest, EveryAttributeReplacedInTurn) {
  const std::string original = FixtureControls();
  ASSERT_FALSE(original.empty());
  const std::regex attribute(R"re(([A-Za-z_]+)="([^"]*)")re");
  const std::vector<std::string> values = {"", "x", "-1", "1e30", "nan", "99999999", std::string(300, 'w')};
  for (auto it = std::sregex_iterator(original.begin(), original.end(), attribute); it != std::sregex_iterator();
       ++it) {
    const std::smatch& match = *it;
    for (std::string value : values) {
      // A huge index is a huge state vector by design, not a finding.
      if (match[1] == "index" && value == "99999999") value = "1000";
      std::string text = original;
      text.replace(static_cast<size_t>(match.position(2)), static_cast<size_t>(match.length(2)), value);
      LoadAndLookUp(text, match.str(0) + " -> " + value.substr(0, 20));
    }
  }
}

TEST_F(GuiCacheBadInputTest, EachElementRemovedInTurn) {
  const std::string original = FixtureControls();
  CXmlFile counted(original, true);
  const unsigned count = counted.GetNodes("//*").GetCount();
  ASSERT_GT(count, 20u);
  for (unsigned i = 1; i < count; ++i) {
    CXmlFile file(original, true);
    file.GetNodes("//*").GetNode(i).Remove();
    StringWriteData out;
    ASSERT_TRUE(file.SaveTo(&out));
    LoadAndLookUp(out.text, "element " + std::to_string(i) + " removed");
  }
}

TEST_F(GuiCacheBadInputTest, TruncatedAndFlipped) {
  const std::string original = FixtureControls();
  for (size_t cut = 0; cut < original.size(); cut += 97)
    LoadAndLookUp(original.substr(0, cut), "cut " + std::to_string(cut));
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    std::string text = original;
    for (int flip = 0; flip < 4; ++flip) text[random() % text.size()] ^= static_cast<char>(1u << (random() % 8));
    LoadAndLookUp(text, "flips of round " + std::to_string(round));
  }
}

TEST_F(GuiCacheBadInputTest, IncludeChainsAndCycles) {
  for (int i = 0; i < 50; ++i)
    AddScript("chain" + std::to_string(i) + ".xml",
              (i + 1 < 50 ? "<Include file=\"chain" + std::to_string(i + 1) + ".xml\"/>" : std::string()) +
                  "<Panels><Panel kind=\"p" + std::to_string(i) + "\"/></Panels>");
  AddScript("cycle_a.xml", R"(<Include file="cycle_b.xml"/><Panels><Panel kind="a"/></Panels>)");
  AddScript("cycle_b.xml", R"(<Include file="cycle_a.xml"/><Panels><Panel kind="b"/></Panels>)");
  auto cache = Make(nullptr);
  cache->LoadScript("chain0.xml");
  EXPECT_NE(nullptr, cache->GetPanelKind("p49"));
  EXPECT_NE(nullptr, cache->GetPanelKind("p0"));
  cache->LoadScript("cycle_a.xml");
  EXPECT_NE(nullptr, cache->GetPanelKind("a"));
  EXPECT_NE(nullptr, cache->GetPanelKind("b"));
}

}  // namespace
}  // namespace zant::test
