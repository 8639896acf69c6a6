// The top panels on the headless engine: the base's danger cycle on the fake play clock
// (through a panel that counts its hooks), the multiplier markers and the icons; the
// adventure panel's opening, counter styles, lack blink on the fake loop clock, lives
// feedback, trophy button and the player record's events, with recording particles,
// audio and log.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiLabel.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "scenes/common/adventure_top_panel.h"
#include "scenes/game/depots/depot_providers.h"
#include "support/FakeParticles.h"
#include "support/GameFixture.h"
#include "support/RecordingLog.h"
#include "support/TestImages.h"
#include "support/XmlText.h"
#include "systems/CGameValue.h"
#include "systems/IMediaInternal.h"
#include "systems/IObservers.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/user.h"
#include "user/user_event_depot.h"

namespace zant::test {
namespace top_panel_test {

// A base panel that counts its danger hooks.
class CountingPanel final : public AGameTopPanel {
public:
  using AGameTopPanel::AGameTopPanel;
  // Counts a call for the first cycle of a danger and for each cycle that follows it, so one long
  // danger raises it several times, while `stops` goes up once when the danger ends.
  int starts = 0;
  int stops = 0;
  // Stands in for a panel that may refuse danger: while it is false, `UpdateDanger` starts nothing
  // however short the time is.
  bool enabled = true;

protected:
  void StartDanger() override { ++starts; }
  void StopDanger() override { ++stops; }
  bool IsDangerEnabled() const override { return enabled; }
};

// `place` is pasted into the tag as raw attributes, so a caller passes complete `name="value"`
// pairs and may leave some out, as the life danger image does with its width and height.
std::string Image(const std::string& id, const std::string& place = R"(left="0" top="0" width="8" height="8")",
                  const std::string& sprite = "box") {
  return R"(<Control type="IMAGE" id=")" + id + R"(" sprite=")" + sprite + "\" " + place + "/>";
}

std::string Emitter(const std::string& id) {
  return R"(<Control type="EMITTER" id=")" + id + R"(" emitter="sparks"/>)";
}

// Markers 1 to 3 and the three icons.
std::string Markers() {
  std::string text;
  // The loop variable is a `std::string`, not a `const char*`, because the ids below are built by
  // adding it to string literals, and two C strings cannot be joined with `+`.
  for (const std::string n : {"1", "2", "3"}) {
    text += R"(<Control type="LABEL" id="ID_RESOURCE_MULTIPLIER_)" + n + R"("/>)";
    text += Image("ID_RESOURCE_MULTIPLIER_IMAGE_" + n);
    text += Emitter("ID_RESOURCE_MULTIPLIER_EM_" + n) + Emitter("ID_RESOURCE_MULTIPLIER_EM_BACK_" + n) +
            Emitter("ID_RESOURCE_MULTIPLIER_EM_FR_" + n);
  }
  // The three rectangles differ in every coordinate used by the icon position test. The odd width
  // of the second puts its centre on a half pixel: 300 + 31 / 2 = 315.5.
  text += Image("ID_RESOURCE_ICO_1", R"(left="100" top="10" width="40" height="20")");
  text += Image("ID_RESOURCE_ICO_2", R"(left="300" top="4" width="31" height="30")");
  text += Image("ID_RESOURCE_ICO_3", R"(left="500" top="0" width="10" height="6")");
  return text;
}

// Every control the adventure panel looks up; `without` leaves those out.
std::string AdventureControls(const std::set<std::string>& without = {}) {
  std::string text;
  for (const char* id : {"ID_LIVES", "ID_TIMELESS", "ID_TIMELESS_NO_HINT", "ID_TROPHY_ROOM", "ID_TROPHY_ROOM_NA",
                         "ID_MENU", "ID_SHOW_CITY", "ID_BACK_IMG_SHOP", "ID_BACK_IMG_GAME"})
    if (!without.count(id)) text += Image(id);
  // Needs the animated sprite instead of the plain box, because the tests ask whether its
  // animation is playing to see that the danger hook ran.
  if (!without.count("ID_LIFE_DANGER")) text += Image("ID_LIFE_DANGER", R"(left="0" top="0")", "pulse");
  for (const char* id : {"ID_ADD_LIFE", "ID_TROPHY_ROOM_GLARE", "ID_TROPHY_ROOM_BLINK"})
    if (!without.count(id)) text += Emitter(id);
  for (const std::string n : {"1", "2", "3", "4"}) {
    const std::string id = "ID_RESOURCE_" + n;
    // Each counter is bound to its own `GV_RESOURCE_` value. The fourth one is the score, which
    // the tests expect to stay out of the counter styles.
    if (!without.count(id))
      text += R"(<Control type="INDICATOR" id=")" + id + R"(" value="GV_RESOURCE_)" + n +
              R"("><State index="0"><Icon sprite="box" width="8" height="8"/></State></Control>)";
  }
  return text;
}

// With the 100 s level the tests use, the danger begins at 30 s left with a 2000 ms cycle and
// shrinks to 500 ms at 10 s left and below.
constexpr const char* kDanger =
    R"(<Danger start_time_percent="30" end_time_percent="10" start_period="2.0" end_period="0.5" sound="danger"/>)";
constexpr const char* kSounds = R"(<Sounds multiplier_blink="blink" multiplier_hide="hide"/>)";

class TopPanelTest : public GameEngineTest {
protected:
  // Twenty frames make one second, and the periods and delays counted in frames below are whole
  // multiples of it, so the expected frame numbers are exact.
  static constexpr uint32_t kFrameMs = 50;

