// The heat of the tiles in blitz: the heating sample looped and slid with the level, the
// heat looks fading in, the fire at 100, and the fire's end either at once or through two
// timed fades; and the settings that drive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/referrable.h"
#include "kernel/AudioMarkers.h"
#include "kernel/IChannel.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "resources/resources.h"
#include "scenes/game/depots/field_object_state.h"
#include "support/FieldDriverFixture.h"
#include "support/MapSpriteCache.h"
#include "systems/engine.h"

namespace {

using namespace zant;

// Type 1 has every heat look; type 2 none, so the heat leaves it alone.
const char* const kHeatTileLooks =
    "<Tiles>"
    "<Tile type='1' default_emitter='glint'><State name='DEFAULT'/>"
    "<State name='PRE_SUPER' sprite_2='heat' switch_sound='warm'/>"
    "<State name='SUPER' emitter='fire' sprite_2='heat' switch_effect='flare'/>"
    "<State name='POST_SUPER' emitter='fire' sprite_2='heat'/>"
    "<State name='POST_SUPER_2' sprite_2='heat'/></Tile>"
    "<Tile type='2' default_emitter='glint'><State name='DEFAULT'/></Tile>"
    "<Tile type='10' default_emitter='glint'><State name='DEFAULT'/></Tile>"
    "</Tiles>";

// Cell 0 carries a puzzle layer (look 10); cells 1, 4 and 8 are type 2; the rest type 1.
const char* const kHeatBoard =
    "play_time 120\nuse_ball_types 1 2 3\npuzzle 10 0\nboard\n"
    "11c1 20c2 10c3\n"
    "10c2 20c3 10c1\n"
    "10c3 10c1 20c2\n";
// Tiles of type 1 with no layer over them, the ones each test expects to change with the heat.
const std::vector<int> kHeatCells = {2, 3, 5, 6, 7};
// Cells that must stay in DEFAULT. Cell 0 is here although its tile is type 1, because it shows
// look 10, which has only that state. The two lists together cover all nine cells.
const std::vector<int> kColdCells = {0, 1, 4, 8};

// A channel that records its slides as "Slide(seconds,volume,pan,speed)".
class HeatChannel final : public IChannel, public core::referrable {
public:
  // AddRef and Release come from both bases; forwarding them to referrable leaves a single count
  // for the object.
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  void SetVolume(int) override {}
  void SetPan(int) override {}
  void SetSpeed(float) override {}
  int GetVolume() override { return 0; }
  int GetPan() override { return 0; }
  float GetSpeed() override { return 1.0f; }
  float GetPosition() override { return 0.0f; }
  void SetPosition(float) override {}
  void Pause() override {}
  void Resume() override {}
  void Stop() override { active = false; }
  // Tests clear the flag by hand to play a channel whose sound has ended.
  bool IsActive() override { return active; }
  bool IsPlaying() override { return active; }
  void Slide(float seconds, int volume, int pan, float speed) override {
    char text[96];
    // The %g format prints 0.1f as 0.1, so the tests can compare whole strings such as
    // "Slide(0.1,40,-101,-1)".
    std::snprintf(text, sizeof text, "Slide(%g,%d,%d,%g)", static_cast<double>(seconds), volume, pan,
                  static_cast<double>(speed));
    slides.emplace_back(text);
  }
  bool IsSliding() override { return false; }

