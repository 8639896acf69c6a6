// The help dialog on the headless engine over generated clips, with the player's record
// and the chips depot: the help records, what shows as available, the bonus and obstacle
// selections and their video pages, the navigation, and page 0's videos looping together.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "TestVideo.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiPageControl.h"
#include "gui/controls/CGuiVideo.h"
#include "kernel/kernel.h"
#include "scenes/common/help_dialog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "support/GameFixture.h"
#include "support/SceneFrames.h"
#include "support/XmlText.h"
#include "user/user.h"
#include "user/user_event_data.h"

namespace zant::test {
namespace help_dialog_test {

using dialog_test_kit::AddBoxSprite;
using dialog_test_kit::Bytes;
using dialog_test_kit::LogCapture;

// Seconds the loop moves on per frame. A clip frame at 25 a second lasts 0.04 s, or four steps, so
// the 400 ms clip spans about 40 frames.
constexpr float kStep = 0.01f;

// A clip of `frames` frames at 25 a second.
std::string Clip(int frames) {
  tools::TestVideoDesc clip;
  clip.width = 16;
  clip.height = 16;
  // The frames are all default-made; only their number matters, as it sets how long the clip
  // plays: 5 frames last 0.2 s.
  clip.frames.assign(static_cast<size_t>(frames), tools::TestVideoFrame{});
  std::string why;
  const std::vector<uint8_t> bytes = tools::MakeTestVideo(clip, &why);
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a string. A clip that could not be made is reported with its reason, and
  // the test goes on with empty bytes.
  EXPECT_FALSE(bytes.empty()) << why;
  return Bytes(bytes);
}

std::string Image(const std::string& id) {
  // The id goes into the XML as it is, here and in the helpers below, so it must hold no quote or
  // markup character.
  return R"(<Control type="IMAGE" id=")" + id + R"(" sprite="box" left="0" top="0" width="8" height="8"/>)";
}

std::string Glyph(const std::string& id) {
  return R"(<Control type="GLYPH" id=")" + id +
         R"(" mode="RADIO" left="0" top="0" width="8" height="8">)"
         R"(<Sprite normal="box"/></Control>)";
}

std::string Video(const std::string& id, const std::string& file) {
  return R"(<Control type="VIDEO" id=")" + id + R"(" video=")" + file +
         R"(" left="0" top="0" width="16" height="16"/>)";
}

// A page control of video pages: "0" empty, then one page with a clip for each name.
std::string VideoPages(const std::vector<std::string>& names) {
  // Page "0" comes first whatever the names are, so there is a page to show when nothing is
  // selected. VideoPages({"bomb"}) gives the pages "0" and "bomb".
  std::string text = R"(<Control type="PAGECONTROL" id="ID_VIDEOS"><Page id="0"/>)";
  // The clip has the same id on every named page, and page 0 of the dialog uses that id too, so a
  // lookup has to start from the right page.
  for (const std::string& name : names)
    text += R"(<Page id=")" + name + R"(">)" + Video("ID_VIDEO_1", "Video/short.ogv") + "</Page>";
  return text + "</Control>";
}