  // The files and the `desc` scripts must be filled in before `StartEngine`, which gets its
  // resources from them. The log and particle doubles go in after it, once the slots they replace
  // have been saved for `TearDown`.
  void SetUp() override {
    // Sixteen by four pixels hold exactly the four 4x4 frames of `pulse` in one row; `box` is the
    // first of them.
    const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(16, 4));
    files["Textures/box.png"] = std::string(png.begin(), png.end());
    files["Settings/graphics.xml"] =
        R"(<ResourceScript><Texture alias="box" file="Textures/box.png"><Sprite alias="box" rect="0 0 4 4"/>)"
        R"(<Sprite alias="pulse" rect="0 0 4 4" frames="4" frames_in_row="4" fps="10" ani_mode="LOOP"/>)"
        R"(</Texture></ResourceScript>)";
    std::string samples = "<ResourceScript>";
    for (const char* alias : {"danger", "blink", "hide", "glare", "nudge", "gain", "loss"})
      samples += std::string(R"(<Sample alias=")") + alias + R"(" file="Sounds/)" + alias + R"(.wav"/>)";
    files["Settings/samples.xml"] = samples + "</ResourceScript>";
    files["events.xml"] =
        "<UserEvents><UserEvent id='hurry' mode='any' available_by_default='true'>"
        "<If type='IF_GAME_TIME_DANGER_START'/></UserEvent></UserEvents>";
    desc.resources.textures.script = "Settings/graphics.xml";
    desc.resources.sprites.script = "Settings/graphics.xml";
    desc.resources.sounds.script = "Settings/samples.xml";
    StartEngine();
    audio = &RecordAudio();
    _old_log = kernel::log.Slot();
    log.emplace();
    _old_particles = engine::particles.Slot();
    engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive));
    // Starts at the full level length, so a cycle that expires before a test calls `SetTimeLeft`
    // finds plenty of time and ends the danger.
    engine::values->CreateValue("GV_LEVEL_TIME_LEFT", core::variant(100.0f));
    CreateUser();
    GetUser()->SetGameMode(GAME_MODE_ADVENTURE);
    GetUser()->_play_mode = PLAY_MODE_TIMED;
    CreateAdventure(10000);
  }

  // The panels go first, so that they are destroyed while the user, the depots and the particle
  // double still exist. The saved particle and log pointers return to their slots before the base
  // class takes the engine down.
  void TearDown() override {
    base.reset();
    panel.reset();
    DestroyAdventureDepot();
    DestroyUserEventDepot();
    DestroyUser();
    engine::particles.Set(_old_particles);
    log.reset();
    kernel::log.Set(_old_log);
    GameEngineTest::TearDown();
  }

  // Destroys the current depot before creating the new one, so a test can call it again midway to
  // change the points per life. In `SetUp` it runs with no depot yet.
  void CreateAdventure(int score_per_life) {
    DestroyAdventureDepot();
    CreateAdventureDepot(XmlRoot("<Adventure><Lives score_per_life='" + std::to_string(score_per_life) +
                                 "' add_life_sound='gain' lose_life_sound='loss'/></Adventure>"));
  }

  static std::string Layout(const std::string& settings, const std::string& controls, const char* sounds = kSounds) {
    return R"(<GameTopPanel id="top" left="0" top="0" width="1024" height="100"><Settings>)" + settings +
           "</Settings>" + sounds + controls + "</GameTopPanel>";
  }

  // A base panel over the markers, opened, its level 100 s long.
  CountingPanel& MakeBase(const std::string& danger = kDanger, const char* sounds = kSounds) {
    // The panel has to be open, since a closed one does not advance its danger cycle, and it needs
    // a level time, since the danger settings are percentages of it.
    base = std::make_shared<CountingPanel>(XmlRoot(Layout(danger, Markers(), sounds)), nullptr);
    base->OpenNow();
    base->SetLevelTime(100.0f);
    return *base;
  }

  // Leaves opening and the level time to the test. An empty `controls` stands for the full set, so
  // a panel lacking controls is made by passing `AdventureControls` with the ids to leave out.
  CAdventureTopPanel& MakeAdventure(const std::string& settings = kDanger, const std::string& controls = "") {
    panel = std::make_shared<CAdventureTopPanel>(
        XmlRoot(Layout(settings, controls.empty() ? AdventureControls() : controls)), nullptr);
    return *panel;
  }

  // One frame: both clocks move on, the panel updates, the media plays what was queued.
  void Frame(AWidget& widget, uint32_t ms = kFrameMs) {
    // The clocks move before `Update`, so the panel sees the time at the end of the frame: after a
    // start, a 2000 ms cycle expires in the very frame that brings the total to 2000.
    FakeClocks::play_ms += ms;
    FakeClocks::loop_ms += ms;
    widget.Update(static_cast<float>(ms) / 1000.0f);
    // Comes after the panel's update so that a sound queued there is in the journal by the end of
    // the same frame; the tests that count sounds per frame depend on it.
    engine::media_internal->Update();
  }

  // This is the time a cycle reads when it expires. `UpdateDanger` takes its own seconds as an
  // argument, so a test that lets cycles repeat must set both.
  static void SetTimeLeft(float seconds) { engine::values->GetValue("GV_LEVEL_TIME_LEFT")->SetFloat(seconds); }

  // How often the sample started in the calls.
  static int Count(const std::vector<std::string>& calls, const std::string& alias) {
    int n = 0;
    // `rfind` from position 0 can match only at the start of the call, so this is a prefix test:
    // other calls on the same file, or a longer alias, do not count.
    for (const std::string& call : calls) n += call.rfind("Sounds/" + alias + ".wav Play(", 0) == 0 ? 1 : 0;
    return n;
  }
  // The same since the last look at the journal, which forgets them.
  int Plays(const std::string& alias) { return Count(audio->Take(), alias); }

  template <class T>
  std::shared_ptr<T> Control(AWidgetContainer& owner, const std::string& id) {
    std::shared_ptr<T> control = owner.FindWidget<T>(id);
    // `EXPECT`, because gtest's `ASSERT` macros return without a value and cannot be used in a
    // function that returns one. The id in the message tells which lookup failed.
    EXPECT_TRUE(control) << id;
    return control;
  }

  static unsigned Effects(const CGuiImage& image) { return image.GetSprite()->GetEffectCount(); }
  static unsigned Effects(const CGuiEmitter& emitter) { return emitter.GetEmitter()->GetEffectCount(); }

  std::vector<std::string> Warnings() { return log->log().Lines("Warning"); }

  RecordingAudio* audio = nullptr;
  std::optional<ScopedRecordingLog> log;
  CallList particle_calls;
  // Takes a reference to `particle_calls`, so it must stay declared after it: members are
  // initialised in the order of declaration.
  FakeParticles particles{particle_calls};
  std::shared_ptr<CountingPanel> base;
  std::shared_ptr<CAdventureTopPanel> panel;

