// The more-games dialogs on the headless engine, with the headless OS back end recording
// what the browser was asked to open: the top fade's timing, the page turning with its
// transformations and button enabling, the hover highlights, the results, the addresses
// and the refusal of anything that is not a web page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "controls/screen_fader.h"
#include "core/singleton_ptr.h"
#include "gui/controls/CGuiImage.h"
#include "objects/CGfxTransformer.h"
#include "os/IOsRun.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "scenes/common/more_games_dialog.h"
#include "scenes/common/more_games_page_dialog.h"
#include "support/FakeLoop.h"
#include "support/GameFixture.h"
#include "support/SceneFrames.h"
#include "support/XmlText.h"

namespace zant::test {
namespace more_games_dialog_test {

using dialog_test_kit::AddBoxSprite;
using dialog_test_kit::LogCapture;

// Seconds per frame handed to RunSceneFrames, so 120 frames make 1.2 s and 10 frames 0.1 s.
constexpr float kStep = 0.01f;
// The .invalid top-level domain is reserved and never resolves, so an address that did reach a
// real browser would lead nowhere.
constexpr const char* kSite = "https://site.quillomar.invalid/";

// The url attribute is written even when empty. Both strings go into the XML unescaped, so a
// quote, an ampersand or a less-than sign in them would break the document.
std::string Glyph(const std::string& id, const std::string& url = "") {
  return R"(<Control type="GLYPH" id=")" + id + R"(" url=")" + url +
         R"(" left="0" top="0" width="8" height="8"><Sprite normal="box"/></Control>)";
}

std::string Image(const std::string& id) {
  return R"(<Control type="IMAGE" id=")" + id + R"(" sprite="box" left="0" top="0" width="8" height="8"/>)";
}

// The centre tells the two transformations apart.
std::string Transformation(const std::string& name, int center) {
  // The same number serves for x and y, for example "11 11", which is why OpeningCenter can read x
  // alone.
  const std::string c = std::to_string(center);
  return "<" + name + R"( center=")" + c + " " + c + R"("><TransformNode alpha_factor="0" frames_to_next="2"/>)" +
         R"(<TransformNode alpha_factor="1"/></)" + name + ">";
}
constexpr int kLeftCenter = 11;
constexpr int kRightCenter = 22;

// The name is the element's tag and the page number counts from 0, giving ids page0 to page2 that
// match the indexes of GetPage.
std::string Page(const std::string& name, int page, const std::string& extra = "") {
  std::string text = "<" + name + R"( id="page)" + std::to_string(page) +
                     R"(" left="0" top="0" width="400" height="300">)" +
                     R"(<Transformation><TransformNode alpha_factor="0" frames_to_next="2"/>)"
                     R"(<TransformNode alpha_factor="1"/></Transformation>)";
  for (int k = 1; k <= 6; ++k) {
    const std::string game = std::to_string(k);
    text += Glyph("ID_GAME_" + game, "https://g" + std::to_string(page) + game + ".quillomar.invalid/") +
            Image("ID_HOVER_" + game);
  }
  // The extra controls come after the six games, so one that repeats a game's id is the later
  // element of the two.
  return text + extra + "</" + name + ">";
}

// The order matters: Enabling reports its flags in this order, and the expected vectors in the
// tests are written to match it.
std::vector<std::string> AllPageButtons() {
  return {"ID_PAGE_LEFT", "ID_PAGE_1", "ID_PAGE_2", "ID_PAGE_3", "ID_PAGE_RIGHT"};
}

