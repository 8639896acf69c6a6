// The shared dialogs' registry on the headless engine over small layouts the cases write:
// the parts it builds, the pruning of tagged nodes by the trophies switch (nested ones
// too), the hint dialog of each hint type with its rewards, the moves from scene to
// scene, the closing, the intro and outro on demand with their sound groups, and the
// debug resource key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CommonDialogsFixtures.h"
#include "CommonDialogsLayoutHarness.h"
#include "DialogTestKit.h"
#include "IntroDoubles.h"
#include "core/variant.h"
#include "gui/CGuiDialog.h"
#include "gui/CGuiDialogEx.h"
#include "gui/controls/CGuiCheckBox.h"
#include "gui/controls/CGuiLabel.h"
#include "gui/controls/CGuiPageControl.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "resources/ISoundCache.h"
#include "resources/resources.h"
#include "scenes/common/adventure_top_panel.h"
#include "scenes/common/common_dialogs.h"
#include "scenes/common/epoch_selector_dialog.h"
#include "scenes/common/help_dialog.h"
#include "scenes/common/info_hint_dialog.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/more_games_dialog.h"
#include "scenes/common/pause_dialog.h"
#include "scenes/common/tutorial_hint_dialog.h"
#include "scenes/game/depots/depot_providers.h"
#include "support/GameFixture.h"
#include "support/RecordingLog.h"
#include "support/TestImages.h"
#include "support/XmlText.h"
#include "systems/CGameValue.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/user.h"
#include "user/user_event_data.h"
#include "xml/CXmlFile.h"

namespace zant::test {
namespace common_dialogs_test {

// Builds CCommonDialogs from layouts written as text and checks which dialogs it attaches to a
// scene and what they hold. CommonDialogsTest starts the engine over those files and records the
// log, and LoadAttached gives a case a new registry under `scene`. Two derived fixtures add an
// event depot for the hint rewards and a sound double for the intro and outro. Where the result
// depends on a dialog's own behaviour, a case builds a twin from the same element and compares the
// two. Cases that load several registries detach each with SetParent(nullptr) before the next.
constexpr const char* kUnknownHint = "Unknown hint type encountered.";

// The attach order of the registry's dialogs, by the ids the layout gives them.
// Part 1's four first, then part 2's six.
const std::vector<std::string> kAttachOrder = {
    "game_top_panel", "pause",       "help",           "epoch_selector", "info_hint",
    "city_hint",      "trophy_hint", "game_mode_hint", "tutorial_hint",  "tutorial_video_hint"};
// Splits kAttachOrder between the two parts. It is also the index where the more-games dialog
// goes, right after epoch_selector.
constexpr size_t kFirstPartCount = 4;

// An empty tag writes no attribute at all, which makes the control an untagged one that pruning
// has to leave alone.
std::string Label(const std::string& id, const std::string& tag = "") {
  return R"(<Control type="LABEL" id=")" + id + "\"" + (tag.empty() ? "" : " tag=\"" + tag + "\"") + "/>";
}

// One control of each tag and an untagged one.
std::string TaggedLabels(const std::string& prefix) {
  // The id ends with the side it is tagged for: the prefix "page" gives page_plain, page_zolv and
  // page_not_zolv.
  return Label(prefix + "_plain") + Label(prefix + "_zolv", "zolv") + Label(prefix + "_not_zolv", "not_zolv");
}

// Three pages of hints; the first carries tagged controls.
std::string HintPages() {
  return R"(<Control type="PAGECONTROL" id="ID_HINTS"><Page id="p0">)" + TaggedLabels("page") +
         R"(</Page><Page id="p1"/><Page id="p2"/></Control>)";
}

std::string Dialog(const std::string& element, const std::string& id, const std::string& body) {
  return "<" + element + " id=\"" + id + R"(" left="100" top="100" width="400" height="300">)" + body + "</" + element +
         ">";
}

// ID_COINS and ID_POINTS are the labels the rewards cases read back.
std::string InfoHint(const std::string& element, const std::string& id) {
  return Dialog(element, id, Label("ID_COINS") + Label("ID_POINTS") + TaggedLabels("control") + HintPages());
}

// The check box draws with the sprite "box", for which the fixture's SetUp calls AddBoxSprite.
std::string TutorialHint(const std::string& element, const std::string& id) {
  return Dialog(element, id,
                HintPages() +
                    R"(<Control type="CHECKBOX" id="ID_SKIP" left="10" top="250">)"
                    R"(<Box sprite="box" width="16" height="16"/><Check sprite="box" width="16" height="16"/>)"
                    R"(</Control>)");
}