// Ball 1 and 2 with their four controls (ball 1 named twice: the later record holds),
// ball 3 with none; four bonuses; three obstacles, the last without a game element.
const char* const kSettings = R"(<Settings><Balls>)"
                              R"(<Ball type="1" img_a="OLD" txt_a="OLD" img_na="OLD" txt_na="OLD"/>)"
                              R"(<Ball type="2" img_a="IMG_2_A" txt_a="TXT_2_A" img_na="IMG_2_NA" txt_na="TXT_2_NA"/>)"
                              R"(<Ball type="1" img_a="IMG_1_A" txt_a="TXT_1_A" img_na="IMG_1_NA" txt_na="TXT_1_NA"/>)"
                              R"(<Ball type="3" img_a="NONE_A"/>)"
                              R"(</Balls><Bonuses>)"
                              R"(<Bonus button="ID_BNS_HAMMER" ball_type="11" video_page="hammer"/>)"
                              R"(<Bonus button="ID_BNS_BOMB" ball_type="10" video_page="bomb"/>)"
                              R"(<Bonus button="ID_BNS_MAGNI" ball_type="12" video_page="magni"/>)"
                              R"(<Bonus button="ID_BNS_TIME" ball_type="13" video_page="time"/>)"
                              R"(</Bonuses><Obstacles>)"
                              R"(<Obstacle button="ID_OBS_LOCK" game_element="3" video_page="lock"/>)"
                              R"(<Obstacle button="ID_OBS_ICE" game_element="4" video_page="ice"/>)"
                              R"(<Obstacle button="ID_OBS_TILE" video_page="tile"/>)"
                              R"(</Obstacles></Settings>)";

// The tests address these pages by index, so their order must stay: 0 videos, 1 balls, 2 bonuses,
// 3 obstacles. Pages 2 and 3 both hold an ID_VIDEOS, which can be told apart only by searching
// from its own page.
std::string HelpPages() {
  return R"(<Control type="PAGECONTROL" id="ID_PAGES">)"
         R"(<Page id="videos">)" +
         Video("ID_VIDEO_1", "Video/v1.ogv") + Video("ID_VIDEO_2", "Video/v2.ogv") +
         Video("ID_VIDEO_3", "Video/v3.ogv") + R"(</Page><Page id="balls">)" + Image("IMG_1_A") + Image("TXT_1_A") +
         Image("IMG_1_NA") + Image("TXT_1_NA") + Image("IMG_2_A") + Image("TXT_2_A") + Image("IMG_2_NA") +
         Image("TXT_2_NA") + R"(</Page><Page id="bonuses">)" + Glyph("ID_BNS_BOMB") + Glyph("ID_BNS_HAMMER") +
         Glyph("ID_BNS_MAGNI") + Glyph("ID_BNS_TIME") + VideoPages({"bomb", "hammer", "magni", "time"}) +
         R"(</Page><Page id="obstacles">)" + Glyph("ID_OBS_LOCK") + Glyph("ID_OBS_ICE") + Glyph("ID_OBS_TILE") +
         VideoPages({"lock", "ice", "tile"}) + "</Page></Control>";
}

// The buttons stand beside the page control and not on one of its pages, so they are found from
// the dialog itself. Their numbers count from 1 and page indexes from 0: ID_PAGE_3 leads to index
// 2.
std::string Navigation() {
  std::string text = Glyph("ID_PREV_PAGE") + Glyph("ID_NEXT_PAGE") + Glyph("ID_BACK") + Glyph("ID_MORE_FREE_GAMES");
  for (int k = 1; k <= 4; ++k) text += Glyph("ID_PAGE_" + std::to_string(k));
  return text;
}

// Brings up the engine, the chips depot and the user, and leaves building the dialog to each test.
// What the player has met or may use has to be set before Open or Reopen, because availability and
// selection are checked as results of an opening. The helpers search one page at a time, as some
// ids repeat between pages.
class HelpDialogTest : public GameEngineTest {
protected:
  void SetUp() override {
    AddBoxSprite(files, desc);
    // Page 0's clips end after 80, 200 and 400 ms.
    files["Video/v1.ogv"] = Clip(2);
    files["Video/v2.ogv"] = Clip(5);
    files["Video/v3.ogv"] = Clip(10);
    files["Video/short.ogv"] = Clip(3);
    // Ball 1 and the bonus chips 10, 12 and 13 are marked available. Balls 2 and 3 and chip 11,
    // the hammer's, are not, so a test can see ball 2 and the hammer turn on.
    files["Settings/Scenes/Game/game_balls.xml"] =
        R"(<Balls><Ball type="1" available="1"/><Ball type="2"/><Ball type="3"/>)"
        R"(<BonusBall type="10" available="1"/><BonusBall type="11"/><BonusBall type="12" available="1"/>)"
        R"(<BonusBall type="13" available="1"/></Balls>)";
    // The files are filled in before this point, so that the engine and the depot start with them
    // in place. TearDown takes the user, the depot and the engine down in the reverse order.
    StartEngine();
    CreateChipsDepot();
    CreateUser();
  }