private:
  bool _alive = true;
  core::singleton_ptr<ILog> _old_log;
  core::singleton_ptr<IParticles> _old_particles;
};

// ---- The base: danger ----

TEST_F(TopPanelTest, DangerStartsAtItsShareOfTheLevelTimeCyclesStopsWhenFrozenAndEnds) {
  CountingPanel& p = MakeBase();
  // 30 % and 10 % of 100 s.
  p.UpdateDanger(30.5f, false);
  // Half a second above the threshold does nothing, while exactly 30.0 starts the danger: the
  // start comparison includes the limit.
  EXPECT_EQ(0, p.starts);
  EXPECT_FALSE(p.IsDangerRunning());
  p.UpdateDanger(30.0f, false);
  EXPECT_EQ(1, p.starts);
  EXPECT_TRUE(p.IsDangerRunning());
  EXPECT_EQ(2000u, p.GetDangerPeriod());
  p.UpdateDanger(29.0f, false);
  EXPECT_EQ(1, p.starts) << "a running cycle is not started again";

  // The next cycle when the period has passed, its period from the game value.
  SetTimeLeft(20.0f);
  // One millisecond short of the 2000 ms period nothing happens; the next frame of 1 ms reaches it
  // exactly and begins the second cycle.
  Frame(p, 1999);
  EXPECT_EQ(1, p.starts);
  Frame(p, 1);
  EXPECT_EQ(2, p.starts);
  // 20 s lies half way between 30 s and 10 s, so the period is half way too: 2000 - 0.5 * 1500 =
  // 1250 ms.
  EXPECT_EQ(1250u, p.GetDangerPeriod());

  p.UpdateDanger(20.0f, true);
  EXPECT_EQ(1, p.stops) << "frozen time ends the danger";
  EXPECT_FALSE(p.IsDangerRunning());
  // A danger ended by frozen time is not barred from coming back: the next update with running
  // time starts it anew, and the start hook is called for the third time.
  p.UpdateDanger(20.0f, false);
  EXPECT_EQ(3, p.starts);
  p.UpdateDanger(31.0f, false);
  EXPECT_EQ(2, p.stops) << "time bought back ends it";

  p.UpdateDanger(5.0f, false);
  EXPECT_EQ(500u, p.GetDangerPeriod()) << "at or below the end share";
  p.StopDangerCycle();
  EXPECT_EQ(3, p.stops);
  p.StopDangerCycle();
  EXPECT_EQ(3, p.stops) << "nothing to stop";

  // Expiry with the time no longer short ends it too.
  p.UpdateDanger(10.0f, false);
  SetTimeLeft(40.0f);
  // The cycle started at 10 s is 500 ms long, so this single frame reaches its end. There the
  // panel reads 40 s from the game value, which is above the 30 s limit, and calls the stop hook
  // instead of starting another cycle.
  Frame(p, 500);
  EXPECT_EQ(4, p.stops);
  EXPECT_FALSE(p.IsDangerRunning());
}

TEST_F(TopPanelTest, TimeLeftEqualToTheStartEndsAtTheExpiryAndTheNextUpdateStartsAgain) {
  CountingPanel& p = MakeBase();
  SetTimeLeft(30.0f);
  // Exactly on the limit the two comparisons differ: `UpdateDanger` starts at 30 s or less, but an
  // expiring cycle continues only below 30 s. The result is a stop after 2000 ms, then a fresh
  // start by the next `UpdateDanger`.
  p.UpdateDanger(30.0f, false);
  ASSERT_EQ(1, p.starts);
  Frame(p, 2000);
  EXPECT_EQ(1, p.starts);
  EXPECT_EQ(1, p.stops) << "the cycle goes on only while the time left is strictly short";
  p.UpdateDanger(30.0f, false);
  EXPECT_EQ(2, p.starts);
}

TEST_F(TopPanelTest, NoDangerWhileTheFrameIsClosedOrThePanelShowsNone) {
  CountingPanel& p = MakeBase();
  p.enabled = false;
  p.UpdateDanger(1.0f, false);
  EXPECT_FALSE(p.IsDangerRunning());
  EXPECT_EQ(0, p.starts);

  // A closed panel keeps its cycle as it stands until it opens again.
  p.enabled = true;
  SetTimeLeft(1.0f);
  p.UpdateDanger(1.0f, false);
  // At 1 s left the cycle lasts 500 ms, so the 5000 ms added while the panel is closed cover ten
  // periods. After reopening, the overdue cycle expires once and the missed ones are not made up,
  // hence 2 starts and not 11.
  p.CloseNow();
  FakeClocks::play_ms += 5000;
  p.DoUpdate(0.0f);
  EXPECT_EQ(1, p.starts);
  p.OpenNow();
  Frame(p);
  EXPECT_EQ(2, p.starts);
}

struct PeriodCase {
  const char* why;
  uint32_t start_period;
  uint32_t end_period;
  float time_left;
  uint32_t period;
};