// Every element the registry builds, with tagged nodes wherever it prunes and where it
// does not (the pause and the city hint keep both).
std::string Layout() {
  // The hint elements stand in another order here (city, trophy, info) than in kAttachOrder (info,
  // city, trophy), so the order checks show the registry's own order and not the file's.
  return R"(<?xml version="1.0"?><Dialogs>)" +
         Dialog("GameTopPanel", "game_top_panel",
                R"(<Hint control_id="ID_PLAIN"/><Hint control_id="ID_ZOLV" tag="zolv"/>)"
                R"(<Hint control_id="ID_NOT_ZOLV" tag="not_zolv"/>)") +
         Dialog("PauseDialog", "pause", TaggedLabels("control")) +
         Dialog("HelpDialog", "help",
                R"(<Control type="PAGECONTROL" id="ID_PAGES"><Page id="page_plain"/><Page id="page_zolv" tag="zolv"/>)"
                R"(<Page id="page_not_zolv" tag="not_zolv"/></Control>)" +
                    TaggedLabels("control")) +
         Dialog("EpochSelectorDialog", "epoch_selector", "") + Dialog("MoreGamesDialog", "more_games", "") +
         Dialog("CityHintDialog", "city_hint", TaggedLabels("control") + HintPages()) +
         InfoHint("TrophyHintDialog", "trophy_hint") + InfoHint("InfoHintDialog", "info_hint") +
         Dialog("GameModeHintDialog", "game_mode_hint", HintPages()) +
         TutorialHint("TutorialHintDialog", "tutorial_hint") +
         TutorialHint("TutorialVideoHintDialog", "tutorial_video_hint") + "</Dialogs>";
}

// The element of the layout as a dialog of its own, to hold the registry's dialog against.
CXmlNode Element(const std::string& name) {
  // Parses the text of Layout, not the file in the data folder, so a twin matches the registry
  // only in cases that have not rewritten that file.
  const CXmlFile file(Layout(), true);
  return file.GetNode("Dialogs").GetChild(name);
}

// A null container answers false, so a "not there" check also passes when the whole dialog is
// absent. The checks for untagged controls beside it show that the dialog exists.
bool Has(const std::shared_ptr<AWidgetContainer>& container, const std::string& id) {
  return container && container->FindWidget(id) != nullptr;
}

std::shared_ptr<CGuiDialog> PageOf(const std::shared_ptr<AWidgetContainer>& dialog, const std::string& control,
                                   const std::string& page) {
  // A missing dialog, a missing page control and an unknown page all end as null, so calls can be
  // chained through nested pages.
  const auto pages = dialog ? dialog->FindWidget<CGuiPageControl>(control) : nullptr;
  return pages ? pages->GetPage(page) : nullptr;
}

int CurrentHintPage(const std::shared_ptr<AWidgetContainer>& dialog) {
  const auto pages = dialog->FindWidget<CGuiPageControl>("ID_HINTS");
  // The -2 stands for a dialog without the page control. Unlike the helpers above, this one needs
  // a non-null dialog.
  return pages ? pages->GetCurrentPageIndex() : -2;
}

// Notes the sound groups loaded and released, as "load 4" and "unload 4".
class GroupNotingSounds : public ISoundCache {
public:
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool LoadGroup(int group) override {
    // Noted in call order; the cases compare this list to see which group was loaded or released
    // and when.
    calls.push_back("load " + std::to_string(group));
    return true;
  }
  bool Precache(const char*) override { return true; }
  int UnloadGroup(int group) override {
    // Noted even when the group was never loaded, which lets a case see a release with nothing to
    // release.
    calls.push_back("unload " + std::to_string(group));
    return 0;
  }
  int PurgeUnused() override { return 0; }
  sound_ptr GetSound(const char*, PlayParams*) override { return nullptr; }
  using ISoundCache::GetSound;

  std::vector<std::string> calls;
};

class CommonDialogsTest : public GameEngineTest {
protected:
  // The files and the description are filled before StartEngine, and recording begins after it, so
  // the start-up's own log lines never reach a case.
  void SetUp() override {
    dialog_test_kit::AddBoxSprite(files, desc);
    files[CCommonDialogs::kCommonDialogsFile] = Layout();
    files[CCommonDialogs::kIntroDialogFile] = R"(<Dialogs><IntroDialog id="intro"/></Dialogs>)";
    files[CCommonDialogs::kOutroDialogFile] = R"(<Dialogs><OutroDialog id="outro"/></Dialogs>)";
    StartEngine();
    // Kept because the recording log takes over kernel::log, and TearDown has to put the engine's
    // log back.
    _old_log = kernel::log.Slot();
    log.emplace();
  }
  void TearDown() override {
    // Every dialog goes while the engine still runs.
    scene->RemoveAllChildren();
    // Goes after the scene has let go of its children, so dropping the registry frees the dialogs
    // it holds while the engine is still up.
    dialogs.reset();
    log.reset();
    // Must follow log.reset(), since the recording log leaves the slot empty when it ends. The
    // base TearDown then runs with the engine's own log.
    kernel::log.Set(_old_log);
    GameEngineTest::TearDown();
  }

  // Absent until first set: values cannot be removed.
  static void SetTrophies(int on) {
    // Sets the value if it exists and creates it otherwise, so cases can switch sides repeatedly
    // on one engine.
    if (CGameValue* value = engine::values->FindValue("send_trophies"))
      value->SetValue(on);
    else
      engine::values->CreateValue("send_trophies", core::variant(on));
  }

  // A fresh registry with both parts, attached to the scene.
  void LoadAttached() {
    // Destroys the registry of an earlier call, so a case that loads in a loop first detaches the
    // old one from the scene.
    dialogs = std::make_unique<CCommonDialogs>();
    dialogs->Load(-1);
    dialogs->SetParent(scene.get());
  }
  std::shared_ptr<CGuiDialog> Attached(const std::string& id) const { return scene->FindWidget<CGuiDialog>(id); }
  std::vector<std::string> ChildIds(const AWidgetContainer& container) const {
    std::vector<std::string> ids;
    // Keeps the order of the children, so a comparison with kAttachOrder checks the order as well
    // as the set.
    for (size_t i = 0; i < container.GetChildCount(); ++i) ids.push_back(container.GetChild(i)->GetId());
    return ids;
  }
  std::vector<std::string> Lines(const std::string& kind) { return log->log().Lines(kind); }