  void TearDown() override {
    // The dialog goes first, while the user, the depot and the engine it was built on still exist.
    dialog.reset();
    DestroyUser();
    DestroyChipsDepot();
    GameEngineTest::TearDown();
  }

  void Make(const std::string& body = HelpPages() + Navigation(), const std::string& settings = kSettings) {
    // Only builds the dialog and leaves it unopened, so a test can still change the player's
    // record before Open. A second call replaces the earlier dialog.
    dialog = std::make_shared<CHelpDialog>(XmlRoot(
        R"(<HelpDialog id="help" left="0" top="0" width="800" height="600">)" + settings + body + "</HelpDialog>"));
  }

  void Reopen() {
    // Closing at once makes the next Open a new opening of the same dialog, so a selection made
    // before is still there to be kept or replaced. One test also calls this on a dialog that has
    // not been opened yet.
    dialog->CloseNow();
    dialog->Open();
  }

  // The page helpers below go through this without a null check, so they need a layout that has
  // ID_PAGES.
  std::shared_ptr<CGuiPageControl> Pages() const { return dialog->FindWidget<CGuiPageControl>("ID_PAGES"); }
  std::shared_ptr<CGuiDialog> Page(int index) const { return Pages()->GetPage(index); }
  std::shared_ptr<AWidget> On(int page, const std::string& id) const { return Page(page)->FindWidget(id); }
  std::shared_ptr<CGuiGlyph> GlyphOn(int page, const std::string& id) const {
    return Page(page)->FindWidget<CGuiGlyph>(id);
  }
  std::string VideoPageOn(int page) const {
    // Only pages 2 and 3 have an ID_VIDEOS to look into.
    return Page(page)->FindWidget<CGuiPageControl>("ID_VIDEOS")->GetCurrentPage()->GetId();
  }
  // Writes straight into the depot's record without a null check, so the type must be one listed
  // in game_balls.xml. The tests open or reopen the dialog afterwards to see the effect.
  void SetChipAvailable(int type, bool available) { GetChipsDepot()->FindChip(type)->adv_is_avail = available; }
  void Click(const std::string& id) {
    const std::shared_ptr<AWidget> control = dialog->FindWidget(id);
    // A failure here leaves only Click; the calling test runs on.
    ASSERT_TRUE(control) << id;
    // The handler is called directly, so the click arrives even if the control is disabled. The
    // navigation test needs this to wrap around at the first and last page.
    dialog->OnClick(control.get());
  }
  // A press on a radio glyph, as the mouse gives it: pushed, then the click.
  void Press(int page, const std::string& id) {
    const std::shared_ptr<CGuiGlyph> glyph = GlyphOn(page, id);
    // The push comes first, so the handler finds the glyph in the state a real press leaves it in.
    glyph->SetPushed(true, true);
    dialog->OnClick(glyph.get());
  }

  std::shared_ptr<CHelpDialog> dialog;
};

TEST_F(HelpDialogTest, RecordsComeFromSettingsAndALaterKeyReplacesAnEarlierOne) {
  Make();
  // Four Ball elements make three records, since type 1 stands there twice and one record is kept
  // per type.
  ASSERT_EQ(3u, dialog->GetBalls().size());
  EXPECT_EQ("IMG_1_A", dialog->GetBalls().at(1).img_a);
  EXPECT_EQ("TXT_1_NA", dialog->GetBalls().at(1).txt_na);
  // Ball 3 gives only img_a; an attribute left out reads as an empty string.
  EXPECT_EQ("", dialog->GetBalls().at(3).txt_na);
  EXPECT_EQ(10, dialog->GetBonuses().at("ID_BNS_BOMB").ball_type);
  EXPECT_EQ("hammer", dialog->GetBonuses().at("ID_BNS_HAMMER").video_page);
  EXPECT_EQ(3, dialog->GetObstacles().at("ID_OBS_LOCK").game_element);
  EXPECT_EQ(-1, dialog->GetObstacles().at("ID_OBS_TILE").game_element) << "no game element: always available";
}