// Builds the whole document, with the three pages as siblings of the main dialog's element rather
// than its children. Each parameter lets a test spoil or extend one thing; the extra controls go
// to the first page only.
std::string Dialogs(const std::string& link = kSite, const std::vector<std::string>& page_buttons = AllPageButtons(),
                    const std::string& page_one_extra = "") {
  std::string text = R"(<Dialogs><MoreGamesDialog id="more_games" left="0" top="0" width="800" height="600">)"
                     R"(<Settings link_to_site=")" +
                     link + R"("/><SoundTheme><Music alias="more_music" volume="80"/></SoundTheme>)" +
                     Transformation("PageTransformationLeft", kLeftCenter) +
                     Transformation("PageTransformationRight", kRightCenter) + Glyph("ID_BACK") + Glyph("ID_SITE");
  // An id left out of the list gives a dialog without that button, which is how the missing-button
  // case is made.
  for (const std::string& id : page_buttons) text += Glyph(id);
  text += "</MoreGamesDialog>";
  text += Page("MoreGamesDialogPageOne", 0, page_one_extra) + Page("MoreGamesDialogPageTwo", 1) +
          Page("MoreGamesDialogPageThree", 2);
  return text + "</Dialogs>";
}

// Joins the entries of all levels, one to a line, so a search in it does not depend on the level a
// message was logged at.
std::string AllText(LogCapture& log) {
  std::string text;
  for (const LogEntry& entry : log->Entries()) text += entry.text + "\n";
  return text;
}

// Starts the engine with a recorded audio back end and puts a headless OS behind os::run, so tests
// can read both what was played and what was opened. Tests build the dialog themselves through
// Make, since the XML differs from case to case.
class MoreGamesDialogTest : public GameEngineTest {
protected:
  void SetUp() override {
    // The sprite, the music script and its path are in place before StartEngine, so the engine
    // starts with the resources the dialogs name.
    AddBoxSprite(files, desc);
    files["Settings/musics.xml"] =
        R"(<ResourceScript><Music alias="more_music" file="Music/more.ogg"/></ResourceScript>)";
    desc.resources.musics.script = "Settings/musics.xml";
    StartEngine();
    audio = &RecordAudio();
    auto os = std::make_unique<platform::CHeadlessOs>();
    // The raw pointer has to be taken before the move below, which leaves the unique_ptr empty.
    // The services own the object from then on.
    headless = os.get();
    _services = os_impl::CreateOsServices(std::move(os), /*message_boxes=*/false);
    // The previous os::run is kept so that TearDown can put it back and later tests do not inherit
    // this one.
    _old_run = os::run.Slot();
    os::run.Set(_services->GetRun());
  }

  void TearDown() override {
    // The order counts: the dialog goes while the engine and the OS services still exist, os::run
    // is restored before the services it pointed into are destroyed, and the base fixture shuts
    // down last.
    dialog.reset();
    os::run.Set(_old_run);
    _services->Destroy();
    GameEngineTest::TearDown();
  }

  void Make(const std::string& text = Dialogs()) {
    // A second call in one test replaces the dialog; the new one is fully built before the old one
    // is released.
    dialog = std::make_shared<CMoreGamesDialog>(XmlRoot(text), nullptr);
  }
  void OpenNow() { dialog->OpenNow(); }

  // Calls OnClick directly, without a mouse position or hit test, so a test can also click a
  // button that is disabled. The ASSERT leaves only this helper when the id is unknown; the
  // calling test goes on.
  void Click(const std::string& id) {
    const std::shared_ptr<AWidget> control = dialog->FindWidget(id);
    ASSERT_TRUE(control) << id;
    dialog->OnClick(control.get());
  }
  // Looks the control up inside the page, which need not be the one on show.
  void ClickOnPage(int page, const std::string& id) {
    const std::shared_ptr<AWidget> control = dialog->GetPage(page)->FindWidget(id);
    ASSERT_TRUE(control) << id;
    dialog->GetPage(page)->OnClick(control.get());
  }
  // Dereferences each lookup unchecked, so it is meant for dialogs that have all five buttons.
  std::vector<bool> Enabling() const {
    std::vector<bool> enabled;
    for (const std::string& id : AllPageButtons()) enabled.push_back(dialog->FindWidget(id)->IsEnabled());
    return enabled;
  }
  std::vector<int> PageStates() const {
    std::vector<int> states;
    for (int i = 0; i < CMoreGamesDialog::kPages; ++i) states.push_back(dialog->GetPage(i)->GetOpenState());
    return states;
  }
  float OpeningCenter(int page) const { return dialog->GetPage(page)->GetOpeningTransformation()->GetCenter().x; }

