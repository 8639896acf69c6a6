// The game object on the headless engine: the scene switch table, the frame roles, the
// exit, the configuration and the start-up steps.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/variant.h"
#include "game.h"
#include "kernel/IAudio.h"
#include "kernel/ILog.h"
#include "kernel/IMouse.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/kernel.h"
#include "os/IOsRun.h"
#include "os/os.h"
#include "platform/window/WindowMessage.h"
#include "platform/window/headless/CHeadlessWindow.h"
#include "scenes/game/depots/config_depot.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/shop/epochs_depot.h"
#include "scenes/splash/splash_scene.h"
#include "support/GameFixture.h"
#include "support/NotingCursor.h"
#include "systems/CGameValue.h"
#include "systems/ICursor.h"
#include "systems/ILoop.h"
#include "systems/IMagic.h"
#include "systems/IObserver.h"
#include "systems/IObservers.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "tests/support/BuildTreePath.h"
#include "user/IPlayerHiscores.h"
#include "user/IPlayerRecord.h"
#include "user/IPlayerUserEvents.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/hiscores.h"
#include "user/save_root.h"
#include "user/user.h"
#include "user/user_data_scrambler.h"
#include "user/user_event_depot.h"
#include "user/user_profiles.h"

namespace zant::test {
namespace {

// Runs CGame with five recording scenes and reads the outcome from their shared call list, the log
// and the global depots. A switch test sets finish_with on the current scene and calls Update,
// which makes the move. The start-up tests call InitStep by number in rising order, since later
// steps use what earlier ones made, and most end with DestroyObjects to clear the globals. The
// exit tests install a probe that names each destroyed type. The last group follows the options
// from file to depot and audio, and back.
const char* const kSceneNames[] = {"", "splash", "menu", "city", "shop", "game"};

// A game whose debug grant answers what the case says.
class ScriptedGame : public CGame {
public:
  // True stands for resources having been given in this frame, which holds back the debug-keys
  // event.
  bool grant = false;

protected:
  bool GiveDebugResources() override { return grant; }
};

class GameObjectTest : public GameEngineTest {
protected:
  void SetUp() override {
    // The last start-up step opens the hiscores, which start from the shipped file.
    files[CHiscores::kDefaultFile] = "<?xml version=\"1.0\"?><Hiscores><Tourney/></Hiscores>";
    StartEngine();
  }
  void TearDown() override {
    // Several tests run step 20 and never call DestroyObjects, so the hiscores it opened are
    // dropped here, before the engine goes.
    DestroyHiscores();
    GameEngineTest::TearDown();
  }