TEST_F(HelpDialogTest, AvailabilityOfBallsBonusesAndObstacles) {
  struct Row {
    const char* name;
    bool completed;
    // Numbers as in the settings' game_element: 3 is the lock's, 4 the ice's.
    std::set<int> met_elements;
    // Expected: ball 2 shown available, the hammer (chip 11) enabled, the lock and the ice.
    bool ball_2;
    bool hammer;
    bool lock;
    bool ice;
  };
  // Completing the adventure opens chips but not obstacles. In the third row ball 2 and the hammer
  // turn on although their chips are not marked available, while the lock stays off because only
  // element 4 was met.
  const Row rows[] = {
      {"new player", false, {}, false, false, false, false},
      {"met the lock", false, {3}, false, false, true, false},
      {"completed the adventure", true, {4}, true, true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Make();
    GetUser()->_adv_was_completed = row.completed;
    // The user lives through all rows. Without this, element 3 from the second row would keep the
    // lock enabled in the third.
    GetUser()->_was_game_elements.clear();
    for (int element : row.met_elements) GetUser()->_was_game_elements.insert(static_cast<GameElement>(element));
    dialog->Open();
    // Ball 1's chip is available to everyone.
    EXPECT_TRUE(On(1, "IMG_1_A")->IsVisible());
    EXPECT_TRUE(On(1, "TXT_1_A")->IsVisible());
    EXPECT_FALSE(On(1, "IMG_1_NA")->IsVisible());
    EXPECT_FALSE(On(1, "TXT_1_NA")->IsVisible());
    EXPECT_EQ(row.ball_2, On(1, "IMG_2_A")->IsVisible());
    EXPECT_EQ(row.ball_2, On(1, "TXT_2_A")->IsVisible());
    EXPECT_EQ(!row.ball_2, On(1, "IMG_2_NA")->IsVisible());
    EXPECT_EQ(!row.ball_2, On(1, "TXT_2_NA")->IsVisible());
    EXPECT_TRUE(GlyphOn(2, "ID_BNS_BOMB")->IsEnabled());
    EXPECT_EQ(row.hammer, GlyphOn(2, "ID_BNS_HAMMER")->IsEnabled());
    EXPECT_EQ(row.lock, GlyphOn(3, "ID_OBS_LOCK")->IsEnabled());
    EXPECT_EQ(row.ice, GlyphOn(3, "ID_OBS_ICE")->IsEnabled());
    // The tile names no game element, so it is enabled even in the first row, where nothing has
    // been met.
    EXPECT_TRUE(GlyphOn(3, "ID_OBS_TILE")->IsEnabled());
  }
}

TEST_F(HelpDialogTest, TheMagnifierShowsInTimelessPlayAndTheTimeBonusInTimedPlay) {
  struct Row {
    GameMode mode;
    PlayMode adventure_play;
    bool timeless;
  };
  // Tourney and blitz decide the answer by themselves. Their adventure_play is set to the contrary
  // value, so a dialog that looked at _play_mode alone would fail both rows; only adventure mode
  // follows it.
  const Row rows[] = {{GAME_MODE_TOURNEY, PLAY_MODE_TIMED, true},
                      {GAME_MODE_BLITZ, PLAY_MODE_TIMELESS, false},
                      {GAME_MODE_ADVENTURE, PLAY_MODE_TIMELESS, true},
                      {GAME_MODE_ADVENTURE, PLAY_MODE_TIMED, false}};
  // One dialog serves all rows and the expected answer flips with each, so the glyphs must be
  // shown again as well as hidden.
  Make();
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.mode << "/" << row.adventure_play);
    GetUser()->SetGameMode(row.mode);
    GetUser()->_play_mode = row.adventure_play;
    Reopen();
    EXPECT_EQ(row.timeless, GlyphOn(2, "ID_BNS_MAGNI")->IsVisible());
    EXPECT_EQ(!row.timeless, GlyphOn(2, "ID_BNS_TIME")->IsVisible());
  }
}