  // Not owned here: the object belongs to the OS services, so the pointer is of no use once
  // TearDown has destroyed them.
  platform::CHeadlessOs* headless = nullptr;
  RecordingAudio* audio = nullptr;
  std::shared_ptr<CMoreGamesDialog> dialog;

private:
  core::singleton_ptr<os_impl::IOsServicesProvider> _services;
  core::singleton_ptr<IOsRun> _old_run;
};

TEST_F(MoreGamesDialogTest, AFullFadeTakesOnePointZeroTwoSecondsBothWays) {
  Make();
  SceneFrameOptions options;
  options.columns = {{"alpha", [this] { return dialog->GetFader()->GetAlpha(); }}};
  dialog->Open();
  ASSERT_TRUE(dialog->IsOpening());
  // At 0.01 s a frame, 1.02 s is 102 frames; running 120 leaves some to spare after the fade has
  // ended.
  std::vector<SceneFrame> frames = RunSceneFrames(*dialog, 120, kStep, options);
  const int opened = FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Opened; });
  // 255 / 250 = 1.02 s; the frame after the fader stops completes the opening.
  EXPECT_NEAR(102, opened, 2) << DescribeFrames(frames);
  EXPECT_EQ(0, frames.back().columns[0]);

  dialog->Close();
  ASSERT_TRUE(dialog->IsClosing());
  frames = RunSceneFrames(*dialog, 120, kStep, options);
  const int closed = FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Closed; });
  EXPECT_NEAR(102, closed, 2) << DescribeFrames(frames);
  EXPECT_EQ(255, dialog->GetFader()->GetAlpha());
}

TEST_F(MoreGamesDialogTest, EachTurnEnablesThePageButtonsOfItsPage) {
  Make();
  OpenNow();
  EXPECT_EQ(0, dialog->GetCurrentPage());
  EXPECT_EQ((std::vector<int>{AWidget::Opened, AWidget::Closed, AWidget::Closed}), PageStates());
  struct Case {
    const char* click;
    int page;
    std::vector<bool> enabled;  // left, 1, 2, 3, right
  };
  // The rows are one walk, each click starting from the page the row before it reached: 0, 1, 2,
  // 1, 0, 1. The shown page's own button is off, as is the arrow that would lead past either end.
  const Case cases[] = {
      {"ID_PAGE_RIGHT", 1, {true, true, false, true, true}}, {"ID_PAGE_RIGHT", 2, {true, true, true, false, false}},
      {"ID_PAGE_LEFT", 1, {true, true, false, true, true}},  {"ID_PAGE_1", 0, {false, false, true, true, true}},
      {"ID_PAGE_2", 1, {true, true, false, true, true}},
  };
  EXPECT_EQ((std::vector<bool>{false, false, true, true, true}), Enabling());
  for (const Case& c : cases) {
    // No frames run between the clicks, so the page number and the enabling must change at the
    // click itself and not when the transformation ends.
    Click(c.click);
    EXPECT_EQ(c.page, dialog->GetCurrentPage()) << c.click;
    EXPECT_EQ(c.enabled, Enabling()) << c.click << " to " << c.page;
  }
}