  // Static and independent of the engine, because the initializer of `scene` calls it while the
  // fixture is constructed, before SetUp.
  static std::shared_ptr<CGuiDialog> MakeScene(const std::string& id) {
    return std::make_shared<CGuiDialog>(
        XmlRoot("<Scene id=\"" + id + R"(" left="0" top="0" width="1024" height="768"/>)"), nullptr, AWidget::Opened);
  }

  // Optional because recording starts inside SetUp and has to end inside TearDown, not with the
  // fixture object.
  std::optional<ScopedRecordingLog> log;
  std::shared_ptr<CGuiDialog> scene = MakeScene("scene");
  std::unique_ptr<CCommonDialogs> dialogs;

private:
  core::singleton_ptr<ILog> _old_log;
};

struct PruneRow {
  const char* name;
  // nullopt means the game value is never created, which must act like 0.
  std::optional<int> send_trophies;
  // The side expected to stay: true keeps nodes tagged "zolv", false those tagged "not_zolv".
  bool on;
};

// Absent first: once created, the value stays.
const PruneRow kPruneRows[] = {{"absent", std::nullopt, false}, {"0", 0, false}, {"1", 1, true}};

TEST_F(CommonDialogsTest, TheTrophiesSwitchKeepsTheNodesTaggedForItsSide) {
  for (const PruneRow& row : kPruneRows) {
    SCOPED_TRACE(std::string("send_trophies ") + row.name);
    // The first row skips this call, so its registry loads on an engine where send_trophies does
    // not exist.
    if (row.send_trophies) SetTrophies(*row.send_trophies);
    LoadAttached();
    const bool on = row.on;

    const auto panel = Attached("game_top_panel");
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->GetHinter().HasHintFor("ID_PLAIN"));
    EXPECT_EQ(on, panel->GetHinter().HasHintFor("ID_ZOLV"));
    EXPECT_EQ(!on, panel->GetHinter().HasHintFor("ID_NOT_ZOLV"));

    const auto help = Attached("help");
    EXPECT_TRUE(Has(help, "control_plain"));
    EXPECT_EQ(on, Has(help, "control_zolv"));
    EXPECT_EQ(!on, Has(help, "control_not_zolv"));
    EXPECT_NE(nullptr, PageOf(help, "ID_PAGES", "page_plain"));
    EXPECT_EQ(on, PageOf(help, "ID_PAGES", "page_zolv") != nullptr);
    // Pages of the help dialog follow a narrower rule than its controls. With the switch off
    // page_zolv goes; with it on nothing goes, so page_not_zolv is there in both states.
    EXPECT_NE(nullptr, PageOf(help, "ID_PAGES", "page_not_zolv")) << "only controls go while the switch is on";

    for (const char* id : {"info_hint", "trophy_hint"}) {
      SCOPED_TRACE(id);
      const auto hint = Attached(id);
      EXPECT_TRUE(Has(hint, "control_plain"));
      EXPECT_EQ(on, Has(hint, "control_zolv"));
      EXPECT_EQ(!on, Has(hint, "control_not_zolv"));
      const auto page = PageOf(hint, "ID_HINTS", "p0");
      EXPECT_TRUE(Has(page, "page_plain"));
      EXPECT_EQ(on, Has(page, "page_zolv"));
      EXPECT_EQ(!on, Has(page, "page_not_zolv"));
    }
    for (const char* id : {"pause", "city_hint"}) {
      SCOPED_TRACE(id);
      // The pause and the city hint are not pruned, so both tags stay whatever the switch says.
      EXPECT_TRUE(Has(Attached(id), "control_zolv"));
      EXPECT_TRUE(Has(Attached(id), "control_not_zolv"));
    }
    EXPECT_TRUE(Has(PageOf(Attached("city_hint"), "ID_HINTS", "p0"), "page_zolv"));
    EXPECT_TRUE(Has(PageOf(Attached("city_hint"), "ID_HINTS", "p0"), "page_not_zolv"));
    dialogs->SetParent(nullptr);
  }
}