  bool active = true;
  std::vector<std::string> slides;
};

// The media double with the arguments of the channel-returning play recorded.
class HeatMedia final : public test::FakeMedia {
public:
  using FakeMedia::PlaySound;
  // Every play hands back the one channel of the fixture, so slides land in the same list even
  // after a restart. The line goes into the same list as the "queued" entries, and its "play "
  // start tells the two apart.
  channel_ptr PlaySound(const std::string& alias, int volume, bool loop, int pan, float speed, const PlayParams*,
                        bool) override {
    char text[160];
    std::snprintf(text, sizeof text, "play %s volume %d loop %d pan %d speed %g", alias.c_str(), volume, loop ? 1 : 0,
                  pan, static_cast<double>(speed));
    sounds.emplace_back(text);
    return channel;
  }
};

// Each test starts from a settled heat board, sets the level through SetSuperLevel and steps the
// driver, then compares tile states, the sounds in the media double and the slides in the channel
// double. The heat settings are static in CTilesField, so LoadHeat can change them under a live
// field, and they have to be put back when a test ends.
class TileSuperModeTest : public test::FieldDriverTest {
protected:
  TileSuperModeTest() {
    // The field made by the base fixture goes first, since the tile looks, sprites and media it
    // would use are replaced below. A new driver is made once all of them are in place.
    driver.reset();
    DestroyFieldTilesDepot();
    fs->files["tiles.xml"] = kHeatTileLooks;
    CreateFieldTilesDepot("tiles.xml");
    particles.known = {"glint", "fire", "flare"};
    sprites.sprites["heat"].source_rect = {0.0f, 0.0f, 48.0f, 48.0f};
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
    engine::media.Set(core::singleton_ptr<IMedia>(&media, &_alive));
    LoadHeat("<HeatFieldFrame sound_heating='heating' sound_fire_start='fire_start' sound_fire_end='fire_end'/>");
    // The channel must be set before the first heating sound is played, as PlaySound returns
    // whatever is stored here.
    media.channel = channel;
    driver = std::make_unique<FieldDriver>();
    driver->render = false;
    LoadBoard(kHeatBoard);
    Settle();
    // Sounds from loading and settling are dropped, so the counts in the tests start at zero.
    media.sounds.clear();
  }
  ~TileSuperModeTest() override {
    // The driver goes while the sprite and media doubles are still set and alive; as members they
    // are destroyed only after this body.
    driver.reset();
    engine::media.Reset();
    resources::sprites.Reset();
    // Loading an empty Common puts the static heat settings back to their defaults, so later tests
    // do not inherit the sounds set here.
    CTilesField::LoadTilesFieldSettings(test::XmlRoot("<Common/>"));
  }

  static void LoadHeat(const std::string& heat) {
    CTilesField::LoadTilesFieldSettings(test::XmlRoot("<Common>" + heat + "</Common>"));
  }

  CTilesField& Tiles() { return Field().GetTiles(); }
  const TileCell& Tile(int cell) { return Tiles().Tiles()[static_cast<size_t>(cell)]; }
  int State(int cell) { return Tile(cell).object.GetState(); }
  // Counts whole-string matches, so the arguments in a "play" line have to agree too.
  int Count(const std::string& sound) const {
    return static_cast<int>(std::count(media.sounds.begin(), media.sounds.end(), sound));
  }
  // The switch effects played: explosions made of the "flare" emitter.
  int Flares() const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
      // The match is on the start of the call, and the comma rules out emitters whose names merely
      // begin with flare.
      return call.rfind("CreateEmitter(flare,", 0) == 0;
    }));
  }
  // At 0.01 per frame, ten frames make up one default fade of 0.1 seconds.
  void Steps(int frames, float dt = 0.01f) {
    for (int i = 0; i < frames; ++i) driver->Step(dt);
  }

  HeatMedia media;
  core::ref_ptr<HeatChannel> channel{new HeatChannel};
  test::MapSpriteCache sprites;

private:
  bool _alive = true;
};

TEST_F(TileSuperModeTest, LevelsAreClippedAndTheSameLevelTwiceDoesNothing) {
  struct Case {
    int level;
    int stored;
  };
  const Case cases[] = {{-20, 0}, {250, 100}, {100, 100}, {-1, 0}};
  for (const Case& c : cases) {
    // The cases run on one field in turn, so the drop from 100 to -1 needs the immediate flag.
    // Without it the level would go on reading 100 until the fire's end had run.
    Tiles().SetSuperLevel(c.level, true);
    EXPECT_EQ(Tiles().GetSuperLevel(), c.stored) << "level " << c.level;
  }

  // Both lists are copied after the first call; the second call with 30 must add neither a sound
  // nor a slide.
  Tiles().SetSuperLevel(30);
  const std::vector<std::string> sounds = media.sounds;
  const std::vector<std::string> slides = channel->slides;
  Tiles().SetSuperLevel(30);
  EXPECT_EQ(media.sounds, sounds);
  EXPECT_EQ(channel->slides, slides);
}