  // Registers the five fake scenes.
  void AddScenes(CGame& game) {
    // Counts on the scene ids running from 1 to 5 without a gap, because the id is also the index
    // into kSceneNames and scenes.
    for (int id = SCENE_SPLASH; id <= SCENE_GAME; ++id) {
      scenes[id] = std::make_shared<FakeScene>(kSceneNames[id], calls);
      game.AddScene(id, scenes[id]);
    }
    // Adding a scene loads it and the load is noted, so the list is emptied to leave only what a
    // test causes itself.
    calls.clear();
  }
  // Compares whole entries, parameter included: "menu.Start(1)" does not match "menu.Start(2)".
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  // The fakes write into this list. It is declared before scenes, so it is destroyed after them.
  std::vector<std::string> calls;
  // Indexed by scene id, with slot 0 unused. These pointers keep a fake alive after the game has
  // dropped it, so a test can still reach it.
  std::shared_ptr<FakeScene> scenes[6];
};

struct SwitchRow {
  int previous;  // the scene before the current one (0: none)
  int current;
  // What the current scene finishes with; together with the scene, and for the city also the
  // previous one, it selects the row.
  int result;
  int next;
  // Handed to the next scene's Start, which notes it, so a right target with a wrong parameter
  // still fails.
  int param;
};

// Only the city's rows depend on the scene before, because the city goes back to where it was
// opened from. Result 1 leads to the menu with 3 if the menu came before, but to the shop with 1
// if the shop did.
const SwitchRow kSwitchRows[] = {
    {0, SCENE_SPLASH, 0, SCENE_MENU, 1},        {0, SCENE_MENU, 1, SCENE_GAME, 0},
    {0, SCENE_MENU, 2, SCENE_SHOP, 0},          {0, SCENE_MENU, 3, SCENE_SHOP, 2},
    {0, SCENE_MENU, 4, SCENE_CITY, 1},          {0, SCENE_MENU, 5, SCENE_CITY, 2},
    {SCENE_MENU, SCENE_CITY, 1, SCENE_MENU, 3}, {SCENE_SHOP, SCENE_CITY, 1, SCENE_SHOP, 1},
    {SCENE_GAME, SCENE_CITY, 1, SCENE_GAME, 0}, {SCENE_MENU, SCENE_CITY, 2, SCENE_MENU, 4},
    {SCENE_SHOP, SCENE_CITY, 2, SCENE_SHOP, 1}, {SCENE_GAME, SCENE_CITY, 2, SCENE_GAME, 0},
    {0, SCENE_SHOP, 1, SCENE_CITY, 1},          {0, SCENE_SHOP, 2, SCENE_MENU, 1},
    {0, SCENE_SHOP, 3, SCENE_MENU, 2},          {0, SCENE_SHOP, 4, SCENE_GAME, 0},
    {0, SCENE_GAME, 1, SCENE_CITY, 2},          {0, SCENE_GAME, 2, SCENE_MENU, 1},
    {0, SCENE_GAME, 3, SCENE_MENU, 2},          {0, SCENE_GAME, 4, SCENE_SHOP, 0},
};

TEST_F(GameObjectTest, FinishedScenesLeadWhereTheTableSays) {
  for (const SwitchRow& row : kSwitchRows) {
    SCOPED_TRACE(std::string(kSceneNames[row.current]) + " result " + std::to_string(row.result) + " after " +
                 kSceneNames[row.previous]);
    CGame game;
    AddScenes(game);
    if (row.previous != 0) {
      // This first switch is what makes row.previous the game's previous scene once the next
      // switch has run.
      ASSERT_TRUE(game.SwitchScene(row.previous, 0));
    }
    ASSERT_TRUE(game.SwitchScene(row.current, 0));
    // The switches above have noted calls too, such as "menu.Start(0)" and "menu.Stop". They are
    // dropped so that the checks see only the move made by Update.
    calls.clear();
    scenes[row.current]->finish_with = row.result;
    EXPECT_TRUE(game.Update(0.01f));
    EXPECT_EQ(row.next, game.GetCurrentId());
    EXPECT_TRUE(Called(std::string(kSceneNames[row.next]) + ".Start(" + std::to_string(row.param) + ")"));
    EXPECT_TRUE(Called(std::string(kSceneNames[row.current]) + ".Stop"));
  }
}

TEST_F(GameObjectTest, AResultWithoutARowEndsTheRun) {
  // The last two fields are not read here. The city's result 1 has rows after the menu, the shop
  // and the game, and ends the run only because no scene came before it.
  const SwitchRow rows[] = {{0, SCENE_MENU, 0, 0, 0},
                            {0, SCENE_MENU, 6, 0, 0},
                            {0, SCENE_SPLASH, 1, 0, 0},
                            {0, SCENE_GAME, 5, 0, 0},
                            {0, SCENE_CITY, 1, 0, 0}};
  for (const SwitchRow& row : rows) {
    SCOPED_TRACE(std::string(kSceneNames[row.current]) + " result " + std::to_string(row.result));
    CGame game;
    AddScenes(game);
    ASSERT_TRUE(game.SwitchScene(row.current, 0));
    scenes[row.current]->finish_with = row.result;
    EXPECT_FALSE(game.Update(0.01f));
  }
}

// A game whose start-up steps only note themselves, so the real splash scene runs through
// them in a frame or two.
class NotingStepsGame : public CGame {
public:
  // Does no work, so steps holds exactly the numbers the splash scene asked for, in its order.
  void InitStep(int step) override { steps.push_back(step); }
  std::vector<int> steps;
};

TEST_F(GameObjectTest, StartRegistersTheSplashSceneAsSceneOneAndSwitchesToIt) {
  CGame game;
  game.Start();
  EXPECT_EQ(SCENE_SPLASH, game.GetCurrentId());
  // The cast succeeds only if Start registered the real splash class; any other scene under the
  // same id gives null.
  const auto* splash = dynamic_cast<const CSplashScene*>(game.GetCurrentScene().get());
  ASSERT_NE(nullptr, splash);
  EXPECT_EQ(AScene::Running, splash->GetState());
  EXPECT_EQ(0, splash->GetPhase()) << "the switch updates it once";
  ExpectLinesInOrder(LogText(), {"Initializing Quillomar...", "Splash scene creating...", "Switch to scene Splash. "});
  game.Stop();
}

// Without a layout the splash runs every step in its second frame and ends in its third;
// the hand-over drops it and, with no menu to go to, the run ends. The music it started
// is faded out, not stopped, when the game stops the scene at the exit.
TEST_F(GameObjectTest, AfterTheSplashTheHandOverDropsItAndWithoutAMenuTheRunEnds) {
  // A layout with nothing but music. Its numbers return in the Slide entries below: 0.25 as the
  // time, 60 as the volume it rises to at the start, and 0 as the one it falls to at the exit.
  data.WriteFile(CSplashScene::kLayout,
                 R"(<Splash><Music alias="Music/splash.ogg" volume="60" fade_time="0.25"/></Splash>)");
  RecordingAudio& audio = RecordAudio();
  // Weak, so the test does not itself keep alive the scene whose release it checks.
  std::weak_ptr<AScene> splash;
  {
    NotingStepsGame game;
    game.Start();
    splash = game.GetCurrentScene();
    // Start has already updated the scene once through the switch, so this is its second frame,
    // and all 21 steps run in it.
    EXPECT_TRUE(game.Update(0.01f));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}), game.steps);
    EXPECT_FALSE(game.Update(0.01f));
    EXPECT_EQ(SCENE_SPLASH, game.GetCurrentId()) << "nothing to switch to";
    // The map has let go of the scene, but the game still holds it as the current one; Stop
    // releases that last hold.
    ASSERT_FALSE(splash.expired()) << "still current until the exit";
    EXPECT_TRUE(std::static_pointer_cast<CSplashScene>(splash.lock())->IsFinished());
    std::vector<std::string> calls = audio.Take();
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "ch1 Slide(0.25,60,-101,-1)"))
        << ::testing::PrintToString(calls);
    game.Stop();
    EXPECT_TRUE(splash.expired()) << "dropped from the map at the hand-over";
    calls = audio.Take();
    const auto faded = std::find(calls.begin(), calls.end(), "ch1 Slide(0.25,0,-101,-1)");
    EXPECT_NE(calls.end(), faded) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls.end(), std::find(calls.begin(), calls.end(), "ch1 Stop()"));
  }
  ExpectLinesInOrder(LogText(), {"Switch to scene Splash. ", "Exiting Quillomar...", "Exiting last scene..."});
}

TEST_F(GameObjectTest, TheSplashHandOverDropsTheSplashScene) {
  CGame game;
  AddScenes(game);
  ASSERT_TRUE(game.SwitchScene(SCENE_SPLASH, 0));
  scenes[SCENE_SPLASH]->finish_with = 0;
  ASSERT_TRUE(game.Update(0.01f));
  EXPECT_EQ(SCENE_MENU, game.GetCurrentId());
  // The splash is no longer registered after the hand-over, so its id is now as unknown as any
  // other and the scene cannot be entered twice.
  EXPECT_FALSE(game.SwitchScene(SCENE_SPLASH, 0));
}

TEST_F(GameObjectTest, SwitchingToTheCurrentSceneChangesNothing) {
  CGame game;
  AddScenes(game);
  ASSERT_TRUE(game.SwitchScene(SCENE_MENU, 0));
  // The answer true alone would not tell a skipped switch from a repeated one. An unchanged log
  // and an empty call list do: no Stop, and no Start with 5.
  const std::string before = LogText();
  calls.clear();
  EXPECT_TRUE(game.SwitchScene(SCENE_MENU, 5));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(before, LogText());
}

TEST_F(GameObjectTest, UnknownAndEmptyScenesAnswerFalse) {
  CGame game;
  AddScenes(game);
  ASSERT_TRUE(game.SwitchScene(SCENE_MENU, 0));
  // An unknown id leaves the menu current, yet the previous id has already moved, so both ids now
  // name the menu.
  EXPECT_FALSE(game.SwitchScene(42, 0));
  EXPECT_EQ(SCENE_MENU, game.GetPreviousId());  // changed before the lookup
  EXPECT_EQ(SCENE_MENU, game.GetCurrentId());

  // Unlike 42, this id is registered, with an empty scene. The lookup finds it, the menu is left,
  // and the game ends up with no current scene and id 0.
  game.AddScene(7, nullptr);
  EXPECT_FALSE(game.SwitchScene(7, 0));
  EXPECT_EQ(0, game.GetCurrentId());
  EXPECT_FALSE(game.Update(0.01f));  // no current scene
}