// The falling row at 10.5 s left: (10.5 - 10) / (30 - 10) = 0.025 of the 1500 ms span is 37.5, cut
// to 37, and 500 + 37 = 537. The rising row has the same 37 taken from its end period: 2000 - 37 =
// 1963. So the fraction is dropped from the distance to the end period, not from the result.
TEST_F(TopPanelTest, ThePeriodRunsStraightFromTheStartPeriodToTheEndPeriodEitherWayRound) {
  // The danger from 30 s down, the end period from 10 s down.
  const PeriodCase cases[] = {
      {"at the start", 2000, 500, 30.0f, 2000},
      {"half way", 2000, 500, 20.0f, 1250},
      {"truncated", 2000, 500, 10.5f, 537},
      {"at the end", 2000, 500, 10.0f, 500},
      {"below the end", 2000, 500, 2.0f, 500},
      {"equal periods", 800, 800, 25.0f, 800},
      {"all zero", 0, 0, 25.0f, 0},
      // The end period the longer one: it grows instead of wrapping to weeks.
      {"rising, at the start", 500, 2000, 30.0f, 500},
      {"rising, half way", 500, 2000, 20.0f, 1250},
      {"rising, truncated", 500, 2000, 10.5f, 1963},
      {"rising, at the end", 500, 2000, 10.0f, 2000},
  };
  for (const PeriodCase& c : cases) {
    // Called on the class with plain numbers, with no panel or clock involved, so each row checks
    // the arithmetic alone; `why` names the row that fails.
    EXPECT_EQ(c.period, AGameTopPanel::DangerPeriod(c.start_period, c.end_period, 30.0f, 10.0f, c.time_left)) << c.why;
  }
  // The settings reach it in milliseconds.
  CountingPanel& p =
      MakeBase(R"(<Danger start_time_percent="30" end_time_percent="10" start_period="0.5" end_period="2.0"/>)");
  p.UpdateDanger(20.0f, false);
  EXPECT_EQ(1250u, p.GetDangerPeriod());
}