TEST_F(TileSuperModeTest, HeatingLoopsSilentlyThenSlidesWithTheLevelAsTheHeatLooksFadeIn) {
  Tiles().SetSuperLevel(40);
  // The loop starts at volume 0, and the level becomes the target volume of the slide that
  // follows.
  EXPECT_EQ(Count("play heating volume 0 loop 1 pan -201 speed -202"), 1);
  // It fades in from silence.
  EXPECT_EQ(channel->slides, std::vector<std::string>{"Slide(0.1,40,-101,-1)"});
  for (int cell : kHeatCells) {
    EXPECT_EQ(State(cell), PRE_SUPER) << cell;
    ASSERT_TRUE(Tile(cell).object.GetSprite2()) << cell;
    // The second sprite's transparency is 1 - level / 100, so 40 gives 0.6 and, further down, 60
    // gives 0.4.
    EXPECT_FLOAT_EQ(Tile(cell).object.GetSprite2()->GetTransparency(), 0.6f) << cell;
  }
  for (int cell : kColdCells) EXPECT_EQ(State(cell), DEFAULT) << cell;
  // One switch sound for each of the five tiles that entered the heat look.
  EXPECT_EQ(Count("queued warm"), static_cast<int>(kHeatCells.size()));

  channel->slides.clear();
  Tiles().SetSuperLevel(60);
  EXPECT_EQ(channel->slides, std::vector<std::string>{"Slide(0.1,60,-101,-1)"});
  // The count is still 1: a channel that is active is slid to the new volume and not played again.
  EXPECT_EQ(Count("play heating volume 0 loop 1 pan -201 speed -202"), 1);
  for (int cell : kHeatCells) EXPECT_FLOAT_EQ(Tile(cell).object.GetSprite2()->GetTransparency(), 0.4f) << cell;
  // Tiles already in the heat look are not switched again.
  EXPECT_EQ(Count("queued warm"), static_cast<int>(kHeatCells.size()));

  // A channel that ended is started again rather than slid.
  channel->active = false;
  Tiles().SetSuperLevel(70);
  EXPECT_EQ(Count("play heating volume 0 loop 1 pan -201 speed -202"), 2);
  EXPECT_EQ(channel->slides.back(), "Slide(0.1,70,-101,-1)");
}

TEST_F(TileSuperModeTest, WithoutAHeatingSampleTheLevelStillShowsAndNothingPlays) {
  // Replaces the fixture's settings with ones that name no sounds; the field already made uses
  // them from here on.
  LoadHeat("<HeatFieldFrame/>");
  // The three calls pass through heating, full heat and an immediate end, each a point where a
  // sound could be started or slid.
  Tiles().SetSuperLevel(50);
  Tiles().SetSuperLevel(100);
  Tiles().SetSuperLevel(0, true);
  EXPECT_TRUE(std::none_of(media.sounds.begin(), media.sounds.end(),
                           [](const std::string& sound) { return sound.rfind("play ", 0) == 0; }));
  EXPECT_TRUE(channel->slides.empty());
  for (int cell : kHeatCells) EXPECT_EQ(State(cell), DEFAULT) << cell;
}