TEST_F(GameObjectTest, AnExistingIdKeepsItsScene) {
  CGame game;
  AddScenes(game);
  auto other = std::make_shared<FakeScene>("other", calls);
  // The first scene under an id wins; a second one does not replace it.
  game.AddScene(SCENE_MENU, other);
  ASSERT_TRUE(game.SwitchScene(SCENE_MENU, 0));
  EXPECT_EQ(scenes[SCENE_MENU], game.GetCurrentScene());
  EXPECT_TRUE(Called("other.Load"));  // loaded all the same, as the caller gave it
}

TEST_F(GameObjectTest, TheSwitchLogsTheSceneName) {
  CGame game;
  AddScenes(game);
  ASSERT_TRUE(game.SwitchScene(SCENE_SHOP, 0));
  EXPECT_NE(std::string::npos, LogText().find("Switch to scene shop. "));
}

TEST_F(GameObjectTest, TheCheckTimerRestartsEveryTenSecondsInEveryScene) {
  CGame game;
  AddScenes(game);
  // Run without the earlier steps, the last step must still leave the check timer running.
  game.InitStep(20);
  ASSERT_TRUE(game.GetCheckTimer().IsRunning());
  for (int id : {SCENE_SPLASH, SCENE_CITY, SCENE_MENU}) {
    ASSERT_TRUE(game.SwitchScene(id, 0));
    // 9999 ms is one short of the period, so the timer runs on. One more makes 10000 and the
    // update sets it back to 0, which is also where the next scene begins.
    FakeClocks::loop_ms += 9999;
    game.Update(0.01f);
    EXPECT_EQ(9999u, game.GetCheckTimer().GetElapsed());
    FakeClocks::loop_ms += 1;
    game.Update(0.01f);
    EXPECT_EQ(0u, game.GetCheckTimer().GetElapsed()) << kSceneNames[id];
  }
}

TEST_F(GameObjectTest, SessionTimeIsCheckedOncePerPeriodInTheMenuTheGameAndTheShopOnly) {
  {
    std::ofstream out(data.Path() + "/session_events.xml");
    // An amount of 1 means one minute of session, so the condition is met from 60000 ms on.
    out << "<UserEvents><UserEvent id='minute' mode='any' available_by_default='true'>"
           "<If type='IF_PLAYER_SESSION_TIME' amount='1'/></UserEvent></UserEvents>";
  }
  for (int id : {SCENE_SPLASH, SCENE_MENU, SCENE_CITY, SCENE_GAME, SCENE_SHOP}) {
    SCOPED_TRACE(kSceneNames[id]);
    // Set back before the user and the game are made, so their timers start from 0 in every pass.
    FakeClocks::loop_ms = 0;
    CreateUser();
    CreateUserEventDepot("session_events.xml");
    GetUser()->_session_timer.Restart(0);
    // A reference into the depot, to be used only until DestroyUserEventDepot below.
    const UserEventData& minute = GetUserEventDepot()->GetEvent("minute");
    CGame game;
    AddScenes(game);
    game.InitStep(20);
    ASSERT_TRUE(game.SwitchScene(id, 0));
    FakeClocks::loop_ms = 59999;  // the period ran out 1 ms short of the minute
    game.Update(0.01f);
    FakeClocks::loop_ms = 69998;  // the minute has passed, the next period not
    game.Update(0.01f);
    EXPECT_FALSE(minute.is_acquired);
    // The check at 59999 restarted the timer, so the next one is due at 59999 + 10000 = 69999. By
    // then the session is past 60000 ms and the event can be acquired.
    FakeClocks::loop_ms = 69999;
    game.Update(0.01f);
    // The splash and the city restart the timer as well, but do not look at the session time, so
    // the event stays open there.
    EXPECT_EQ(id == SCENE_MENU || id == SCENE_GAME || id == SCENE_SHOP, minute.is_acquired);
    DestroyUserEventDepot();
    DestroyUser();
  }
}

// Counts every notification whatever it carries. Subscribed to 1, it tells how many frames sent
// the debug-keys event.
class CountingObserver : public IObserver {
public:
  void OnNotify(int, const core::variant&, const core::variant&) override { ++count; }
  int count = 0;
};

TEST_F(GameObjectTest, CheatsSendTheDebugKeysEventUnlessResourcesWereGranted) {
  CountingObserver observer;
  engine::observers->Subscribe(&observer, 1);
  engine::values->CreateValue("use_cheats", core::variant(1));
  ScriptedGame game;
  AddScenes(game);
  ASSERT_TRUE(game.SwitchScene(SCENE_MENU, 0));
  game.ProcessInput(0.01f);
  game.ProcessInput(0.01f);
  // The event goes out in each frame while cheats are on, with no key needed: two frames, two
  // events.
  EXPECT_EQ(2, observer.count);
  // From here the grant succeeds, so the next frame sends nothing and the count stays at 2.
  game.grant = true;
  game.ProcessInput(0.01f);
  EXPECT_EQ(2, observer.count);
  engine::observers->Unsubscribe(&observer, 1);
}

TEST_F(GameObjectTest, CheatsAreReadOnceOnTheFirstInput) {
  CountingObserver observer;
  engine::observers->Subscribe(&observer, 1);
  ScriptedGame game;
  AddScenes(game);
  ASSERT_TRUE(game.SwitchScene(SCENE_MENU, 0));
  game.ProcessInput(0.01f);  // no value yet: off for the run
  engine::values->CreateValue("use_cheats", core::variant(1));
  // The value exists now, but the answer from the first input is kept for the life of this game,
  // so still no event is sent.
  game.ProcessInput(0.01f);
  EXPECT_EQ(0, observer.count);
  engine::observers->Unsubscribe(&observer, 1);
}

TEST_F(GameObjectTest, ASingleNumberAsMousePositionMovesTheMouseToTheCorner) {
  // The hand-over leaves the mouse alone under an inactive window, so the check below would have
  // nothing to see.
  if (!kernel::window->IsActive()) GTEST_SKIP() << "the headless window is not active";
  // One number is not a pair of coordinates: the whole text is given up and both come out as 0,
  // not 5 and 0.
  engine::values->CreateValue("default_mouse_pos", core::variant("5"));
  // A place away from the corner, so that the move to 0, 0 shows.
  kernel::mouse->SetPosition(100, 80);
  CGame game;
  AddScenes(game);
  ASSERT_TRUE(game.SwitchScene(SCENE_SPLASH, 0));
  scenes[SCENE_SPLASH]->finish_with = 0;
  game.Update(0.01f);
  int x = -1, y = -1;
  kernel::mouse->GetPosition(&x, &y);
  EXPECT_EQ(0, x);
  EXPECT_EQ(0, y);
}