// The enclosing node and the one inside it, selected by one query: the pruning removes
// the outer with everything in it and keeps whatever its own tag keeps.
TEST_F(CommonDialogsTest, NestedTaggedNodesArePrunedWithTheirEnclosingNode) {
  for (const int on : {0, 1}) {
    SetTrophies(on);
    // The tag that survives on this side; the expectations below compare each node's tag with it.
    const std::string kept = on ? "zolv" : "not_zolv";
    for (const auto& [outer, inner] : {std::pair<std::string, std::string>{"not_zolv", "zolv"},
                                       {"zolv", "not_zolv"},
                                       {"zolv", "zolv"},
                                       {"not_zolv", "not_zolv"}}) {
      SCOPED_TRACE("send_trophies " + std::to_string(on) + ", " + inner + " in " + outer);
      // The registry reads the file when it loads, so a rewritten layout takes effect without
      // restarting the engine.
      data.WriteFile(CCommonDialogs::kCommonDialogsFile, NestedTaggedDialogs(outer, inner));
      LoadAttached();
      EXPECT_EQ(outer == kept, Attached("game_top_panel")->GetHinter().HasHintFor("ID_OUTER"));
      for (const char* id : {"info_hint", "trophy_hint"}) {
        SCOPED_TRACE(id);
        const auto hint = Attached(id);
        EXPECT_EQ(outer == kept, Has(hint, "outer_control"));
        const auto first = PageOf(hint, "ID_HINTS", "first");
        ASSERT_NE(nullptr, first);
        EXPECT_TRUE(Has(first, "page_label"));
        const auto inner_page = PageOf(first, "ID_HINTS", "inner");
        EXPECT_EQ(outer == kept, inner_page != nullptr);
        // The inner page exists only if its enclosing control was kept, and then its label follows
        // its own tag. With the switch on and "not_zolv" inside "zolv", the page stays and
        // inner_inner_tag goes.
        if (inner_page) {
          EXPECT_EQ(inner == kept, Has(inner_page, "inner_inner_tag"));
        }
      }
      const auto help = Attached("help");
      EXPECT_EQ(outer == kept, Has(help, "help_outer"));
      const auto outer_page = PageOf(help, "ID_PAGES", "outer_page");
      // Help pages again lose only "zolv" ones, and only with the switch off. So for "zolv" in
      // "not_zolv" at 0 the outer page stays and the nested one goes, while at 1 both stay.
      EXPECT_EQ(on || outer != "zolv", outer_page != nullptr);
      if (outer_page) {
        EXPECT_EQ(on || inner != "zolv", PageOf(outer_page, "ID_PAGES", "nested_page") != nullptr);
      }
      dialogs->SetParent(nullptr);
    }
  }
  // The log is not cleared between rounds, so this covers all eight combinations of switch and
  // tags.
  EXPECT_TRUE(Lines("Error").empty());
}

struct PartRow {
  int part;
  bool first;
  bool second;
};

TEST_F(CommonDialogsTest, PartOneTwoOrBothBuildTheirDialogsAndOtherPartsNothing) {
  // -1 asks for both parts. The values 3, 0 and -2 match no part and must leave every getter null
  // and the container empty.
  const PartRow rows[] = {{1, true, false},  {2, false, true},  {-1, true, true},
                          {3, false, false}, {0, false, false}, {-2, false, false}};
  for (const PartRow& row : rows) {
    SCOPED_TRACE("part " + std::to_string(row.part));
    CCommonDialogs registry;
    registry.Load(row.part);
    EXPECT_EQ(row.first, registry.GetGameTopPanel() != nullptr);
    EXPECT_EQ(row.first, registry.GetPauseDialog() != nullptr);
    EXPECT_EQ(row.first, registry.GetHelpDialog() != nullptr);
    EXPECT_EQ(row.first, registry.GetEpochSelectorDialog() != nullptr);
    const auto container = MakeScene("container");
    registry.SetParent(container.get());
    std::vector<std::string> expected;
    // The index decides the part: the first four ids are expected when part 1 is built, the other
    // six when part 2 is.
    for (size_t i = 0; i < kAttachOrder.size(); ++i)
      if (i < kFirstPartCount ? row.first : row.second) expected.push_back(kAttachOrder[i]);
    EXPECT_EQ(expected, ChildIds(*container));
    // The registry was given a raw pointer to a container that ends with this round, so it is
    // detached first.
    registry.SetParent(nullptr);
  }
}

TEST_F(CommonDialogsTest, TheMoreGamesDialogComesOnceAtItsPlaceAndGoesOnUnload) {
  LoadAttached();
  // Load(-1) does not build this dialog even though the layout has its element; only
  // LoadMoreGamesDialog does.
  EXPECT_EQ(nullptr, dialogs->GetMoreGamesDialog());
  // Nothing loaded: nothing to drop.
  dialogs->UnloadMoreGamesDialog();
  EXPECT_EQ(kAttachOrder, ChildIds(*scene));

  dialogs->LoadMoreGamesDialog();
  const auto more_games = dialogs->GetMoreGamesDialog();
  ASSERT_NE(nullptr, more_games);
  // A second load keeps the existing dialog, unlike the intro and outro, where a second load makes
  // a new one.
  dialogs->LoadMoreGamesDialog();
  EXPECT_EQ(more_games, dialogs->GetMoreGamesDialog());
  // With a parent already set, loading attaches the dialog at once.
  EXPECT_EQ(scene.get(), more_games->GetParent());

  // Moved with the rest, between the epoch selector and the hints.
  dialogs->SetParent(nullptr);
  EXPECT_EQ(nullptr, more_games->GetParent());
  dialogs->SetParent(scene.get());
  std::vector<std::string> expected = kAttachOrder;
  // Inserted at index 4, so the order becomes ..., epoch_selector, more_games, info_hint, ...
  expected.insert(expected.begin() + kFirstPartCount, "more_games");
  EXPECT_EQ(expected, ChildIds(*scene));

  more_games->Open();
  dialogs->CloseAllImmediately();
  EXPECT_FALSE(more_games->IsVisible());

  dialogs->UnloadMoreGamesDialog();
  EXPECT_EQ(nullptr, dialogs->GetMoreGamesDialog());
  // The local shared_ptr keeps the dialog alive after the registry drops it, so its cleared parent
  // can still be read.
  EXPECT_EQ(nullptr, more_games->GetParent());
  EXPECT_EQ(kAttachOrder, ChildIds(*scene));
}