TEST_F(HelpDialogTest, WithNoBonusAvailableTheVideoPageZeroShowsAndNothingIsPushed) {
  for (int type : {10, 11, 12, 13}) SetChipAvailable(type, false);
  GetUser()->_was_game_elements.clear();
  // The settings are cut down to one bonus and one obstacle. The tile in particular has to stay
  // out: without a game element it would be enabled and get selected.
  Make(HelpPages() + Navigation(),
       R"(<Settings><Bonuses><Bonus button="ID_BNS_BOMB" ball_type="10" video_page="bomb"/></Bonuses>)"
       R"(<Obstacles><Obstacle button="ID_OBS_LOCK" game_element="3" video_page="lock"/></Obstacles></Settings>)");
  // Leave the videos away from "0", so the opening has to choose it.
  Page(2)->FindWidget<CGuiPageControl>("ID_VIDEOS")->SetPage("bomb");
  dialog->Open();
  EXPECT_FALSE(dialog->GetSelectedBonus());
  EXPECT_FALSE(dialog->GetSelectedObstacle());
  EXPECT_EQ("0", VideoPageOn(2));
  EXPECT_EQ("0", VideoPageOn(3));
  EXPECT_FALSE(GlyphOn(2, "ID_BNS_BOMB")->IsPressed());
}

TEST_F(HelpDialogTest, TheFirstEnabledGlyphIsSelectedAndASelectionSurvivesAReopen) {
  // With chip 11 on, two bonuses are enabled, so there is a choice to make now and a second glyph
  // to select later.
  SetChipAvailable(11, true);
  GetUser()->_was_game_elements = {static_cast<GameElement>(3)};
  Make();
  dialog->Open();
  // Key order: ID_BNS_BOMB before ID_BNS_HAMMER; ID_OBS_ICE is disabled, ID_OBS_LOCK next.
  EXPECT_EQ(GlyphOn(2, "ID_BNS_BOMB"), dialog->GetSelectedBonus());
  // kSettings lists the hammer before the bomb, so the order in the file does not decide.
  EXPECT_TRUE(GlyphOn(2, "ID_BNS_BOMB")->IsPressed());
  EXPECT_EQ("bomb", VideoPageOn(2));
  EXPECT_EQ(GlyphOn(3, "ID_OBS_LOCK"), dialog->GetSelectedObstacle());
  EXPECT_EQ("lock", VideoPageOn(3));

  Press(2, "ID_BNS_HAMMER");
  // The tile is enabled whatever the player has met, so this selection outlasts the reopening
  // below.
  Press(3, "ID_OBS_TILE");
  EXPECT_EQ(GlyphOn(2, "ID_BNS_HAMMER"), dialog->GetSelectedBonus());
  EXPECT_FALSE(GlyphOn(2, "ID_BNS_BOMB")->IsPressed()) << "the old selection is released";
  EXPECT_EQ("hammer", VideoPageOn(2));
  EXPECT_EQ("tile", VideoPageOn(3));

  // Still enabled: kept pushed, its video page untouched.
  Reopen();
  EXPECT_EQ(GlyphOn(2, "ID_BNS_HAMMER"), dialog->GetSelectedBonus());
  EXPECT_TRUE(GlyphOn(2, "ID_BNS_HAMMER")->IsPressed());
  EXPECT_FALSE(GlyphOn(2, "ID_BNS_BOMB")->IsPressed());
  EXPECT_EQ("hammer", VideoPageOn(2));
  EXPECT_EQ(GlyphOn(3, "ID_OBS_TILE"), dialog->GetSelectedObstacle());
  EXPECT_EQ("tile", VideoPageOn(3));

  // Disabled since: replaced by the first enabled one.
  SetChipAvailable(11, false);
  Reopen();
  EXPECT_EQ(GlyphOn(2, "ID_BNS_BOMB"), dialog->GetSelectedBonus());
  EXPECT_TRUE(GlyphOn(2, "ID_BNS_BOMB")->IsPressed());
  EXPECT_EQ("bomb", VideoPageOn(2));
}