TEST_F(TopPanelTest, TheDangerSoundPlaysOncePerCycleAfterItsDelay) {
  struct Case {
    const char* delay;
    // The cycle starts just before frame 0, and frame n ends 50 * (n + 1) ms later. With a 0.3 s
    // delay the sound comes at 300 ms, in frame 5, and at 1000 + 300 ms, in frame 25. With no
    // delay it comes in frame 0 and at the expiries in frames 19 and 39. A delay as long as the
    // period or longer is never reached, because the next cycle begins first.
    std::vector<int> frames_with_sound;  // of 40 frames of 50 ms, period 1 s
  };
  const Case cases[] = {
      {"0", {0, 19, 39}},
      {"0.3", {5, 25}},
      {"1.0", {}},
      {"1.5", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    CountingPanel& p =
        MakeBase(std::string(R"(<Danger start_time_percent="30" end_time_percent="30" )") +
                 R"(start_period="1" end_period="1" sound="danger" delay_before_sound=")" + c.delay + R"("/>)");
    SetTimeLeft(5.0f);
    // Empties the journal, so that nothing played before this case is counted in its first frame.
    Plays("danger");
    std::vector<int> heard;
    for (int frame = 0; frame < 40; ++frame) {
      // Only the first cycle is started by hand. The later ones come from the panel's own update,
      // which reads the 5 s set above when a cycle expires.
      if (frame == 0) p.UpdateDanger(5.0f, false);
      Frame(p);
      const int plays = Plays("danger");
      // Reading the flag also clears it, so it is read once into a variable and compared with the
      // journal; the second read below shows the clearing.
      const bool flagged = p.WasDangerSoundStarted();
      EXPECT_EQ(plays > 0, flagged) << "frame " << frame;
      EXPECT_FALSE(p.WasDangerSoundStarted()) << "reading clears it";
      if (plays > 0) heard.push_back(frame);
      EXPECT_LE(plays, 1);
    }
    EXPECT_EQ(c.frames_with_sound, heard);
    p.StopDangerCycle();
  }
}

// ---- The base: multipliers and icons ----

TEST_F(TopPanelTest, ShownMarkersFadeInAndTwoGainsInOneFrameBlinkOneMarkerOnce) {
  CountingPanel& p = MakeBase();
  // This gain comes before the markers are shown. Showing them must take the amount as it stands,
  // otherwise the second marker would blink in the first frames after it.
  GetUser()->AddResource(2, 5);
  p.ShowMultipliers(3, 20.0f);
  for (const std::string n : {"1", "2", "3"}) {
    auto label = Control<CGuiLabel>(p, "ID_RESOURCE_MULTIPLIER_" + n);
    EXPECT_TRUE(label->IsOpened());
    EXPECT_EQ(3, label->GetLabel().GetParam(0).GetInt());
    EXPECT_TRUE(Control<CGuiImage>(p, "ID_RESOURCE_MULTIPLIER_IMAGE_" + n)->IsOpened());
    EXPECT_TRUE(Control<CGuiEmitter>(p, "ID_RESOURCE_MULTIPLIER_EM_" + n)->IsEmitting());
    // Transparency runs from 0, fully visible, to 1, invisible. The back is visible at once, while
    // the flare is already emitting but unseen, so a blink only has to change its transparency.
    EXPECT_FLOAT_EQ(0.0f,
                    Control<CGuiEmitter>(p, "ID_RESOURCE_MULTIPLIER_EM_BACK_" + n)->GetEmitter()->GetTransparency());
    auto flare = Control<CGuiEmitter>(p, "ID_RESOURCE_MULTIPLIER_EM_FR_" + n);
    EXPECT_TRUE(flare->IsEmitting());
    EXPECT_FLOAT_EQ(1.0f, flare->GetEmitter()->GetTransparency()) << "the flare shows only in a blink";
  }
  // The fade-in ends; nothing changed, nothing blinks.
  for (int i = 0; i < 4; ++i) Frame(p);
  EXPECT_EQ(0, Plays("blink"));
  auto image1 = Control<CGuiImage>(p, "ID_RESOURCE_MULTIPLIER_IMAGE_1");
  auto image2 = Control<CGuiImage>(p, "ID_RESOURCE_MULTIPLIER_IMAGE_2");
  auto flare2 = Control<CGuiEmitter>(p, "ID_RESOURCE_MULTIPLIER_EM_FR_2");
  // No effect may be left from the fade-in, or the count of one after the gain could not be put
  // down to the blink.
  ASSERT_EQ(0u, Effects(*image2));

  // Both gains fall between two updates. The panel reacts to them in its next update, so they make
  // a single blink, whereas gains with a frame between them make one each.
  GetUser()->AddResource(2, 10);
  GetUser()->AddResource(2, 10);
  Frame(p);
  EXPECT_EQ(1u, Effects(*image2)) << "one pop";
  EXPECT_EQ(2u, Effects(*flare2)) << "one flash: rise and fall";
  EXPECT_EQ(0u, Effects(*image1)) << "only the marker whose amount changed";
  EXPECT_EQ(1, Plays("blink"));

  // Gains in two frames blink twice.
  for (int i = 0; i < 20; ++i) Frame(p);
  ASSERT_EQ(0u, Effects(*image2));
  GetUser()->AddResource(1, 1);
  Frame(p);
  GetUser()->AddResource(1, 1);
  Frame(p);
  EXPECT_EQ(2, Plays("blink"));
}

TEST_F(TopPanelTest, HidingAtOnceIsSilentAndAnimatedHidingSoundsOnlyWhenShown) {
  struct Case {
    bool at_once;
    const char* sounds;
    int hide_sounds;
  };
  // The last row has a `Sounds` element without attributes: the animated hiding works as before,
  // only without a sound.
  const Case cases[] = {{true, kSounds, 0}, {false, kSounds, 1}, {false, "<Sounds/>", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.at_once ? "at once, " : "animated, ") + c.sounds);
    CountingPanel& p = MakeBase(kDanger, c.sounds);
    p.HideMultipliers(false);
    EXPECT_EQ(0, Plays("hide")) << "nothing shown, nothing to hide";
    p.ShowMultipliers(2, 10.0f);
    for (int i = 0; i < 4; ++i) Frame(p);
    p.HideMultipliers(c.at_once);
    EXPECT_EQ(c.hide_sounds, Plays("hide"));
    // The second call is silent even in the animated case, where the image is still fading: the
    // markers count as hidden from the moment hiding begins.
    p.HideMultipliers(c.at_once);
    EXPECT_EQ(0, Plays("hide")) << "hidden already";
    auto image = Control<CGuiImage>(p, "ID_RESOURCE_MULTIPLIER_IMAGE_2");
    auto back = Control<CGuiEmitter>(p, "ID_RESOURCE_MULTIPLIER_EM_BACK_2");
    // The label disappears at once in both cases; only the image and the back emitter get a fade.
    EXPECT_FALSE(Control<CGuiLabel>(p, "ID_RESOURCE_MULTIPLIER_2")->IsVisible());
    if (c.at_once) {
      EXPECT_FALSE(image->IsVisible());
      for (const char* id :
           {"ID_RESOURCE_MULTIPLIER_EM_2", "ID_RESOURCE_MULTIPLIER_EM_BACK_2", "ID_RESOURCE_MULTIPLIER_EM_FR_2"})
        EXPECT_FALSE(Control<CGuiEmitter>(p, id)->IsEmitting()) << id;
    } else {
      // The image and the back fade out; the main emitter and the flare run on.
      EXPECT_TRUE(image->IsOpened());
      EXPECT_EQ(1u, Effects(*image));
      EXPECT_EQ(1u, Effects(*back));
      EXPECT_TRUE(Control<CGuiEmitter>(p, "ID_RESOURCE_MULTIPLIER_EM_2")->IsEmitting());
      // Eight frames are 400 ms, enough for the fade to finish. The image is then fully
      // transparent, having been faded out and not closed.
      for (int i = 0; i < 8; ++i) Frame(p);
      EXPECT_FLOAT_EQ(1.0f, image->GetTransparency());
    }
    // Gains after hiding blink nothing.
    GetUser()->AddResource(3, 1);
    Frame(p);
    EXPECT_EQ(0, Plays("blink"));
  }
}

TEST_F(TopPanelTest, IconPositionsAreTheIconsCentresAndZeroElsewhere) {
  CountingPanel& p = MakeBase();
  struct Case {
    int resource;
    float x, y;
  };
  // Each centre is the corner plus half the size, for example 100 + 40 / 2 = 120 and 10 + 20 / 2 =
  // 20 for the first icon. Resources 4, 0 and -1 have no icon and give the zero vector.
  for (const Case& c : {Case{1, 120.0f, 20.0f}, Case{2, 315.5f, 19.0f}, Case{3, 505.0f, 3.0f}, Case{4, 0.0f, 0.0f},
                        Case{0, 0.0f, 0.0f}, Case{-1, 0.0f, 0.0f}}) {
    const core::vec2 at = p.GetResourceIconPosition(c.resource);
    EXPECT_FLOAT_EQ(c.x, at.x) << c.resource;
    EXPECT_FLOAT_EQ(c.y, at.y) << c.resource;
  }
  // Without its icon, and silent about it.
  log->log().Clear();
  base = std::make_shared<CountingPanel>(XmlRoot(Layout(kDanger, "")), nullptr);
  const core::vec2 none = base->GetResourceIconPosition(1);
  EXPECT_EQ(0.0f, none.x);
  EXPECT_EQ(0.0f, none.y);
  // The log was cleared before this panel was built, so the check covers its construction without
  // any markers as well as the icon lookup.
  EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
}

