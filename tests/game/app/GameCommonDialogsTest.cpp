// The game object's shared dialogs: created and built in the two "Common gui" start-up
// steps, the intro prepared by the last step on a first start, the debug resource key
// while cheats are on, and their release at exit between the scenes and the hiscores.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/variant.h"
#include "game.h"
#include "gui/CGuiDialogEx.h"
#include "kernel/Keys.h"
#include "scenes/common/IntroDoubles.h"
#include "scenes/common/adventure_top_panel.h"
#include "scenes/common/common_dialogs.h"
#include "scenes/common/help_dialog.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/pause_dialog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/hint_arrow_data.h"
#include "support/GameFixture.h"
#include "systems/IObserver.h"
#include "systems/IObservers.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/hiscores.h"
#include "user/user.h"
#include "user/user_event_data.h"
#include "user/user_profiles.h"

namespace zant::test {
namespace game_common_dialogs_test {

// Takes CGame through its numbered start-up steps and watches the one CCommonDialogs object it
// holds. Step 11 creates that object, step 12 adds the hints to it and step 20 decides about the
// intro, so the tests run the steps in rising order. The input test compares frames with and
// without the dialogs by counting events and resources. The exit test keeps only a weak pointer
// and lets a dying scene and the destroy probe report whether the dialogs still live.
class GameCommonDialogsTest : public GameEngineTest {
protected:
  void SetUp() override {
    files[CHiscores::kDefaultFile] = "<?xml version=\"1.0\"?><Hiscores><Tourney/></Hiscores>";
    files[CCommonDialogs::kCommonDialogsFile] =
        R"(<Dialogs><GameTopPanel id="game_top_panel"/><PauseDialog id="pause"/><HelpDialog id="help"/>)"
        R"(<CityHintDialog id="city_hint"/></Dialogs>)";
    files[CCommonDialogs::kIntroDialogFile] = R"(<Dialogs><IntroDialog id="intro"/></Dialogs>)";
    StartEngine();
  }
  void TearDown() override {
    // Step 20 opens the hiscores as a global, so they are dropped here before the engine goes.
    // Tests that never ran step 20 pass through this call as well.
    DestroyHiscores();
    GameEngineTest::TearDown();
  }