TEST_F(HelpDialogTest, NavigationWrapsAndEnablesTheButtonsOfEachPage) {
  Make();
  dialog->Open();
  struct Row {
    const char* click;
    int page;
  };
  // Each row goes on from the page the row before it reached, so their order matters. Three steps
  // forward reach index 3, the fourth wraps to 0, and a step back from there wraps to 3.
  const Row rows[] = {{nullptr, 0},        {"ID_NEXT_PAGE", 1}, {"ID_NEXT_PAGE", 2},
                      {"ID_NEXT_PAGE", 3}, {"ID_NEXT_PAGE", 0}, {"ID_PREV_PAGE", 3},
                      {"ID_PAGE_2", 1},    {"ID_PREV_PAGE", 0}, {"ID_PAGE_3", 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.click ? row.click : "opened");
    // At both wraps the clicked button is disabled, next on index 3 and previous on index 0; Click
    // delivers it all the same.
    if (row.click) Click(row.click);
    ASSERT_EQ(row.page, Pages()->GetCurrentPageIndex());
    EXPECT_EQ(row.page > 0, dialog->FindWidget("ID_PREV_PAGE")->IsEnabled());
    EXPECT_EQ(row.page < 3, dialog->FindWidget("ID_NEXT_PAGE")->IsEnabled());
    // The button of the page being shown is the one that is off: on index 2 that is ID_PAGE_3.
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(k != row.page + 1, dialog->FindWidget("ID_PAGE_" + std::to_string(k))->IsEnabled()) << k;
  }
  // On a bonus or obstacle page, the shown video page's clip plays.
  const auto video =
      Page(2)->FindWidget<CGuiPageControl>("ID_VIDEOS")->GetCurrentPage()->FindWidget<CGuiVideo>("ID_VIDEO_1");
  // The last row ended on page 2, where the opening had selected the bomb. Video page "0" has no
  // clip, so the lookup above depends on that selection.
  EXPECT_TRUE(video->IsPlaying());
  // Opening again starts on page 0.
  Reopen();
  EXPECT_EQ(0, Pages()->GetCurrentPageIndex());
}

TEST_F(HelpDialogTest, BackAndMoreGamesSetTheirResults) {
  Make();
  dialog->Open();
  Click("ID_BACK");
  EXPECT_EQ(4, dialog->GetResult());
  Click("ID_MORE_FREE_GAMES");
  EXPECT_EQ(5, dialog->GetResult());
}