// The hand-over puts the mouse at "default_mouse_pos" only while the player is at the
// window: a mouse that moves under a window in the background would jump elsewhere.
TEST_F(GameObjectTest, TheHandOverMovesTheMouseOnlyWhileTheWindowIsActive) {
  // The headless window lets the test push messages and read the last cursor move. The casts are
  // not checked at run time and rely on the fixture's headless back end.
  auto* window =
      static_cast<platform::CHeadlessWindow*>(static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle()));
  ASSERT_NE(nullptr, window);
  engine::values->CreateValue("default_mouse_pos", core::variant("300, 200"));
  const struct {
    bool active;
    int x;
    int y;
  } rows[] = {{true, 300, 200}, {false, 100, 80}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.active ? "active" : "inactive");
    platform::WindowMessage activation;
    activation.type = platform::MessageType::ActivateApp;
    activation.active = row.active;
    window->Push(activation);
    // IsActive changes only once the message has been handled, so the queue is worked off before
    // the state is checked.
    while (kernel::window_internal->PumpOne() == pump_result::dispatched) {}
    ASSERT_EQ(row.active, kernel::window->IsActive());
    kernel::mouse->SetPosition(100, 80);
    // Read after SetPosition, so nothing but the hand-over lies between this reading and the one
    // at the end.
    const std::optional<platform::CursorWarp> warp_before = window->LastWarp();

    CGame game;
    AddScenes(game);
    ASSERT_TRUE(game.SwitchScene(SCENE_SPLASH, 0));
    scenes[SCENE_SPLASH]->finish_with = 0;
    EXPECT_TRUE(game.Update(0.01f));
    EXPECT_EQ(SCENE_MENU, game.GetCurrentId());
    // An inactive window holds back only the mouse move; the splash is still dropped from the
    // game.
    EXPECT_FALSE(game.SwitchScene(SCENE_SPLASH, 0));  // dropped either way

    int x = -1, y = -1;
    kernel::mouse->GetPosition(&x, &y);
    EXPECT_EQ(row.x, x);
    EXPECT_EQ(row.y, y);
    if (!row.active) {
      ASSERT_TRUE(window->LastWarp().has_value());
      EXPECT_EQ(warp_before->x, window->LastWarp()->x);  // the system cursor stayed too
      EXPECT_EQ(warp_before->y, window->LastWarp()->y);
    }
  }
}

// Records the pages the exit opens.
class RecordingRun : public IOsRun {
public:
  // Notes the target before judging it, so even an empty one would show up in the list.
  bool OpenUrl(const std::string& target) override {
    opened.push_back(target);
    return !target.empty();
  }
  bool OpenPath(const char*) override { return false; }
  std::vector<std::string> opened;
};

// The destroy probe captures nothing, so it reaches the running test's list through this pointer.
// Each test points it at its own local and takes the probe out again before that local dies.
std::vector<std::string>* g_destroyed = nullptr;

TEST_F(GameObjectTest, StopSavesThenDestroysInOrderAndOpensTheExitPage) {
  std::vector<std::string> destroyed;
  g_destroyed = &destroyed;
  SetDepotDestroyProbe([](const char* type) { g_destroyed->push_back(type); });
  RecordingRun run;
  const bool alive = true;
  // The services slot is global, so its old content is put back before run, a local, goes away.
  const auto old_run = os::run.Slot();
  os::run.Set(core::singleton_ptr<IOsRun>(&run, &alive));

  engine::values->CreateValue("exit_url", core::variant("https://example.org/bye"));
  CopyGameData();
  {
    CGame game;
    // Creates the config depot, which is why CConfigDepot appears in the list of destroyed types.
    game.LoadConfig();
    // These steps create the depots and the player's record. Step 20 is left out, so no hiscores
    // are open and none appear in the list below.
    for (int step = 8; step <= 10; ++step) game.InitStep(step);
    AddScenes(game);
    ASSERT_TRUE(game.SwitchScene(SCENE_GAME, 0));
    game.Stop();
    EXPECT_EQ(nullptr, game.GetCurrentScene());
  }
  os::run.Set(old_run);
  SetDepotDestroyProbe(nullptr);

  // CFieldObjectsDepot stands four times because balls, tiles, locks and freezes each have a depot
  // of this class. The config depot goes last, after its values have been written.
  EXPECT_EQ((std::vector<std::string>{"CUserProfiles", "CUser", "CChipsDepot", "CFieldObjectsDepot",
                                      "CFieldObjectsDepot", "CFieldObjectsDepot", "CBonusDepot", "CFieldObjectsDepot",
                                      "CGameCommonDepot", "CGameAdventureDepot", "CGameBlitzDepot", "CGameTourneyDepot",
                                      "CGameExtrasDepot", "CConfigDepot"}),
            destroyed);
  EXPECT_EQ(std::vector<std::string>{"https://example.org/bye"}, run.opened);
  EXPECT_TRUE(Called("game.Stop"));
  EXPECT_TRUE(home.Has(".local/share/Zolv/Quillomar/config.xml"));
  // Both saves must come before the destruction, since they read from the very objects it removes.
  ExpectLinesInOrder(LogText(), {"Exiting Quillomar...", "Exiting last scene...", "Saving user data...",
                                 "Saving config...", "Destroying game objects..."});
}

// Reports a chosen number of files and notes each bound it is asked to load up to. No emitter
// exists in it, so cursors and effects get none.
class FakeMagic : public IMagic {
public:
  void Load(const char*) override {}
  unsigned OpenScript(const char*) override { return files; }
  // The argument is a running total, not the number of new files: 2 followed by 4 means two more.
  void LoadFiles(unsigned upto) override { loads.push_back(upto); }
  IMagicEmitter* CreateEmitter(const char*) override { return nullptr; }
  bool HasEmitter(const char*) override { return false; }
  char GetSignature() override { return 'f'; }
  unsigned files = 0;
  std::vector<unsigned> loads;
};

TEST_F(GameObjectTest, TheEmitterStepsLoadTheFilesInEighths) {
  // After step k, from 0 to 7, the files up to n * (k + 1) / 8, rounded down, must be loaded. For
  // n = 5 the steps give 5/8 = 0, 10/8 = 1, 15/8 = 1, 20/8 = 2 and so on to 40/8 = 5. Multiplying
  // first is what brings the last step to exactly n, as with 17, where eight steps of 17/8 = 2
  // would stop at 16.
  const struct {
    unsigned n;
    std::vector<unsigned> loads;
  } rows[] = {{0, {0, 0, 0, 0, 0, 0, 0, 0}},
              {5, {0, 1, 1, 2, 3, 3, 4, 5}},
              {8, {1, 2, 3, 4, 5, 6, 7, 8}},
              {17, {2, 4, 6, 8, 10, 12, 14, 17}}};
  for (const auto& row : rows) {
    FakeMagic magic;
    magic.files = row.n;
    const bool alive = true;
    const auto old_magic = engine::magic.Slot();
    engine::magic.Set(core::singleton_ptr<IMagic>(&magic, &alive));
    CGame game;
    for (int step = 0; step <= 7; ++step) game.InitStep(step);
    // Put back in every pass, because the fake dies at the end of it and the slot would point at a
    // dead object.
    engine::magic.Set(old_magic);
    EXPECT_EQ(row.loads, magic.loads) << "n = " << row.n;
  }
}