TEST_F(MoreGamesDialogTest, PageThreeFromTheFirstTurnsStraightThereWithBothTransformations) {
  Make();
  OpenNow();
  Click("ID_PAGE_3");
  EXPECT_EQ(2, dialog->GetCurrentPage());
  // Going to a higher page, the leaving one takes the left transformation and the entering one the
  // right. Page 1 lies between them and must stay closed throughout.
  EXPECT_EQ(kLeftCenter, OpeningCenter(0));
  EXPECT_EQ(kRightCenter, OpeningCenter(2));
  EXPECT_TRUE(dialog->GetPage(0)->IsClosing());
  EXPECT_TRUE(dialog->GetPage(2)->IsOpening());
  EXPECT_EQ(AWidget::Closed, dialog->GetPage(1)->GetOpenState());

  // The leaving page plays its transformation backward to closed, the entering one forward,
  // by the loop's frame time.
  {
    FakeLoop loop;
    loop.frame_time = kStep;
    bool alive = true;
    // The loop and its alive flag are locals of this block, so the slot must get its former value
    // back before they go out of scope, or it would point at dead objects.
    const core::singleton_ptr<ILoop> engine_loop = engine::loop.Slot();
    engine::loop.Set({&loop, &alive});
    RunSceneFrames(*dialog, 10, kStep);
    engine::loop.Set(engine_loop);
  }
  EXPECT_EQ((std::vector<int>{AWidget::Closed, AWidget::Closed, AWidget::Opened}), PageStates());

  // Back to the left: the sides change.
  Click("ID_PAGE_LEFT");
  EXPECT_EQ(1, dialog->GetCurrentPage());
  // From page 2 to page 1 the leaving page takes the right transformation and the entering one the
  // left, the reverse of the turn above.
  EXPECT_EQ(kRightCenter, OpeningCenter(2));
  EXPECT_EQ(kLeftCenter, OpeningCenter(1));
}

TEST_F(MoreGamesDialogTest, OnTheLastPageRightAndThreeDoNothing) {
  Make();
  OpenNow();
  Click("ID_PAGE_3");
  RunSceneFrames(*dialog, 10, kStep);
  // The states are compared with this snapshot rather than with fixed values, so the test asks
  // only that the two clicks change nothing.
  const std::vector<int> states = PageStates();
  for (const char* id : {"ID_PAGE_RIGHT", "ID_PAGE_3"}) {
    Click(id);
    EXPECT_EQ(2, dialog->GetCurrentPage()) << id;
    EXPECT_EQ(states, PageStates()) << id;
  }
}

TEST_F(MoreGamesDialogTest, AReopenShowsTheFirstPage) {
  Make();
  OpenNow();
  Click("ID_PAGE_3");
  RunSceneFrames(*dialog, 10, kStep);
  dialog->CloseNow();
  // Closing leaves the page number at 2; it is the next opening that returns it to 0.
  EXPECT_EQ(2, dialog->GetCurrentPage());
  OpenNow();
  EXPECT_EQ(0, dialog->GetCurrentPage());
  EXPECT_EQ((std::vector<int>{AWidget::Opened, AWidget::Closed, AWidget::Closed}), PageStates());
  EXPECT_EQ((std::vector<bool>{false, false, true, true, true}), Enabling());
}

TEST_F(MoreGamesDialogTest, TheThemePlaysWhileTheDialogIsOpen) {
  Make();
  // Drops what was recorded while the dialog was built, so the first list holds only the calls
  // made by opening.
  audio->Clear();
  OpenNow();
  const std::vector<std::string> opening = audio->Calls();
  audio->Clear();
  dialog->CloseNow();
  const std::vector<std::string> closing = audio->Calls();
  auto has = [](const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  };
  // The file name comes from musics.xml and the volume 80 from the dialog's SoundTheme, joined by
  // the alias more_music. Closing must stop the same channel, ch1.
  EXPECT_TRUE(has(opening, "Music/more.ogg Play(80,loop,restart) -> ch1")) << ::testing::PrintToString(opening);
  EXPECT_TRUE(has(closing, "ch1 Stop()")) << ::testing::PrintToString(closing);
}

TEST_F(MoreGamesDialogTest, BackGivesOneAndNoOtherControlSetsAResult) {
  Make();
  OpenNow();
  // The result is read after each click, so a control that set one would be named by the failing
  // line.
  for (const char* id : {"ID_SITE", "ID_PAGE_2", "ID_PAGE_LEFT"}) {
    Click(id);
    EXPECT_EQ(0, dialog->GetResult()) << id;
  }
  Click("ID_BACK");
  EXPECT_EQ(CMoreGamesDialog::kBackResult, dialog->GetResult());
}