TEST_F(TileSuperModeTest, AtFullHeatTheHeatingFadesOutAndTheTilesCatchFire) {
  // Heating has to be running first, so that there is an active channel for the full level to
  // slide down.
  Tiles().SetSuperLevel(50);
  channel->slides.clear();
  Tiles().SetSuperLevel(100);
  // At 100 the slide's volume is -100 and not the level, unlike at the lower levels.
  EXPECT_EQ(channel->slides, std::vector<std::string>{"Slide(0.1,-100,-101,-1)"});
  EXPECT_EQ(Count("queued fire_start"), 1);
  for (int cell : kHeatCells) {
    EXPECT_EQ(State(cell), SUPER) << cell;
    // The SUPER look names the fire emitter, so a tile in that state without one did not really
    // catch fire.
    EXPECT_TRUE(Tile(cell).object.GetEmitter()) << cell;
  }
  for (int cell : kColdCells) EXPECT_EQ(State(cell), DEFAULT) << cell;
  // The switch effect of each tile that caught fire plays as an explosion.
  EXPECT_EQ(Flares(), static_cast<int>(kHeatCells.size()));
}

TEST_F(TileSuperModeTest, ADropWithImmediatelyPutsTheFireOutAtOnce) {
  Tiles().SetSuperLevel(100);
  Tiles().SetSuperLevel(0, true);
  EXPECT_EQ(Tiles().GetSuperLevel(), 0);
  for (int cell : kHeatCells) EXPECT_EQ(State(cell), DEFAULT) << cell;
  // Half a second is longer than both default fades together, so a fire's end that was wrongly
  // started would show up here.
  Steps(50);
  EXPECT_EQ(Tiles().GetSuperEndPhase(), -1);
  EXPECT_EQ(Count("queued fire_end"), 0);
}

TEST_F(TileSuperModeTest, ADropWithoutImmediatelyFadesTheEmittersThenTheSecondSprites) {
  Tiles().SetSuperLevel(100);
  Tiles().SetSuperLevel(0);
  // The level goes on reading 100 through the whole sequence and drops to 0 only when it ends. The
  // phase reads 0 while the end waits for an update, 1 while the emitters fade, 2 while the second
  // sprites fade, and -1 when no end is running.
  EXPECT_EQ(Tiles().GetSuperLevel(), 100);
  EXPECT_EQ(Tiles().GetSuperEndPhase(), 0);
  for (int cell : kHeatCells) EXPECT_EQ(State(cell), SUPER) << cell;

  driver->Step(0.0f);  // the sequence starts at the next update
  EXPECT_EQ(Tiles().GetSuperEndPhase(), 1);
  EXPECT_EQ(Count("queued fire_end"), 1);
  for (int cell : kHeatCells) EXPECT_EQ(State(cell), POST_SUPER) << cell;

  // A second drop during the sequence changes nothing.
  Tiles().SetSuperLevel(0);
  // Had the second drop started the sequence over, the phase would be back at 0.
  EXPECT_EQ(Tiles().GetSuperEndPhase(), 1);

  Steps(5);  // half the emitters' fade
  EXPECT_EQ(Tiles().GetSuperLevel(), 100);
  for (int cell : kHeatCells) {
    ASSERT_TRUE(Tile(cell).object.GetEmitter()) << cell;
    // Five frames are 0.05 of the 0.1 second fade, hence 0.5. One frame is worth 0.1, so the
    // tolerance lets the fade be one frame ahead or behind.
    EXPECT_NEAR(Tile(cell).object.GetEmitter()->GetTransparency(), 0.5f, 0.11f) << cell;
  }

  // Eleven frames in all, one more than the fade needs, so rounding in the summed frame times
  // cannot hold the phase back.
  Steps(6);
  EXPECT_EQ(Tiles().GetSuperEndPhase(), 2);
  for (int cell : kHeatCells) EXPECT_EQ(State(cell), POST_SUPER_2) << cell;
  Steps(5);  // half the second sprites' fade
  for (int cell : kHeatCells) {
    ASSERT_TRUE(Tile(cell).object.GetSprite2()) << cell;
    EXPECT_NEAR(Tile(cell).object.GetSprite2()->GetTransparency(), 0.5f, 0.11f) << cell;
  }
  EXPECT_EQ(Tiles().GetSuperLevel(), 100);

  // Twelve frames since the second fade was first seen, again with room to spare over ten.
  Steps(7);
  EXPECT_EQ(Tiles().GetSuperEndPhase(), -1);
  EXPECT_EQ(Tiles().GetSuperLevel(), 0);
  for (int cell : kHeatCells) EXPECT_EQ(State(cell), DEFAULT) << cell;
  // The end sound belongs to the start of the sequence and is not repeated by the second drop or
  // by the later phases.
  EXPECT_EQ(Count("queued fire_end"), 1);
}