// The real Magic system and cursor over the engine fixture, whose default cursor "trail"
// draws the emitter "dot" of its particles script: the cursor is made before the game
// loads the particles, so the emitter exists only once the game has set the cursor again.
class GameCursorTest : public GameEngineTest {
protected:
  // The files and script names must be ready before StartEngine, because the engine builds its
  // caches and the first cursor during the start.
  void SetUp() override {
    std::filesystem::copy(InBuildTree(ZANT_ENGINE_FIXTURE_DIR), data.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    desc.resources.textures.script = "Settings/graphics.xml";
    desc.resources.sprites.script = "Settings/graphics.xml";
    desc.resources.cursors.script = "Settings/cursors.xml";
    desc.cursor.default_cursor = "trail";
    desc.cursor.custom_cursor = true;
    StartEngine();
  }
};

// Forwards to the engine's Magic system and cursor, noting the loads and the restores in
// one list.
class NotingMagic : public IMagic {
public:
  // Keeps references only, so both the real system and the list must outlive this object.
  NotingMagic(IMagic& real, std::vector<std::string>& calls) : _real(real), _calls(calls) {}
  void Load(const char* script) override { _real.Load(script); }
  unsigned OpenScript(const char* script) override { return _real.OpenScript(script); }
  void LoadFiles(unsigned upto) override {
    // Noted before it is passed on, so the list shows the order of the calls, whatever the real
    // load does in turn.
    _calls.push_back("LoadFiles(" + std::to_string(upto) + ")");
    _real.LoadFiles(upto);
  }
  IMagicEmitter* CreateEmitter(const char* name) override { return _real.CreateEmitter(name); }
  bool HasEmitter(const char* name) override { return _real.HasEmitter(name); }
  char GetSignature() override { return _real.GetSignature(); }

private:
  IMagic& _real;
  std::vector<std::string>& _calls;
};

// Counts matches that do not overlap, by going on after the end of each. The part must not be
// empty, or the position would never move and the loop would not end.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST_F(GameCursorTest, TheDefaultCursorIsSetAgainOnceAfterTheLastEmitterLoad) {
  const std::string failed = "Particles: fail to create emitter";
  ASSERT_EQ(nullptr, engine::cursor->GetEmitter());
  // Fixes the starting count at one, so the last check can tell an old failure from a new one.
  ASSERT_EQ(1u, CountOf(LogText(), failed));  // the engine's own start, before any particles

  std::vector<std::string> calls;
  // The real system is taken from the slot before the slot is changed; afterwards Get would give
  // this wrapper, and it would forward to itself.
  NotingMagic magic(*engine::magic.Get(), calls);
  const bool alive = true;
  const auto old_magic = engine::magic.Slot();
  engine::magic.Set(core::singleton_ptr<IMagic>(&magic, &alive));
  {
    // Writes into the same list as the magic wrapper, which is how the test sees the restore come
    // after the last load. The inner block ends its life before the magic slot is put back.
    ScopedNotingCursor cursor(calls);
    CGame game;
    for (int step = 0; step <= 7; ++step) game.InitStep(step);
  }
  engine::magic.Set(old_magic);

  // One data file: nothing loads before the eighth step, which loads it.
  EXPECT_EQ((std::vector<std::string>{"LoadFiles(0)", "LoadFiles(0)", "LoadFiles(0)", "LoadFiles(0)", "LoadFiles(0)",
                                      "LoadFiles(0)", "LoadFiles(0)", "LoadFiles(1)", "RestoreDefaultCursor"}),
            calls);
  // The emitter is there and the failure count is still one, so the restore succeeded where the
  // engine's own start could not.
  EXPECT_NE(nullptr, engine::cursor->GetEmitter());
  EXPECT_EQ(1u, CountOf(LogText(), failed));
}

TEST_F(GameObjectTest, TheDepotStepCreatesEveryDepotFromTheSettings) {
  CopyGameData();
  CGame game;
  game.InitStep(8);
  EXPECT_NE(nullptr, GetCommonDepot());
  EXPECT_NE(nullptr, GetAdventureDepot());
  EXPECT_NE(nullptr, GetBlitzDepot());
  EXPECT_NE(nullptr, GetTourneyDepot());
  EXPECT_NE(nullptr, GetExtrasDepot());
  EXPECT_NE(nullptr, GetFieldBallsDepot());
  EXPECT_NE(nullptr, GetFieldTilesDepot());
  EXPECT_NE(nullptr, GetFieldLocksDepot());
  EXPECT_NE(nullptr, GetFieldFreezesDepot());
  EXPECT_EQ(nullptr, GetChipsDepot());  // step 10's
  // Step 9 is skipped on purpose of the case: chips and bonus need no player's record to be
  // created.
  game.InitStep(10);
  EXPECT_NE(nullptr, GetChipsDepot());
  EXPECT_NE(nullptr, GetBonusDepot());
  game.DestroyObjects();
  // The depots are globals, not members of the game, so only this call, and not the game's end of
  // life, is relied on to clear them.
  EXPECT_EQ(nullptr, GetCommonDepot());
}

TEST_F(GameObjectTest, TheProfilesStepCreatesThePlayersRecordBeforeTheChipsDepot) {
  CopyGameData();
  CGame game;
  game.InitStep(8);
  EXPECT_EQ(nullptr, GetUser());
  game.InitStep(9);
  ASSERT_NE(nullptr, GetUser());
  // The cast turns the record into its interface before comparing, since a base inside an object
  // may lie at another address.
  EXPECT_EQ(static_cast<IPlayerRecord*>(GetUser()), GetPlayerRecord());
  EXPECT_NE(nullptr, engine::values->FindValue("GV_RESOURCE_4"));
  // The chips depot's bonus ranges reach the record.
  game.InitStep(10);
  // Starting at -1 shows that both limits were really filled in, as 0 is one of the expected
  // values.
  int min = -1, max = -1;
  GetUser()->GetResourceLimits(10, min, max);
  EXPECT_EQ(0, min);
  EXPECT_EQ(10, max);
  game.DestroyObjects();
  EXPECT_EQ(nullptr, GetUser());
  EXPECT_EQ(nullptr, GetPlayerRecord());
  EXPECT_NE(std::string::npos, LogText().find("Profiles loading..."));
}