TEST_F(MoreGamesDialogTest, AMissingPageButtonIsLogged) {
  // The capture starts before Make, so messages logged during building and during opening both
  // count.
  LogCapture log;
  Make(Dialogs(kSite, {"ID_PAGE_LEFT", "ID_PAGE_2", "ID_PAGE_3"}));
  OpenNow();
  const std::string text = AllText(log);
  for (const char* id : {"ID_PAGE_1", "ID_PAGE_RIGHT"}) {
    EXPECT_NE(std::string::npos, text.find(std::string("Widget '") + id + "' not found in container 'more_games'!"))
        << text;
  }
  // A button that is present must not be reported, which rules out a message logged for the whole
  // list.
  EXPECT_EQ(std::string::npos, text.find("'ID_PAGE_2' not found")) << text;
}

TEST_F(MoreGamesDialogTest, HoveringAGameLightsItsHighlightOnlyAndLeavingFadesFromWhereItStood) {
  Make();
  OpenNow();
  CMoreGamesPageDialog& page = *dialog->GetPage(0);
  auto hover = [&](int k) { return page.FindWidget<CGuiImage>("ID_HOVER_" + std::to_string(k)); };
  // A transparency of 1 is fully invisible, so the highlights start hidden.
  for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(1.0f, hover(k)->GetTransparency()) << k;

  page.OnMouseEnter(page.FindWidget("ID_GAME_4").get());
  // 20 frames are 0.2 s of a 0.5 s fade, so 0.4 of the way is covered and 1 - 0.4 = 0.6 remains.
  RunSceneFrames(*dialog, 20, kStep);
  const float reached = hover(4)->GetTransparency();
  EXPECT_NEAR(0.6f, reached, 0.05f);
  for (int k : {1, 2, 3, 5, 6}) EXPECT_FLOAT_EQ(1.0f, hover(k)->GetTransparency()) << k;

  page.OnMouseLeave(page.FindWidget("ID_GAME_4").get());
  // One frame adds 0.01 / 0.5 = 0.02, so about 0.62 is expected; a fade restarted from fully
  // visible would give about 0.02 instead.
  RunSceneFrames(*dialog, 1, kStep);
  // No jump back to visible: one step further out from the transparency reached.
  EXPECT_NEAR(reached + kStep / 0.5f, hover(4)->GetTransparency(), 0.03f);
  // 30 frames could add 0.6, more than the 0.38 or so still missing, so the value must stop at
  // exactly 1.
  RunSceneFrames(*dialog, 30, kStep);
  EXPECT_FLOAT_EQ(1.0f, hover(4)->GetTransparency());
}

TEST_F(MoreGamesDialogTest, GamesTheSiteAndAnyControlWithAnAddressOpenIt) {
  Make(Dialogs(kSite, AllPageButtons(), Glyph("ID_NEWS", "https://news.quillomar.invalid/")));
  OpenNow();
  ClickOnPage(0, "ID_GAME_1");
  // Page 2 is closed at this point; its control is reached through the page object and still opens
  // its address.
  ClickOnPage(2, "ID_GAME_6");
  Click("ID_SITE");
  ClickOnPage(0, "ID_HOVER_1");  // no url: nothing
  ClickOnPage(0, "ID_NEWS");
  // The list is in click order and has four entries for five clicks, as the highlight image
  // carries no address.
  EXPECT_EQ((std::vector<std::string>{"https://g01.quillomar.invalid/", "https://g26.quillomar.invalid/", kSite,
                                      "https://news.quillomar.invalid/"}),
            headless->ShellOpens());
}