  // Looks the dialog up as the game would, by hint kind and id. The answer is null until step 12
  // has run, which makes it the tests' sign that the second part is built.
  static std::shared_ptr<CGuiDialogEx> CityHint(CCommonDialogs& shared) {
    UserEventHintData hint;
    hint.kind = UserEventHintData::KIND_HINT;
    hint.hint = HINT_CITY;
    return shared.GetHintDialog(hint, HintArrowData());
  }
};

TEST_F(GameCommonDialogsTest, TheCommonGuiStepsCreateTheDialogsAndBuildThemInTwoParts) {
  CGame game;
  EXPECT_EQ(nullptr, game.GetCommonDialogs());
  game.InitStep(11);
  const std::shared_ptr<CCommonDialogs> shared = game.GetCommonDialogs();
  ASSERT_NE(nullptr, shared);
  EXPECT_NE(nullptr, shared->GetGameTopPanel());
  EXPECT_NE(nullptr, shared->GetPauseDialog());
  EXPECT_NE(nullptr, shared->GetHelpDialog());
  EXPECT_EQ(nullptr, CityHint(*shared)) << "the hints come with the second part";
  game.InitStep(12);
  // Step 12 must fill the object made by step 11, not replace it, or a pointer taken between the
  // two would go stale.
  EXPECT_EQ(shared, game.GetCommonDialogs());
  const auto city = CityHint(*shared);
  ASSERT_NE(nullptr, city);
  EXPECT_EQ("city_hint", city->GetId());
  ExpectLinesInOrder(LogText(), {"Common gui creating...", "Common gui creating 2..."});
}

TEST_F(GameCommonDialogsTest, WithoutTheFirstStepTheSecondBuildsNothing) {
  CGame game;
  // Step 12 only completes an object that exists; run alone it must neither create one nor fail.
  game.InitStep(12);
  EXPECT_EQ(nullptr, game.GetCommonDialogs());
}

// The first start has no profile at all; once one exists the intro is not prepared.
TEST_F(GameCommonDialogsTest, TheLastStepPreparesTheIntroOnAFirstStartOnly) {
  CopyGameData();
  // The first start has to come first: the second pass creates a profile in the save folder, which
  // would still be there for a later pass.
  for (const bool first_start : {true, false}) {
    SCOPED_TRACE(first_start ? "first start" : "a profile exists");
    CGame game;
    // Step 9 brings the profile store and step 11 the dialogs, and step 20 needs both to decide.
    for (int step = 8; step <= 11; ++step) game.InitStep(step);
    if (!first_start) {
      ASSERT_TRUE(GetUserProfiles()->CreateUser("Ann", true));
    }
    EXPECT_EQ(nullptr, game.GetCommonDialogs()->GetIntroDialog());
    game.InitStep(20);
    const auto intro = game.GetCommonDialogs()->GetIntroDialog();
    EXPECT_EQ(first_start, intro != nullptr);
    if (intro) {
      EXPECT_EQ("intro", intro->GetId());
    }
    // Clears the globals these steps created, so the next pass starts without them.
    game.DestroyObjects();
  }
}

class CountingObserver : public IObserver {
public:
  void OnNotify(int, const core::variant&, const core::variant&) override { ++count; }
  int count = 0;
};

// Takes resources 1 to 4 in order, so one comparison also catches a change in a resource that
// should have stayed as it was.
std::vector<int> Resources(const CUser& user) {
  std::vector<int> resources;
  for (int resource = 1; resource <= 4; ++resource) resources.push_back(user.GetResource(resource));
  return resources;
}

// Cheats on: the zero key down gives the player 5000 of each of the four resources
// instead of the debug-keys event; any other frame sends the event. Without the shared
// dialogs every frame sends it.
TEST_F(GameCommonDialogsTest, TheZeroKeyGivesResourcesInsteadOfTheDebugKeysEvent) {
  // Has to exist before the first ProcessInput, because the game reads this value once and keeps
  // the answer.
  engine::values->CreateValue("use_cheats", core::variant(1));
  CountingObserver observer;
  engine::observers->Subscribe(&observer, 1);
  CreateUser();
  CUser& user = *GetUser();
  // Resources change only in a mode.
  user.SetGameMode(GAME_MODE_ADVENTURE);
  ScopedIntroDoubles doubles;
  std::vector<std::string> calls;
  for (const bool with_dialogs : {true, false}) {
    SCOPED_TRACE(with_dialogs ? "with the shared dialogs" : "before them");
    CGame game;
    game.AddScene(SCENE_MENU, std::make_shared<FakeScene>("menu", calls));
    ASSERT_TRUE(game.SwitchScene(SCENE_MENU, 0));
    if (with_dialogs) game.InitStep(11);
    observer.count = 0;
    // Taken anew in each pass: the first one leaves every resource 5000 higher, and the second
    // must start from there.
    std::vector<int> expected = Resources(user);

    doubles.keys().pressed = {keys::k0};
    game.ProcessInput(0.01f);
    if (with_dialogs)
      for (int& amount : expected) amount += 5000;
    EXPECT_EQ(with_dialogs ? 0 : 1, observer.count);
    EXPECT_EQ(expected, Resources(user));

    doubles.keys().pressed.clear();
    game.ProcessInput(0.01f);
    // No key is down in the second frame, so both passes send one more event: 0 + 1 = 1 with the
    // dialogs, 1 + 1 = 2 without.
    EXPECT_EQ(with_dialogs ? 1 : 2, observer.count);
    EXPECT_EQ(expected, Resources(user));
  }
  // The observer is a local, so it must leave the list before the test returns.
  engine::observers->Unsubscribe(&observer, 1);
  DestroyUser();
}

// The probe captures nothing and a destructor takes no arguments, so both reach the exit test's
// locals through these two pointers. They must be set before a witness scene dies or the probe
// fires.
std::weak_ptr<CCommonDialogs>* g_shared = nullptr;
std::vector<std::string>* g_seen = nullptr;

// Notes, as it goes, whether the shared dialogs still live.
class WitnessScene : public FakeScene {
public:
  using FakeScene::FakeScene;
  // Notes "before" while the dialogs are alive and "after" once their last owner has let go.
  ~WitnessScene() override { g_seen->push_back(std::string("scene ") + (g_shared->expired() ? "after" : "before")); }
};

TEST_F(GameCommonDialogsTest, AtExitTheDialogsGoAfterTheScenesAndBeforeTheHiscores) {
  CopyGameData();
  std::weak_ptr<CCommonDialogs> shared;
  std::vector<std::string> seen;
  g_shared = &shared;
  g_seen = &seen;
  SetDepotDestroyProbe([](const char* type) {
    if (std::string(type) == "CHiscores")
      g_seen->push_back(std::string("hiscores ") + (g_shared->expired() ? "after" : "before"));
  });
  std::vector<std::string> calls;
  {
    CGame game;
    for (int step = 8; step <= 12; ++step) game.InitStep(step);
    game.InitStep(20);
    // Held weakly, so the game stays the owner; a shared pointer kept here would hold the dialogs
    // alive and spoil both notes.
    shared = game.GetCommonDialogs();
    ASSERT_FALSE(shared.expired());
    // Handed over without keeping a copy, so the scene dies at the moment the game lets it go.
    game.AddScene(SCENE_SHOP, std::make_shared<WitnessScene>("shop", calls));
    game.DestroyObjects();
    EXPECT_EQ(nullptr, game.GetCommonDialogs());
    EXPECT_TRUE(shared.expired());
  }
  // Taken out while the list it writes to still exists.
  SetDepotDestroyProbe(nullptr);
  EXPECT_EQ((std::vector<std::string>{"scene before", "hiscores after"}), seen);
}

}  // namespace game_common_dialogs_test
}  // namespace zant::test