// Once the player's record and the chips exist, the game's root of a player's file is
// whole: it writes and reads back to the same bytes with the shipped balls.
TEST_F(GameObjectTest, TheGameGivesTheRootOfAPlayersFile) {
  CopyGameData();
  CGame game;
  game.InitStep(9);
  game.InitStep(10);
  // A set of pointers to the live objects, so it must not be used after DestroyObjects.
  SaveRoot root = game.GetSaveRoot();
  ASSERT_EQ(GetUser(), root.user);
  ASSERT_EQ(GetChipsDepot(), root.chips);
  ASSERT_NE(nullptr, root.trophy_room);
  ASSERT_NE(nullptr, root.trophies_submit);
  ASSERT_NE(nullptr, root.game_scene);
  GetUser()->_uuid.data[0] = 1;
  std::vector<uint8_t> bytes;
  save::OutputArchive out(bytes);
  out("ProfileData", root);
  save::InputArchive in(bytes.data(), bytes.size());
  // Reads into the same objects the bytes came from. Writing them once more then shows whether
  // reading changed or lost anything.
  in("ProfileData", root);
  // Nothing may be left over: a reader that takes fewer bytes than the writer gave would shift
  // everything stored after it.
  EXPECT_EQ(0u, in.Left());
  std::vector<uint8_t> again;
  save::OutputArchive out_again(again);
  out_again("ProfileData", root);
  EXPECT_EQ(bytes, again);
  EXPECT_EQ(0, game.GetPreviousId());
  game.DestroyObjects();
}

// The profiles step creates the store over the save folder before the player's record;
// the last step hands it the game and loads the current player; the game's save writes
// that player, and a second start reads it back.
TEST_F(GameObjectTest, TheStoreIsCreatedLoadedSavedAndDestroyedInItsSteps) {
  CopyGameData();
  const std::string player_file = SaveFolder() + "1.dat";
  {
    CGame game;
    game.InitStep(8);
    game.InitStep(9);
    CUserProfiles* profiles = GetUserProfiles();
    ASSERT_NE(nullptr, profiles);
    EXPECT_EQ(SaveFolder(), profiles->GetSaveFolder());
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "profiles.dat"));
    game.InitStep(10);
    ASSERT_TRUE(profiles->CreateUser("Ann", true));
    // The player exists in the list, but the store gets the game's objects only in step 20, so
    // there is nowhere to load the data.
    EXPECT_FALSE(profiles->SelectCurUser("Ann")) << "nothing to load into before the last step";
    game.Save();
    // Creating the player made the file, and a save before step 20 must leave it empty and not
    // write half a player.
    EXPECT_EQ(0u, std::filesystem::file_size(player_file)) << "no player's data to save yet";
    game.InitStep(20);
    EXPECT_TRUE(profiles->HasProfileData());
    // A mark that only the saved file can carry into the second start.
    GetUser()->_uuid.data[0] = 7;
    game.Save();
    EXPECT_GT(std::filesystem::file_size(player_file), 4u);
    game.DestroyObjects();
    EXPECT_EQ(nullptr, GetUserProfiles());
  }
  {
    // Plays the second start of the program. The first game's objects are gone, so the name and
    // the mark can come only from the save folder.
    CGame game;
    for (int step = 8; step <= 10; ++step) game.InitStep(step);
    ASSERT_NE(nullptr, GetUserProfiles());
    EXPECT_EQ("Ann", GetUserProfiles()->GetCurUserName());
    game.InitStep(20);
    // Step 20 has loaded the current player without being asked; the 7 is the mark set before the
    // save.
    EXPECT_EQ(7, GetUser()->_uuid.data[0]);
    game.DestroyObjects();
  }
  ExpectLinesInOrder(LogText(), {"Profiles loading...", "Saving user data...", "Destroying game objects..."});
  EXPECT_EQ(std::string::npos, LogText().find("Warning")) << LogText();
}

// The user-data step creates the user events from the data folder's event file and plugs
// them in; the destroy step removes them before anything else, unplugged.
TEST_F(GameObjectTest, TheUserDataStepCreatesTheUserEventsAndTheDestroyStepRemovesThemFirst) {
  CopyGameData();
  {
    std::ofstream file(data.MakeFolder("Settings") + "/user_events.xml");
    file << "<UserEvents><UserEvent id='hello' mode='any'><If type='IF_GAME_SHOP_ENTER'/></UserEvent></UserEvents>";
  }
  std::vector<std::string> destroyed;
  g_destroyed = &destroyed;
  SetDepotDestroyProbe([](const char* type) { g_destroyed->push_back(type); });
  {
    CGame game;
    for (int step = 8; step <= 10; ++step) game.InitStep(step);
    EXPECT_EQ(nullptr, GetUserEventDepot());
    game.InitStep(18);
    CUserEventDepot* events = GetUserEventDepot();
    ASSERT_NE(nullptr, events);
    EXPECT_EQ(1u, events->GetEvents().size());
    // One object serves both interfaces. Each cast gives the address of the matching base, so the
    // comparison holds even where the bases lie apart.
    EXPECT_EQ(static_cast<IPlayerUserEvents*>(events), GetPlayerUserEvents());
    EXPECT_EQ(static_cast<IFieldUserEvents*>(events), GetFieldUserEvents());
    EXPECT_EQ(events, game.GetSaveRoot().user_events);
    // Running the step again must keep the depot, since others hold pointers to it and the
    // acquired events live in it.
    game.InitStep(18);
    EXPECT_EQ(events, GetUserEventDepot());
    game.DestroyObjects();
    EXPECT_EQ(nullptr, GetUserEventDepot());
    // The two interface pointers must be cleared along with the depot, or the player and field
    // code would call into a dead object.
    EXPECT_EQ(nullptr, GetPlayerUserEvents());
    EXPECT_EQ(nullptr, GetFieldUserEvents());
  }
  SetDepotDestroyProbe(nullptr);
  ASSERT_FALSE(destroyed.empty());
  EXPECT_EQ("CUserEventDepot", destroyed.front());
  ExpectLinesInOrder(LogText(), {"Profiles loading...", "User data loading...", "Destroying game objects..."});
  EXPECT_EQ(std::string::npos, LogText().find("user_events.xml"));
}