TEST_F(HelpDialogTest, PageZerosVideosRestartTogetherOnceTheLongestHasEnded) {
  Make();
  dialog->Open();
  std::vector<std::shared_ptr<CGuiVideo>> videos;
  for (const char* id : {"ID_VIDEO_1", "ID_VIDEO_2", "ID_VIDEO_3"})
    videos.push_back(Page(0)->FindWidget<CGuiVideo>(id));
  SceneFrameOptions options;
  // Each column keeps its own i but refers to the shared vector, which therefore has to outlive
  // every run that uses these options.
  for (size_t i = 0; i < videos.size(); ++i)
    options.columns.push_back({"playing", [&videos, i] { return videos[i]->IsPlaying() ? 1 : 0; }});
  // 100 frames make one second, enough for the 400 ms clip to end and the restart to show.
  const std::vector<SceneFrame> frames = RunSceneFrames(*dialog, 100, kStep, options);
  const std::string all = DescribeFrames(frames);
  // Finds the first frame, counted from `from`, in which the column's video is not playing, or -1
  // if there is none. A -1 fails the ordering checks below.
  const auto ended = [&frames](size_t column, int from) {
    for (size_t f = static_cast<size_t>(from); f < frames.size(); ++f)
      if (frames[f].columns[column] == 0) return static_cast<int>(f);
    return -1;
  };
  const int first_end = ended(0, 0);
  const int longest_end = ended(2, 0);
  ASSERT_GT(first_end, 0) << all;
  ASSERT_GT(longest_end, ended(1, 0)) << all;
  ASSERT_GT(ended(1, 0), first_end) << all;
  // The short ones wait for the longest...
  for (int f = first_end; f < longest_end; ++f) EXPECT_EQ(0, frames[static_cast<size_t>(f)].columns[0]) << f << all;
  // ...then all three start in the next frame.
  ASSERT_LT(longest_end + 1, static_cast<int>(frames.size()));
  EXPECT_EQ((std::vector<int>{1, 1, 1}), frames[static_cast<size_t>(longest_end) + 1].columns) << all;
  // Away from page 0 nothing restarts them: leave it when all three have just ended.
  Reopen();
  // Frames count from 0, so this run stops at the very frame in which the longest clip ends, one
  // short of the restart. An end in frame 40 means running 41 frames.
  const std::vector<SceneFrame> again = RunSceneFrames(*dialog, longest_end + 1, kStep, options);
  ASSERT_EQ((std::vector<int>{0, 0, 0}), again.back().columns) << DescribeFrames(again);
  Click("ID_NEXT_PAGE");
  // The restart would come one frame after the end, so 60 frames leave ample time for it to show.
  for (const SceneFrame& frame : RunSceneFrames(*dialog, 60, kStep, options))
    EXPECT_EQ((std::vector<int>{0, 0, 0}), frame.columns);
}

TEST_F(HelpDialogTest, MissingControlsAreSkippedAndOnlyTheNavigationIsLogged) {
  // Set up before Make, because the first warning comes from the constructor.
  LogCapture log;
  // No pages: logged once at construction; opening and clicks do nothing more.
  Make(Navigation());
  dialog->Open();
  Click("ID_NEXT_PAGE");
  EXPECT_EQ(std::vector<std::string>{"Widget 'ID_PAGES' not found in container 'help'!"}, log->Lines("Warning"));
  // Cleared so that the next list holds the second dialog's warnings alone.
  log->Clear();
  // Pages without the navigation buttons and without the controls the records name.
  Make(R"(<Control type="PAGECONTROL" id="ID_PAGES"><Page id="a"/><Page id="b"/><Page id="c"/></Control>)");
  dialog->Open();
  // The records name glyphs these pages lack. None is selected and, as the next check shows, none
  // is logged.
  EXPECT_FALSE(dialog->GetSelectedBonus());
  EXPECT_EQ((std::vector<std::string>{"Widget 'ID_PREV_PAGE' not found in container 'help'!",
                                      "Widget 'ID_NEXT_PAGE' not found in container 'help'!"}),
            log->Lines("Warning"));
  RunSceneFrames(*dialog, 10, kStep);
  // Still the two from the opening: running frames adds none.
  EXPECT_EQ(2u, log->Lines("Warning").size());
  // No element at all (the registry's file lacks it): an empty dialog that still runs.
  dialog = std::make_shared<CHelpDialog>(CXmlNode());
  dialog->Open();
  RunSceneFrames(*dialog, 10, kStep);
  EXPECT_TRUE(dialog->GetBonuses().empty());
}

}  // namespace help_dialog_test
}  // namespace zant::test