TEST_F(TileSuperModeTest, ANewLevelCancelsTheFiresEnd) {
  Tiles().SetSuperLevel(100);
  Tiles().SetSuperLevel(0);
  driver->Step(0.0f);
  ASSERT_EQ(Tiles().GetSuperEndPhase(), 1);
  // A level other than 0 given in the middle of the sequence takes effect at once, and the tiles
  // go from POST_SUPER straight back to the heat look.
  Tiles().SetSuperLevel(30);
  EXPECT_EQ(Tiles().GetSuperEndPhase(), -1);
  EXPECT_EQ(Tiles().GetSuperLevel(), 30);
  for (int cell : kHeatCells) EXPECT_EQ(State(cell), PRE_SUPER) << cell;
  // 0.4 seconds is more than the two fades would have taken, so a cancelled sequence that still
  // ran on would have reset the level to 0 by now.
  Steps(40);
  EXPECT_EQ(Tiles().GetSuperLevel(), 30);
  for (int cell : kHeatCells) EXPECT_EQ(State(cell), PRE_SUPER) << cell;
}

TEST_F(TileSuperModeTest, TheSettingsReadTheirDefaultsAndRejectBadFadeTimes) {
  struct Case {
    const char* heat;
    float emitter_fade;
    float sprite_fade;
  };
  // A missing element gives 0.1 for both times; a negative time and one that is not a number both
  // become 0.
  const Case cases[] = {
      {"", 0.1f, 0.1f},
      {"<HeatFieldFrame fire_emitter_fade_time='0.5' fire_sprite_fade_time='0.25'/>", 0.5f, 0.25f},
      {"<HeatFieldFrame fire_emitter_fade_time='-2' fire_sprite_fade_time='nan'/>", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // A sound name is loaded first so that the empty name expected below proves that each load
    // starts from the defaults and keeps nothing from the one before.
    LoadHeat("<HeatFieldFrame sound_heating='left over'/>");
    LoadHeat(c.heat);
    const HeatFieldFrameSettings& heat = CTilesField::GetHeatSettings();
    EXPECT_EQ(heat.sound_heating, "") << c.heat;
    EXPECT_FLOAT_EQ(heat.fire_emitter_fade_time, c.emitter_fade) << c.heat;
    EXPECT_FLOAT_EQ(heat.fire_sprite_fade_time, c.sprite_fade) << c.heat;
  }

  // With fade times of 0 the fire's end runs in three frames.
  LoadHeat("<HeatFieldFrame fire_emitter_fade_time='0' fire_sprite_fade_time='0'/>");
  Tiles().SetSuperLevel(100);
  Tiles().SetSuperLevel(0);
  // The frames themselves last 0 seconds, so the phases must move on without any time passing.
  Steps(3, 0.0f);
  EXPECT_EQ(Tiles().GetSuperLevel(), 0);
  EXPECT_EQ(Tiles().GetSuperEndPhase(), -1);
}

TEST_F(TileSuperModeTest, TheGameFieldsSettingsHandTheHeatToTheTiles) {
  std::string common = test::kFieldCommon;
  // Inserted before the last closing tag, the element becomes a child of the root next to the
  // settings the field already reads.
  common.insert(common.rfind("</Common>"), "<HeatFieldFrame sound_fire_start='whoosh' fire_sprite_fade_time='0.3'/>");
  // Only the field's own loader is called; the values can reach CTilesField only if it passes the
  // same root on.
  CGameField::LoadSettings(test::XmlRoot(common));
  EXPECT_EQ(CTilesField::GetHeatSettings().sound_fire_start, "whoosh");
  EXPECT_FLOAT_EQ(CTilesField::GetHeatSettings().fire_sprite_fade_time, 0.3f);
}

}  // namespace