// The shop's step creates the epochs catalogue once (a second run keeps it, as a reload of
// the shop will); the destroy step removes it after the player's record, before the chips.
TEST_F(GameObjectTest, TheShopStepCreatesTheEpochsOnceAndTheDestroyStepRemovesThem) {
  CopyGameData();
  // Adds the shop's own shipped settings, from which step 16 builds the catalogue.
  std::filesystem::copy(InBuildTree(ZANT_DATA_DIR) + "/Settings/Scenes/Shop", data.MakeFolder("Settings/Scenes/Shop"),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::vector<std::string> destroyed;
  g_destroyed = &destroyed;
  SetDepotDestroyProbe([](const char* type) { g_destroyed->push_back(type); });
  {
    CGame game;
    for (int step = 8; step <= 10; ++step) game.InitStep(step);
    EXPECT_EQ(nullptr, GetEpochsDepot());
    game.InitStep(16);
    const CEpochsDepot* created = GetEpochsDepot();
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(3u, created->GetEpochCount());
    game.InitStep(16);
    EXPECT_EQ(created, GetEpochsDepot());
    game.DestroyObjects();
    EXPECT_EQ(nullptr, GetEpochsDepot());
  }
  SetDepotDestroyProbe(nullptr);
  // Stops the test here if the list is shorter, because the range up to begin() + 4 would run past
  // its end.
  ASSERT_GE(destroyed.size(), 4u);
  // Only the start of the order matters here; the exit test above checks the rest.
  EXPECT_EQ((std::vector<std::string>{"CUserProfiles", "CUser", "CEpochsDepot", "CChipsDepot"}),
            std::vector<std::string>(destroyed.begin(), destroyed.begin() + 4));
  ExpectLinesInOrder(LogText(), {"Profiles loading...", "Shop scene creating...", "Destroying game objects..."});
  EXPECT_EQ(std::string::npos, LogText().find("epochs.xml"));
}

// The last step opens the hiscores of the save folder and plugs them in as the player
// record's; the destroy step removes them before the store and the player's record,
// saving them.
TEST_F(GameObjectTest, TheLastStepOpensTheHiscoresAndTheDestroyStepSavesThem) {
  CopyGameData();
  std::vector<std::string> destroyed;
  g_destroyed = &destroyed;
  SetDepotDestroyProbe([](const char* type) { g_destroyed->push_back(type); });
  {
    CGame game;
    for (int step = 8; step <= 10; ++step) game.InitStep(step);
    EXPECT_EQ(nullptr, GetHiscores());
    game.InitStep(20);
    const CHiscores* hiscores = GetHiscores();
    ASSERT_NE(nullptr, hiscores);
    // Compared through the interface, which shows that the player's record reports to this very
    // object.
    EXPECT_EQ(static_cast<const IPlayerHiscores*>(hiscores), GetPlayerHiscores());
    EXPECT_EQ(SaveFolder() + "hiscores.xml", hiscores->GetPath());
    EXPECT_TRUE(hiscores->IsModified()) << "a start from the shipped file is written at exit";
    game.DestroyObjects();
    EXPECT_EQ(nullptr, GetHiscores());
    EXPECT_EQ(nullptr, GetPlayerHiscores());
  }
  SetDepotDestroyProbe(nullptr);
  // Guards the range of three entries taken below.
  ASSERT_GE(destroyed.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{"CHiscores", "CUserProfiles", "CUser"}),
            std::vector<std::string>(destroyed.begin(), destroyed.begin() + 3));
  // Position 0 means that the file starts with the XML declaration. No file existed before this
  // run, so the destroy step must have written it.
  EXPECT_EQ(0u, ReadWholeFile(SaveFolder() + "hiscores.xml").find("<?xml"));
}

TEST_F(GameObjectTest, StepsOutsideTheRangeDoNothing) {
  CGame game;
  const std::string before = LogText();
  game.InitStep(-1);
  // The steps run from 0 to 20, so -1 and 21 are the nearest numbers outside on each side.
  game.InitStep(21);
  EXPECT_EQ(before, LogText());
  EXPECT_EQ(21, game.GetInitStepCount());
}

TEST_F(GameObjectTest, TextureStatisticsOnlyAtLogLevelFive) {
  // Both levels write into one log. Level 4 has to add nothing, so the two lines found at the end
  // belong to level 5, over its steps 7 and 20.
  for (int level : {4, 5}) {
    kernel::log->SetLevel(level);
    CGame game;
    game.InitStep(7);
    game.InitStep(20);
  }
  const std::string log = LogText();
  size_t count = 0;
  for (size_t at = log.find(" textures. Total size:"); at != std::string::npos;
       at = log.find(" textures. Total size:", at + 1))
    ++count;
  EXPECT_EQ(2u, count);
}

class GameConfigTest : public GameEngineTest {
protected:
  void SetUp() override {
    // Switched on at the engine's start, so a later "not shown" proves that loading the game's
    // settings turned it off.
    desc.loop.show_debug_info = true;
    StartEngine();
  }
  // Puts the player's file where the game looks for it; UserConfigText reads that same file back.
  void WriteUserConfig(const std::string& text) { home.WriteFile(".local/share/Zolv/Quillomar/config.xml", text); }
  std::string UserConfigText() const { return ReadWholeFile(SaveFolder() + "config.xml"); }
  // A value that does not exist and one that is zero both answer false, so tests that care about
  // the difference ask FindValue themselves.
  bool Flag(const char* name) {
    CGameValue* value = engine::values->FindValue(name);
    return value != nullptr && value->GetValueVariant().ToInt() != 0;
  }
  void TearDown() override {
    // LoadGameConfig creates this depot as a global and the tests here do not call DestroyObjects,
    // so it is removed here for the next test.
    DestroyConfigDepot();
    GameEngineTest::TearDown();
  }
};

TEST_F(GameConfigTest, WithoutGameSettingsTheBuiltInDefaultsHold) {
  CGame game;
  game.LoadGameConfig();
  const CConfigDepot* config = GetConfigDepot();
  ASSERT_NE(nullptr, config);
  EXPECT_EQ(50, config->GetMusicVolume());
  EXPECT_EQ(75, config->GetSoundVolume());
  EXPECT_TRUE(config->IsCustomCursor());
  EXPECT_TRUE(config->IsWindowed());
  EXPECT_FALSE(engine::loop->IsDebugInfoShown());
  for (const char* name : {"use_cheats", "for_zolv_site", "send_trophies", "exit_url"})
    EXPECT_NE(nullptr, engine::values->FindValue(name)) << name;
  EXPECT_FALSE(Flag("use_cheats"));
  EXPECT_EQ("", engine::values->GetString("exit_url", "x"));
  // Separates this path from the one with a settings file, where the next test finds the version.
  EXPECT_EQ(nullptr, engine::values->FindValue("game_version"));  // not created on this path
}