TEST_F(MoreGamesDialogTest, ALaterElementOfTheSameIdReplacesTheAddress) {
  Make(Dialogs(kSite, AllPageButtons(), Glyph("ID_GAME_2", "https://later.quillomar.invalid/")));
  // Page writes ID_GAME_2 with the g02 address first and the extra control after it. The dialog is
  // not opened here, so the addresses must already be collected when it is built.
  EXPECT_EQ("https://later.quillomar.invalid/", dialog->GetPage(0)->GetUrls().at("ID_GAME_2"));
}

// The site link and a page's url alike.
TEST_F(MoreGamesDialogTest, OnlyWebAddressesOpenAndTheyArriveVerbatim) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"javascript:x", false},
      {"file:///etc/passwd", false},
      // A blank is refused; a substitution without one reaches the handler untouched.
      {"https://quillomar.invalid/$(touch x)", false},
      {"https://quillomar.invalid/$(touch${IFS}x)`touch${IFS}y`;x", true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // The same address goes in twice, as the site link and as a second ID_GAME_3 on the first
    // page, so both ways of opening are tried in each case.
    Make(Dialogs(c.url, AllPageButtons(), Glyph("ID_GAME_3", c.url)));
    OpenNow();
    // The headless OS lives for the whole test and keeps its list across the cases, so each case
    // is measured against what was there before it.
    const std::vector<std::string> before = headless->ShellOpens();
    Click("ID_SITE");
    ClickOnPage(0, "ID_GAME_3");
    std::vector<std::string> expected = before;
    if (c.opens) {
      expected.insert(expected.end(), {c.url, c.url});
    } else {
      const std::vector<std::string> warnings = log->Lines("Warning");
      // Exactly two warnings, one for each click; the capture made anew in each round keeps the
      // cases from adding up.
      EXPECT_EQ(2, std::count_if(warnings.begin(), warnings.end(),
                                 [&](const std::string& line) {
                                   return line.find(std::string("Refusing to open '") + c.url + "'") !=
                                          std::string::npos;
                                 }))
          << AllText(log);
    }
    EXPECT_EQ(expected, headless->ShellOpens()) << c.url << "\n" << AllText(log);
  }
}

TEST_F(MoreGamesDialogTest, ARefusedPageAddressOpensNothingAndIsLogged) {
  for (const char* url : {"javascript:x", "file:///etc/passwd"}) {
    LogCapture log;
    // Relies on the later element winning: the first page already has an ID_GAME_1 with a web
    // address, which this one replaces.
    Make(Dialogs(kSite, AllPageButtons(), Glyph("ID_GAME_1", url)));
    OpenNow();
    ClickOnPage(0, "ID_GAME_1");
    EXPECT_TRUE(headless->ShellOpens().empty()) << url;
    EXPECT_NE(std::string::npos, AllText(log).find(std::string("Refusing to open '") + url + "'")) << AllText(log);
  }
}

TEST_F(MoreGamesDialogTest, AnEmptySiteLinkOpensNothing) {
  LogCapture log;
  Make(Dialogs(""));
  OpenNow();
  Click("ID_SITE");
  EXPECT_TRUE(headless->ShellOpens().empty());
  // An empty link counts as no link: the click is passed over silently, without the refusal that a
  // wrong address gets.
  EXPECT_EQ(std::string::npos, AllText(log).find("Refusing")) << AllText(log);
}

TEST_F(MoreGamesDialogTest, AMissingElementBuildsFromAnInvalidNode) {
  LogCapture log;
  // The root has none of the dialog elements, so there are no buttons and no site link. Opening
  // and running frames must still get through, with the page at 0.
  Make("<Dialogs/>");
  OpenNow();
  for (const char* id : {"ID_BACK", "ID_SITE", "ID_PAGE_3"}) {
    const auto none = dialog->FindWidget(id);
    EXPECT_FALSE(none) << id;
  }
  RunSceneFrames(*dialog, 5, kStep);
  EXPECT_EQ(0, dialog->GetCurrentPage());
  EXPECT_TRUE(dialog->GetLinkToSite().empty());
}

}  // namespace more_games_dialog_test
}  // namespace zant::test