// ---- The adventure panel ----

TEST_F(TopPanelTest, OpeningShowsLivesOrTheTimelessMarkerAndTimelessPlayHasNoDangerNorLifeEmitter) {
  for (const PlayMode mode : {PLAY_MODE_TIMED, PLAY_MODE_TIMELESS}) {
    SCOPED_TRACE(mode);
    // Set before the panel is opened, because opening picks the lives or the timeless marker by
    // the play mode.
    GetUser()->_play_mode = mode;
    CAdventureTopPanel& p = MakeAdventure();
    p.SetLevelTime(100.0f);
    p.OpenNow();
    const bool timed = mode == PLAY_MODE_TIMED;
    EXPECT_EQ(timed, Control<AWidget>(p, "ID_LIVES")->IsVisible());
    EXPECT_EQ(!timed, Control<AWidget>(p, "ID_TIMELESS")->IsVisible());
    EXPECT_EQ(!timed, Control<AWidget>(p, "ID_TIMELESS_NO_HINT")->IsVisible());
    auto add_life = Control<CGuiEmitter>(p, "ID_ADD_LIFE");
    EXPECT_FALSE(add_life->IsVisible());
    EXPECT_FALSE(add_life->IsEmitting());

    p.UpdateDanger(1.0f, false);
    EXPECT_EQ(timed, p.IsDangerRunning());
    EXPECT_EQ(timed, Control<CGuiImage>(p, "ID_LIFE_DANGER")->GetSprite()->IsAnimationPlaying());
    // Event 102 carries the signed change in lives. A gain shows the emitter only in timed play,
    // but its sound is played in both modes.
    engine::observers->Notify(102, core::variant(1));
    EXPECT_EQ(timed, add_life->IsVisible());
    EXPECT_EQ(timed, add_life->IsEmitting());
    Frame(p);
    EXPECT_EQ(1, Plays("gain")) << "the sound either way";
    p.StopDangerCycle();
    EXPECT_FALSE(Control<CGuiImage>(p, "ID_LIFE_DANGER")->GetSprite()->IsAnimationPlaying());
  }
  EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
}

TEST_F(TopPanelTest, TheLargestOfTheFirstThreeAmountsSizesAllThreeCounters) {
  struct Case {
    int amount;
    int style;
  };
  CAdventureTopPanel& p = MakeAdventure();
  p.OpenNow();
  CUser& user = *GetUser();
  int had = 0;
  for (const Case& c : {Case{9999, 0}, Case{10000, 2}, Case{1000000, 4}}) {
    // `AddResource` adds to the amount, so the difference from the previous row is passed to reach
    // the exact total: 9999, then 1 more for 10000, then 990000 more.
    user.AddResource(3, c.amount - had);
    had = c.amount;
    Frame(p);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(c.style, user.GetResourceAux(slot)) << c.amount << " " << slot;
    // Slots 1 to 3 share the style of the largest amount although only slot 3 was raised, and the
    // score in slot 4 keeps 0.
    EXPECT_EQ(0, user.GetResourceAux(4)) << "the score gets no style";
  }
  // The layout may move the steps.
  MakeAdventure(R"(<ResourceFontSize middle="100" small="1000"/>)");
  // `p` still names the panel that was just replaced, so the rest of the test goes through
  // `panel`. The user keeps the old amount, which the negative addition below brings down to 500,
  // between the new steps of 100 and 1000.
  panel->OpenNow();
  user.AddResource(3, 500 - had);
  Frame(*panel);
  EXPECT_EQ(2, user.GetResourceAux(1));
}

TEST_F(TopPanelTest, TheLackBlinkLightsTheLackingCountersCountTimesForHalfThePeriodEach) {
  CAdventureTopPanel& p = MakeAdventure(R"(<NoResourceBlink period="1.0" count="3"/>)");
  p.OpenNow();
  CUser& user = *GetUser();
  // The blink goes on while the level stands still: the loop clock only.
  p.StartNoResourceBlink({1, 3});
  std::vector<std::pair<uint32_t, uint32_t>> lit;  // [from, to) in loop ms since the call
  const uint32_t started = FakeClocks::loop_ms;
  // Ninety frames are 4.5 s, 1.5 s more than the three periods, so a fourth blink would show up as
  // an extra interval.
  for (int frame = 0; frame < 90; ++frame) {
    FakeClocks::loop_ms += kFrameMs;
    p.Update(0.05f);
    const uint32_t at = FakeClocks::loop_ms - started;
    EXPECT_EQ(user.GetResourceAux(1), user.GetResourceAux(3));
    EXPECT_EQ(0, user.GetResourceAux(2)) << "not lacking";
    EXPECT_EQ(p.IsNoResourceHighlighted() ? 1 : 0, user.GetResourceAux(1));
    if (p.IsNoResourceHighlighted()) {
      // Joins neighbouring lit frames into one interval. The frame at 500 ms opens one that ends
      // at 550, the frame at 550 extends it to 600, and so on up to 1000. The next lit frame, at
      // 1500, does not touch that end and opens a new interval.
      if (lit.empty() || lit.back().second != at) lit.emplace_back(at, at);
      lit.back().second = at + kFrameMs;
    }
  }
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{500, 1000}, {1500, 2000}, {2500, 3000}};
  EXPECT_EQ(expected, lit);

  p.StartNoResourceBlink({2});
  for (int frame = 0; frame < 10; ++frame) Frame(p);
  // Ten frames are 500 ms, the dark half of the period, so the counter has just been lit when the
  // blink is stopped.
  EXPECT_EQ(1, user.GetResourceAux(2));
  p.StopNoResourceBlink();
  // Checked without a frame in between: stopping clears the highlight itself and does not leave it
  // to the next update.
  EXPECT_EQ(0, user.GetResourceAux(2));
  for (int frame = 0; frame < 30; ++frame) Frame(p);
  EXPECT_EQ(0, user.GetResourceAux(2)) << "stopped for good";
}