TEST_F(CommonDialogsTest, TheTrophyRoomAndSubmitGroupAnswerEmpty) {
  LoadAttached();
  // Both getters answer null even with both parts loaded, so callers must handle null.
  EXPECT_EQ(nullptr, dialogs->GetTrophyRoomDialog());
  EXPECT_EQ(nullptr, dialogs->GetTrophiesSubmitGroup());
}

// A missing file, an empty root and another root: every dialog is built from an invalid
// node and the registry works on.
TEST_F(CommonDialogsTest, AFileWithoutTheElementsStillBuildsEveryDialog) {
  // The last entry, nullopt, stands for a missing file: the loop removes it from the data folder
  // instead of writing a text.
  const std::vector<std::optional<std::string>> texts = {std::string(R"(<?xml version="1.0"?><Dialogs/>)"),
                                                         std::string("<Layout><GameTopPanel/></Layout>"), std::nullopt};
  SetTrophies(1);
  for (const auto& text : texts) {
    SCOPED_TRACE(text.value_or("no file"));
    if (text)
      data.WriteFile(CCommonDialogs::kCommonDialogsFile, *text);
    else
      std::filesystem::remove(data / CCommonDialogs::kCommonDialogsFile);
    LoadAttached();
    EXPECT_NE(nullptr, dialogs->GetGameTopPanel());
    EXPECT_NE(nullptr, dialogs->GetPauseDialog());
    EXPECT_NE(nullptr, dialogs->GetHelpDialog());
    // All ten dialogs are attached, the same count as with a full layout.
    EXPECT_EQ(kAttachOrder.size(), scene->GetChildCount());
    UserEventHintData hint;
    hint.kind = UserEventHintData::KIND_HINT;
    hint.hint = HINT_TROPHY;
    // The trophy hint is still handed out here although the built dialog has neither reward labels
    // nor pages.
    EXPECT_NE(nullptr, dialogs->GetHintDialog(hint, CentredPlaceTarget()));
    dialogs->CloseAll();
    dialogs->CloseAllImmediately();
    dialogs->SetParent(nullptr);
    EXPECT_EQ(0u, scene->GetChildCount());
  }
}

struct HintRow {
  int type;
  const char* element;  // empty: no dialog
  // Chooses the class of the twin: a tutorial dialog, which needs a target, or an info dialog,
  // which only takes a page.
  bool tutorial;
};

// Every type on a real record: the page is the record's on the dialog of its type. The
// tutorial hints follow what their dialog answers to the target.
TEST_F(CommonDialogsTest, EachHintTypeGivesItsDialogOnTheHintsPage) {
  const HintRow rows[] = {{HINT_UNKNOWN, "", false},
                          {HINT_INFO, "InfoHintDialog", false},
                          {HINT_CITY, "CityHintDialog", false},
                          {HINT_TROPHY, "TrophyHintDialog", false},
                          {HINT_GAMEMODE, "GameModeHintDialog", false},
                          {HINT_ARROW, "TutorialHintDialog", true},
                          {HINT_VIDEO, "TutorialVideoHintDialog", true},
                          {9, "", false}};
  LoadAttached();
  for (const HintRow& row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    // Cleared for each type, so a warning from one row cannot count for the next.
    log->log().Clear();
    UserEventHintData hint;
    hint.kind = UserEventHintData::KIND_HINT;
    hint.hint = row.type;
    // The last of the three pages p0 to p2, so a dialog left on its first page would not match the
    // twin.
    hint.page = 2;
    const HintArrowData target = CentredPlaceTarget();
    const auto dialog = dialogs->GetHintDialog(hint, target);
    if (*row.element == '\0') {
      EXPECT_EQ(nullptr, dialog);
      // Exactly one warning for an unknown type. Both HINT_UNKNOWN and the out-of-range 9 take
      // this path.
      EXPECT_EQ(std::vector<std::string>{kUnknownHint}, Lines("Warning"));
      continue;
    }
    const std::vector<std::string> warnings = Lines("Warning");
    EXPECT_EQ(warnings.end(), std::find(warnings.begin(), warnings.end(), kUnknownHint));
    // What the dialog of the type does with the same calls, built apart.
    std::shared_ptr<CGuiDialogEx> twin;
    bool accepted = true;
    if (row.tutorial) {
      auto tutorial = std::make_shared<CTutorialHintDialog>(Element(row.element));
      // The page is set only once the target is accepted. A refusal has to show as null from the
      // registry.
      accepted = tutorial->SetTarget(target);
      if (accepted) tutorial->SetPage(hint.page);
      twin = tutorial;
    } else {
      // One twin class serves the info, city, trophy and game-mode hints; only the element
      // differs.
      auto info = std::make_shared<CInfoHintDialog>(Element(row.element));
      info->SetPage(hint.page);
      twin = info;
    }
    if (!accepted) {
      EXPECT_EQ(nullptr, dialog);
      continue;
    }
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(twin->GetId(), dialog->GetId());
    // The answer is the very dialog attached to the scene, not a copy made for the hint.
    EXPECT_EQ(Attached(dialog->GetId()), dialog);
    EXPECT_EQ(CurrentHintPage(twin), CurrentHintPage(dialog));
    EXPECT_FALSE(dialog->IsVisible()) << "the caller opens it";
  }
}