TEST_F(GameConfigTest, GameSettingsWithoutDefaultsStartFullScreen) {
  files["Settings/game_cfg.xml"] = "<Config><Game game_version=\"0.1\" use_cheats=\"1\"/></Config>";
  // The framework has already started the engine without this entry, so the engine is taken down
  // and started again with it. The framework's own TearDown then matches this second SetUp.
  TearDown();
  SetUp();
  CGame game;
  game.LoadGameConfig();
  const CConfigDepot* config = GetConfigDepot();
  EXPECT_EQ(50, config->GetMusicVolume());
  EXPECT_EQ(75, config->GetSoundVolume());
  EXPECT_TRUE(config->IsCustomCursor());
  // The one option that differs between the two paths: with no settings file it is true, with a
  // file that gives no defaults it is false. The volumes and the cursor are the same in both.
  EXPECT_FALSE(config->IsWindowed());
  EXPECT_TRUE(Flag("use_cheats"));
  EXPECT_EQ("0.1", engine::values->GetString("game_version", ""));
  EXPECT_FALSE(engine::loop->IsDebugInfoShown());
}

TEST_F(GameConfigTest, TheOptionsRoundTripThroughConfigXml) {
  WriteUserConfig(R"(<?xml version="1.0"?><Config mus_vol="80" snd_vol="20" custom_cursor="1" windowed="1"/>)");
  {
    CGame game;
    game.LoadGameConfig();
    EXPECT_EQ(80, GetConfigDepot()->GetMusicVolume());
    // Loading does more than fill the depot: the volumes must have reached the audio as well.
    EXPECT_EQ(80, kernel::audio->GetMusicVolume());
    EXPECT_EQ(20, kernel::audio->GetSoundVolume());
    EXPECT_TRUE(GetConfigDepot()->IsCustomCursor());
    // Changed after loading, so the file shows whether Save writes the current value or the 20 it
    // once read.
    GetConfigDepot()->SetSoundVolume(33);
    game.Save();
  }
  EXPECT_NE(std::string::npos, UserConfigText().find(R"(mus_vol="80" snd_vol="33" custom_cursor="1" windowed="1")"));
  EXPECT_EQ(std::string::npos, LogText().find("Config:"));  // nothing to say on a good file
}

TEST_F(GameConfigTest, AFirstStartLogsNothingAndWritesTheDefaults) {
  CGame game;
  game.LoadGameConfig();
  game.Save();
  EXPECT_EQ(std::string::npos, LogText().find("Config:"));
  // With no player's file to read, the save writes out the built-in values, so the next start
  // finds a complete file.
  EXPECT_NE(std::string::npos, UserConfigText().find(R"(mus_vol="50" snd_vol="75" custom_cursor="1" windowed="1")"));
}

TEST_F(GameConfigTest, ADamagedFileIsKeptAsideAndReplacedAtExit) {
  // Cut off inside an attribute name. The 80 before the cut is whole, but nothing is rescued from
  // a damaged file, so the volume below is the default 50.
  const std::string truncated = R"(<?xml version="1.0"?><Config mus_vol="80" snd_v)";
  WriteUserConfig(truncated);
  {
    CGame game;
    game.LoadGameConfig();
    EXPECT_EQ(50, GetConfigDepot()->GetMusicVolume());
    game.Save();
  }
  // The copy must match byte for byte, so the player loses nothing when a new file takes the old
  // one's place.
  EXPECT_EQ(truncated, ReadWholeFile(SaveFolder() + "config.xml.bad"));
  EXPECT_NE(std::string::npos, LogText().find("config.xml is damaged; kept as "));
  EXPECT_NE(std::string::npos, UserConfigText().find(R"(<Config mus_vol="50")"));
}

TEST_F(GameConfigTest, TheShippedSettingsCarryAScrambleKeyThatParses) {
  // Takes the settings file that ships with the game, not a sample, so a slip made in that file
  // fails here.
  files["Settings/game_cfg.xml"] = ReadWholeFile(InBuildTree(ZANT_DATA_DIR) + "/Settings/game_cfg.xml");
  TearDown();
  SetUp();
  CGame game;
  game.LoadGameConfig();
  const std::optional<UserDataScrambleKey> key = ConfiguredUserDataScrambleKey();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(0x9E3779B9u, key->word);
  EXPECT_EQ((std::array<uint8_t, 4>{0x5A, 0xC3, 0x3C, 0xA5}), key->tail);
  const std::string log = LogText();
  EXPECT_EQ(std::string::npos, log.find("scramble")) << log;
  EXPECT_EQ(std::string::npos, log.find("Config:")) << log;
  EXPECT_EQ(std::string::npos, log.find("Warning")) << log;
}

TEST_F(GameConfigTest, AMalformedScrambleKeyGivesNoKeyAndOneErrorLine) {
  // The key is one hex digit short and the tail is well formed. A good half must not be used
  // alone: the result is no key at all.
  files["Settings/game_cfg.xml"] =
      "<Config><Game user_data_scramble_key=\"0x9E3779B\" user_data_scramble_tail=\"5AC33CA5\"/></Config>";
  TearDown();
  SetUp();
  CGame game;
  game.LoadGameConfig();
  EXPECT_FALSE(ConfiguredUserDataScrambleKey().has_value());
  const std::string log = LogText();
  const std::size_t first = log.find("user_data_scramble_key");
  ASSERT_NE(std::string::npos, first) << log;
  // Searches on from just after the first mention; a second one would mean that the same error was
  // logged twice.
  EXPECT_EQ(std::string::npos, log.find("user_data_scramble_key", first + 1)) << "one line";
}

TEST_F(GameConfigTest, OutOfRangeVolumesReachTheAudioClamped) {
  WriteUserConfig(R"(<Config mus_vol="-5" snd_vol="250"/>)");
  CGame game;
  game.LoadGameConfig();
  // -5 is raised to 0 and 250 lowered to 100, first in the depot and then, from there, in the
  // audio.
  EXPECT_EQ(0, GetConfigDepot()->GetMusicVolume());
  EXPECT_EQ(100, GetConfigDepot()->GetSoundVolume());
  EXPECT_EQ(0, kernel::audio->GetMusicVolume());
  EXPECT_EQ(100, kernel::audio->GetSoundVolume());
  const std::string log = LogText();
  // The log names the numbers as the player's file gave them, not the clamped ones, so the entry
  // can be found in that file.
  EXPECT_NE(std::string::npos, log.find("mus_vol=-5"));
  EXPECT_NE(std::string::npos, log.find("snd_vol=250"));
}

}  // namespace
}  // namespace zant::test