TEST_F(TopPanelTest, TheLivesHintNamesThePointsMissingForTheNextLife) {
  auto hint = std::make_shared<CGuiDialogEx>(
      XmlRoot(R"(<Hint id="hint" width="100" height="40"><Control type="LABEL" id="ID_HINT"/></Hint>)"), nullptr,
      AWidget::Closed);
  auto label = Control<CGuiLabel>(*hint, "ID_HINT");
  CAdventureTopPanel& p = MakeAdventure();
  GetUser()->AddResource(CUser::RESOURCE_SCORE, 12345);
  p.OnHintShown("ID_LIFE_DANGER", hint);
  // A life costs 10000 points, so with 12345 the next one is due at 20000, and 20000 - 12345 =
  // 7655 is shown with a thousands separator.
  EXPECT_STREQ("7,655", label->GetLabel().GetParam(0).GetChars());

  // A marker text: finding it unchanged afterwards proves that a hint for another control does not
  // touch the label.
  label->GetLabel().SetStringParam("as laid out");
  p.OnHintShown("ID_MENU", hint);
  EXPECT_STREQ("as laid out", label->GetLabel().GetParam(0).GetChars());

  CreateAdventure(0);
  p.OnHintShown("ID_LIFE_DANGER", hint);
  // With 0 points per life there is no next life to count towards, so the hint shows question
  // marks in place of a number.
  EXPECT_STREQ("???", label->GetLabel().GetParam(0).GetChars());
}

TEST_F(TopPanelTest, LivesChangesSoundAndALifeWonShowsTheEmitter) {
  CAdventureTopPanel& p = MakeAdventure();
  p.OpenNow();
  auto add_life = Control<CGuiEmitter>(p, "ID_ADD_LIFE");
  engine::observers->Notify(102, core::variant(-2));
  engine::observers->Notify(102, core::variant(0));
  // A string is ignored even though it reads as a number: the event's value has to be an integer.
  engine::observers->Notify(102, core::variant("3"));
  Frame(p);
  // The journal is taken once and counted twice. Two calls of `Plays` would not do, since the
  // first would also throw away the calls the second is to look for.
  const std::vector<std::string> calls = audio->Take();
  EXPECT_EQ(1, Count(calls, "loss")) << "once for two lives";
  EXPECT_EQ(0, Count(calls, "gain")) << "zero and a non-integer do nothing";
  EXPECT_FALSE(add_life->IsVisible());
  engine::observers->Notify(102, core::variant(-2));
  Frame(p);
  EXPECT_EQ(1, Plays("loss"));
  EXPECT_FALSE(add_life->IsEmitting());
}

TEST_F(TopPanelTest, ATrophyEnablesTheButtonAndTheNextGlareRequestShowsTheGlareOnce) {
  CAdventureTopPanel& p = MakeAdventure(R"(<TrophyButton glare_sound="glare"/>)");
  p.OpenNow();
  auto button = Control<AWidget>(p, "ID_TROPHY_ROOM");
  auto missing = Control<AWidget>(p, "ID_TROPHY_ROOM_NA");
  auto glare = Control<CGuiEmitter>(p, "ID_TROPHY_ROOM_GLARE");
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_TRUE(missing->IsVisible());
  p.ShowTrophyRoomGlare();
  EXPECT_FALSE(glare->IsEmitting()) << "no glare is due";

  // The trophy must be in the user's record before event 101 is sent, because the panel then looks
  // at the record to enable or disable the button.
  GetUser()->_trophies["first"] = TrophyData{};
  engine::observers->Notify(101);
  EXPECT_TRUE(button->IsEnabled());
  EXPECT_FALSE(missing->IsVisible());
  EXPECT_FALSE(glare->IsEmitting()) << "the scene asks for the glare";
  p.ShowTrophyRoomGlare();
  EXPECT_TRUE(glare->IsVisible());
  EXPECT_TRUE(glare->IsEmitting());
  // No frame runs between the request and this count, so the sound starts within the call. The
  // request also uses up the glare, which is why the next one is silent.
  EXPECT_EQ(1, Plays("glare"));
  p.ShowTrophyRoomGlare();
  EXPECT_EQ(0, Plays("glare")) << "once per trophy change";

  // Trophies gone (a new record): disabled again.
  GetUser()->_trophies.clear();
  engine::observers->Notify(101);
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_TRUE(missing->IsVisible());
}

TEST_F(TopPanelTest, InTheShopTheTrophyButtonBlinksEveryDelayWhileItsBlinkIsDue) {
  engine::values->CreateValue("send_trophies", core::variant(1));
  CUser& user = *GetUser();
  // These two flags and the value above are set before the panel opens, because opening decides
  // whether the blink is armed.
  user._was_menu_trophy_button_shown = true;
  user._has_not_shown_trophies = true;
  CAdventureTopPanel& p = MakeAdventure(R"(<TrophyButtonBlink delay="2" sound="nudge"/>)");
  auto blink = Control<CGuiEmitter>(p, "ID_TROPHY_ROOM_BLINK");
  p.OpenNow();
  p._trophy_blink_enabled = true;
  int blinks = 0;
  for (int frame = 0; frame < 100; ++frame) {  // 5 s
    Frame(p);
    blinks += Plays("nudge");
  }
  // With a delay of 2 s the blinks come at 2 s and 4 s; a third would need 6 s, and the loop ends
  // at 5 s.
  EXPECT_EQ(2, blinks);
  EXPECT_TRUE(blink->IsEmitting());

  // Not due once the trophies were shown: the next opening disarms it.
  user._has_not_shown_trophies = false;
  p.CloseNow();
  p.OpenNow();
  EXPECT_FALSE(blink->IsEmitting());
  for (int frame = 0; frame < 100; ++frame) Frame(p);
  EXPECT_EQ(0, Plays("nudge"));
}