TEST_F(CommonDialogsTest, TheEmptyRecordAndAnUnshowableTargetGiveNothingWithoutAWord) {
  LoadAttached();
  log->log().Clear();
  // The empty record gives null silently, while a real record of an unknown type logs a warning.
  EXPECT_EQ(nullptr, dialogs->GetHintDialog(EmptyUserEventHint(), CentredPlaceTarget()));
  UserEventHintData arrow;
  arrow.kind = UserEventHintData::KIND_TUTORIAL;
  for (const int type : {HINT_ARROW, HINT_VIDEO}) {
    arrow.hint = type;
    // This target has no position, so neither tutorial dialog can point at it and the registry
    // gives null.
    EXPECT_EQ(nullptr, dialogs->GetHintDialog(arrow, HintArrowData(1))) << "a place without a position";
  }
  EXPECT_TRUE(log->log().Entries().empty());
}

class CommonDialogsRewardsTest : public CommonDialogsTest {
protected:
  void SetUp() override {
    CommonDialogsTest::SetUp();
    // "rich" holds two trophies, of 15 and 250 coins, around an amount of 1234567 for resource 4.
    // "gems" has resource 2 and one trophy of 7 coins. The cases rely on these differences.
    data.WriteFile("hint_events.xml", R"(<UserEvents>)"
                                      R"(<UserEvent id="rich" mode="any"><If type="IF_GAME_SHOP_ENTER"/>)"
                                      R"(<Then type="THEN_PLAYER_ADD_TROPHY" id="bronze" coins="15"/>)"
                                      R"(<Then type="THEN_PLAYER_ADD_RESOURCE" id="4" amount="1234567"/>)"
                                      R"(<Then type="THEN_PLAYER_ADD_TROPHY" id="gold" coins="250"/></UserEvent>)"
                                      R"(<UserEvent id="gems" mode="any"><If type="IF_GAME_SHOP_ENTER"/>)"
                                      R"(<Then type="THEN_PLAYER_ADD_RESOURCE" id="2" amount="99"/>)"
                                      R"(<Then type="THEN_PLAYER_ADD_TROPHY" id="ruby" coins="7"/></UserEvent>)"
                                      R"(</UserEvents>)");
    // The depot has to exist before a case asks for a hint, because Hint names its event only by
    // id.
    CreateUserEventDepot("hint_events.xml");
    LoadAttached();
  }
  void TearDown() override {
    // The depot goes before the base TearDown stops the engine, the reverse of SetUp.
    DestroyUserEventDepot();
    CommonDialogsTest::TearDown();
  }

  std::shared_ptr<CGuiDialogEx> Hint(int type, const std::string& event) {
    UserEventHintData hint;
    hint.kind = UserEventHintData::KIND_HINT;
    hint.hint = type;
    hint.page = 0;
    hint.event_id = event;
    return dialogs->GetHintDialog(hint, CentredPlaceTarget());
  }
  // Does not check for a missing label or dialog, so a case asserts the dialog first.
  static CLabel& LabelOf(const std::shared_ptr<CGuiDialogEx>& dialog, const std::string& id) {
    return dialog->FindWidget<CGuiLabel>(id)->GetLabel();
  }
};

TEST_F(CommonDialogsRewardsTest, TheInfoAndTrophyHintsShowTheLaterTrophyAndTheScoreWithSeparators) {
  for (const int type : {HINT_INFO, HINT_TROPHY}) {
    SCOPED_TRACE("type " + std::to_string(type));
    const auto dialog = Hint(type, "rich");
    ASSERT_NE(nullptr, dialog);
    // The later trophy replaces the earlier one: 250, not 15 and not the sum 265.
    EXPECT_EQ(core::variant(250), LabelOf(dialog, "ID_COINS").GetParam(0));
    // The amount arrives as text with a comma every three digits, so the parameter is a string and
    // not the number 1234567.
    EXPECT_EQ(core::variant("1,234,567"), LabelOf(dialog, "ID_POINTS").GetParam(0));
  }
}

// Another resource leaves ID_POINTS, and an unknown event both labels, as they were.
TEST_F(CommonDialogsRewardsTest, WithoutAScoreRewardThePointsLabelKeepsItsText) {
  const auto dialog = Hint(HINT_TROPHY, "rich");
  ASSERT_NE(nullptr, dialog);
  // Asks for the same trophy dialog again, so `dialog` shows what this second call changed.
  Hint(HINT_TROPHY, "gems");
  EXPECT_EQ(core::variant(7), LabelOf(dialog, "ID_COINS").GetParam(0));
  // Resource 2 does not count as the score, so the text from "rich" stays.
  EXPECT_EQ(core::variant("1,234,567"), LabelOf(dialog, "ID_POINTS").GetParam(0));
  // A marker no event would produce; if it survives the next call, the label was not written.
  LabelOf(dialog, "ID_COINS").SetParam(core::variant("kept"));
  Hint(HINT_TROPHY, "no_such_event");
  EXPECT_EQ(core::variant("kept"), LabelOf(dialog, "ID_COINS").GetParam(0));
  EXPECT_EQ(core::variant("1,234,567"), LabelOf(dialog, "ID_POINTS").GetParam(0));
}