TEST_F(TopPanelTest, AProgressResetLeavesNoLifeEmitterGlareOrDangerRunning) {
  GetUser()->_trophies["first"] = TrophyData{};
  CAdventureTopPanel& p = MakeAdventure();
  p.SetLevelTime(100.0f);
  p.OpenNow();
  engine::observers->Notify(102, core::variant(1));
  engine::observers->Notify(101);
  p.ShowTrophyRoomGlare();
  p.UpdateDanger(10.0f, false);
  auto add_life = Control<CGuiEmitter>(p, "ID_ADD_LIFE");
  auto glare = Control<CGuiEmitter>(p, "ID_TROPHY_ROOM_GLARE");
  // Confirms that the emitter, the glare and the danger are all running before the reset; without
  // that, the checks after it would pass even if the reset did nothing.
  ASSERT_TRUE(add_life->IsEmitting());
  ASSERT_TRUE(glare->IsEmitting());
  ASSERT_TRUE(p.IsDangerRunning());

  engine::observers->Notify(103);
  for (const auto& emitter : {add_life, glare}) {
    EXPECT_FALSE(emitter->IsEmitting()) << emitter->GetId();
    EXPECT_FALSE(emitter->IsVisible()) << emitter->GetId();
  }
  EXPECT_FALSE(p.IsDangerRunning());
  EXPECT_FALSE(Control<CGuiImage>(p, "ID_LIFE_DANGER")->GetSprite()->IsAnimationPlaying());
}

TEST_F(TopPanelTest, TheDangerStartRechecksTheTimeDangerEvents) {
  CreateUserEventDepot("events.xml");
  CAdventureTopPanel& p = MakeAdventure();
  p.SetLevelTime(100.0f);
  p.OpenNow();
  ASSERT_FALSE(GetUserEventDepot()->GetEvent("hurry").is_acquired);
  p.UpdateDanger(31.0f, false);
  EXPECT_FALSE(GetUserEventDepot()->GetEvent("hurry").is_acquired);
  // 29 s is below the 30 s limit, so the danger starts here and the event is acquired within the
  // call, with no frame needed. At 31 s nothing started and the event stayed open.
  p.UpdateDanger(29.0f, false);
  EXPECT_TRUE(GetUserEventDepot()->GetEvent("hurry").is_acquired);
}

TEST_F(TopPanelTest, GameAndShopLooksAndTheButtonsResults) {
  CAdventureTopPanel& p = MakeAdventure();
  p.OpenNow();
  p.SetupForGame();
  for (const char* id : {"ID_SHOW_CITY", "ID_BACK_IMG_GAME"}) EXPECT_TRUE(Control<AWidget>(p, id)->IsOpened()) << id;
  for (const char* id : {"ID_MENU", "ID_BACK_IMG_SHOP"}) EXPECT_FALSE(Control<AWidget>(p, id)->IsVisible()) << id;
  // Called straight after the game look, so it has to undo that look as well as show its own
  // controls; both lists are checked for this reason.
  p.SetupForShop();
  for (const char* id : {"ID_MENU", "ID_BACK_IMG_SHOP"}) EXPECT_TRUE(Control<AWidget>(p, id)->IsOpened()) << id;
  for (const char* id : {"ID_SHOW_CITY", "ID_BACK_IMG_GAME"}) EXPECT_FALSE(Control<AWidget>(p, id)->IsVisible()) << id;

  struct Case {
    const char* id;
    int result;
  };
  // The result is not reset between rows, so the last row, the lives image, expects the same 6
  // that the trophy button left. `OnClick` is called directly, so it does not matter that the
  // trophy button is disabled without trophies.
  for (const Case& c : {Case{"ID_MENU", 4}, Case{"ID_SHOW_CITY", 5}, Case{"ID_TROPHY_ROOM", 6}, Case{"ID_LIVES", 6}}) {
    p.OnClick(Control<AWidget>(p, c.id).get());
    EXPECT_EQ(c.result, p.GetResult()) << c.id;
  }
}

TEST_F(TopPanelTest, MissingRequiredControlsAreLoggedByName) {
  CAdventureTopPanel& p = MakeAdventure(kDanger, AdventureControls({"ID_ADD_LIFE", "ID_MENU", "ID_TROPHY_ROOM_BLINK"}));
  // Compares the whole list, so an extra or repeated warning fails too. `ID_MENU` is also left out
  // of the layout but is not named here: construction does not look it up, and its warning comes
  // only in the calls below.
  EXPECT_EQ((std::vector<std::string>{"Widget 'ID_ADD_LIFE' not found in container 'top'!",
                                      "Widget 'ID_TROPHY_ROOM_BLINK' not found in container 'top'!"}),
            Warnings());
  log->log().Clear();
  p.OpenNow();
  p.SetupForShop();
  // Outside construction the blink emitter is optional.
  EXPECT_EQ((std::vector<std::string>{"Widget 'ID_ADD_LIFE' not found in container 'top'!",
                                      "Widget 'ID_MENU' not found in container 'top'!"}),
            Warnings());
  log->log().Clear();
  // A life won without its emitter logs the missing control once, and the frame after it runs on
  // without further warnings.
  engine::observers->Notify(102, core::variant(1));
  Frame(p);
  EXPECT_EQ((std::vector<std::string>{"Widget 'ID_ADD_LIFE' not found in container 'top'!"}), Warnings());
}

}  // namespace top_panel_test
}  // namespace zant::test