TEST_F(CommonDialogsRewardsTest, OtherHintTypesFillNoRewards) {
  const auto info = Hint(HINT_INFO, "gems");
  ASSERT_NE(nullptr, info);
  LabelOf(info, "ID_COINS").SetParam(core::variant("kept"));
  // The game-mode hint has no reward labels; the info hint's are not touched either.
  Hint(HINT_GAMEMODE, "rich");
  EXPECT_EQ(core::variant("kept"), LabelOf(info, "ID_COINS").GetParam(0));
}

TEST_F(CommonDialogsTest, SetParentMovesEveryDialogAndTheTutorialVideoHintEndsTopmost) {
  LoadAttached();
  // Holds the dialogs themselves, so their parents can be checked after the scene has lost them.
  std::vector<std::shared_ptr<AWidget>> attached;
  for (size_t i = 0; i < scene->GetChildCount(); ++i) attached.push_back(scene->GetChild(i));
  dialogs->SetParent(nullptr);
  EXPECT_EQ(0u, scene->GetChildCount());
  EXPECT_EQ(nullptr, dialogs->GetParent());
  for (const auto& dialog : attached) EXPECT_EQ(nullptr, dialog->GetParent()) << dialog->GetId();

  const auto next = MakeScene("next");
  dialogs->SetParent(next.get());
  EXPECT_EQ(kAttachOrder, ChildIds(*next));
  EXPECT_EQ("tutorial_video_hint", next->GetChild(next->GetChildCount() - 1)->GetId());
  EXPECT_EQ(next.get(), dialogs->GetParent());

  // From one scene straight to another.
  dialogs->SetParent(scene.get());
  // The move needs no SetParent(nullptr) in between: the old scene ends up empty by itself.
  EXPECT_EQ(0u, next->GetChildCount());
  EXPECT_EQ(kAttachOrder, ChildIds(*scene));
}

TEST_F(CommonDialogsTest, ClosingAllLeavesTheIntroOpen) {
  for (const bool immediately : {false, true}) {
    SCOPED_TRACE(immediately ? "immediately" : "with transitions");
    LoadAttached();
    dialogs->LoadIntroDialog();
    // The intro is a child of the scene too, so this loop opens it with the rest.
    for (size_t i = 0; i < scene->GetChildCount(); ++i)
      std::static_pointer_cast<CGuiDialog>(scene->GetChild(i))->Open();
    if (immediately)
      dialogs->CloseAllImmediately();
    else
      dialogs->CloseAll();
    for (const std::string& id : kAttachOrder) {
      if (immediately)
        EXPECT_FALSE(Attached(id)->IsVisible()) << id;
      else
        EXPECT_FALSE(Attached(id)->IsOpened()) << id;
    }
    EXPECT_TRUE(dialogs->GetIntroDialog()->IsVisible());
    // Unloaded by its own call, because SetParent does not move the intro and it would stay in the
    // scene for the next round.
    dialogs->UnloadIntroDialog();
    dialogs->SetParent(nullptr);
  }
}

TEST_F(CommonDialogsTest, ResetTutorialSkipUnticksBothTutorialHints) {
  LoadAttached();
  for (const char* element : {"TutorialHintDialog", "TutorialVideoHintDialog"}) {
    SCOPED_TRACE(element);
    // Built from the same element, the twin supplies the id to look up and the state to expect
    // after a reset.
    CTutorialHintDialog twin(Element(element));
    const auto dialog = Attached(twin.GetId());
    ASSERT_NE(nullptr, dialog);
    // Both boxes are ticked first, so the comparison after the reset starts from the same state on
    // each side.
    twin.FindWidget<CGuiCheckBox>("ID_SKIP")->SetChecked(true);
    dialog->FindWidget<CGuiCheckBox>("ID_SKIP")->SetChecked(true);
    twin.ResetSkip();
    dialogs->ResetTutorialSkip();
    EXPECT_EQ(twin.FindWidget<CGuiCheckBox>("ID_SKIP")->IsChecked(),
              dialog->FindWidget<CGuiCheckBox>("ID_SKIP")->IsChecked());
  }
}

class CommonDialogsScriptTest : public CommonDialogsTest {
protected:
  void SetUp() override {
    CommonDialogsTest::SetUp();
    _old_sounds = resources::sounds.Slot();
    // The slot takes the address of the double and of a flag, so both are fixture members that
    // outlive every use by a case.
    resources::sounds.Set({&sounds, &_alive});
  }
  void TearDown() override {
    // Put back before the base TearDown, so the engine shuts down with its own sound cache in
    // place.
    resources::sounds.Set(_old_sounds);
    CommonDialogsTest::TearDown();
  }

  GroupNotingSounds sounds;

private:
  bool _alive = true;
  core::singleton_ptr<ISoundCache> _old_sounds;
};

// Member pointers let one test body run for both the intro and the outro, each with its own sound
// group.
struct ScriptRow {
  const char* id;
  int group;
  void (CCommonDialogs::*load)();
  void (CCommonDialogs::*unload)();
  std::shared_ptr<CIntroDialog> (CCommonDialogs::*get)() const;
};

const ScriptRow kScriptRows[] = {
    {"intro", 4, &CCommonDialogs::LoadIntroDialog, &CCommonDialogs::UnloadIntroDialog, &CCommonDialogs::GetIntroDialog},
    {"outro", 5, &CCommonDialogs::LoadOutroDialog, &CCommonDialogs::UnloadOutroDialog, &CCommonDialogs::GetOutroDialog},
};

TEST_F(CommonDialogsScriptTest, LoadingAttachesToTheParentAndLoadsTheSoundGroup) {
  for (const ScriptRow& row : kScriptRows) {
    SCOPED_TRACE(row.id);
    CCommonDialogs registry;
    sounds.calls.clear();
    (registry.*row.unload)();
    EXPECT_EQ(std::vector<std::string>{"unload " + std::to_string(row.group)}, sounds.calls)
        << "released with nothing loaded";

    (registry.*row.load)();
    const auto unattached = (registry.*row.get)();
    ASSERT_NE(nullptr, unattached);
    EXPECT_EQ(row.id, unattached->GetId());
    EXPECT_EQ(nullptr, unattached->GetParent()) << "no parent yet";

    // SetParent leaves the dialog loaded earlier without a parent; only a load made after it
    // attaches to the new parent.
    registry.SetParent(scene.get());
    EXPECT_EQ(nullptr, unattached->GetParent()) << "not moved";
    (registry.*row.load)();
    const auto first = (registry.*row.get)();
    EXPECT_EQ(scene.get(), first->GetParent());
    (registry.*row.load)();
    const auto second = (registry.*row.get)();
    // A second load makes a new dialog and forgets the first without detaching it, so both are now
    // children of the scene.
    EXPECT_NE(first, second) << "a second load replaces the member";
    EXPECT_EQ(scene.get(), first->GetParent()) << "the earlier one stays";
    EXPECT_EQ(scene.get(), second->GetParent());

    const auto next = MakeScene("next");
    registry.SetParent(next.get());
    // The two dialogs follow different rules from the ten shared ones: a change of parent does not
    // take them along.
    EXPECT_EQ(scene.get(), second->GetParent()) << "scripted dialogs stay where they were loaded";

    sounds.calls.clear();
    (registry.*row.unload)();
    EXPECT_EQ(nullptr, (registry.*row.get)());
    // Unloading does detach the current dialog from its scene and releases its group once.
    EXPECT_EQ(nullptr, second->GetParent());
    EXPECT_EQ(std::vector<std::string>{"unload " + std::to_string(row.group)}, sounds.calls);
    registry.SetParent(nullptr);
    // The registry no longer knows this dialog, so the test takes it out of the scene before the
    // next row.
    first->DetachFromParent();
  }
}

TEST_F(CommonDialogsScriptTest, EachLoadLoadsItsGroupAfterTheDialog) {
  CCommonDialogs registry;
  registry.LoadIntroDialog();
  registry.LoadOutroDialog();
  registry.UnloadOutroDialog();
  registry.UnloadIntroDialog();
  // One registry holds both dialogs at once, and each call touches only its own group, 4 for the
  // intro and 5 for the outro.
  EXPECT_EQ((std::vector<std::string>{"load 4", "load 5", "unload 5", "unload 4"}), sounds.calls);
}

TEST_F(CommonDialogsTest, TheZeroKeyGivesFiveThousandOfTheFourResources) {
  CreateUser();
  CUser& user = *GetUser();
  // Resources change only in a mode.
  user.SetGameMode(GAME_MODE_ADVENTURE);
  // Replaces the key state, so the case decides which keys count as pressed.
  ScopedIntroDoubles doubles;
  CCommonDialogs registry;
  // No key, another key, the zero key alone, and zero with a second key held, which must not block
  // it.
  const std::vector<int> keys_down[] = {{}, {keys::k1}, {keys::k0}, {keys::k0, keys::kP}};
  for (const std::vector<int>& down : keys_down) {
    SCOPED_TRACE(::testing::PrintToString(down));
    doubles.keys().pressed = std::set<int>(down.begin(), down.end());
    int before[5];
    // Read again each round because gains add up: after the two rounds with the zero key each
    // resource stands 10000 above its first value.
    for (int resource = 1; resource <= 4; ++resource) before[resource] = user.GetResource(resource);
    const bool zero = doubles.keys().pressed.count(keys::k0) != 0;
    // The return value tells whether the key was taken, so it has to agree with the change in
    // resources.
    EXPECT_EQ(zero, registry.DebugGiveResources());
    for (int resource = 1; resource <= 4; ++resource)
      EXPECT_EQ(before[resource] + (zero ? 5000 : 0), user.GetResource(resource)) << "resource " << resource;
  }
  DestroyUser();
}

// The seed family of fuzz_game_layout through its harness: both sides of the switch build
// every dialog.
TEST(CommonDialogsLayoutTest, TheNestedSeedsLoadOnBothSidesOfTheSwitch) {
  for (const auto& [name, text] : NestedTaggedDialogsSeeds()) {
    SCOPED_TRACE(name);
    // New for each seed, so the counts below belong to this text alone.
    CommonDialogsSeen seen;
    // An empty answer is not enough on its own, because a skipped text also gives one. The dialog
    // counts below prove the registry really built and attached them.
    EXPECT_EQ("", RunCommonDialogsText(text, &seen));
    // Part 1's four, the more-games pages and part 2's six.
    EXPECT_EQ(11, seen.dialogs[0]);
    EXPECT_EQ(11, seen.dialogs[1]);
  }
}

}  // namespace common_dialogs_test
}  // namespace zant::test
