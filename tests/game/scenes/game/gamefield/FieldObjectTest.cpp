/*
 * Puts field objects through state and type switches, transforms, effects, updates and drawing,
 * and checks what becomes of their three parts: a sprite, an emitter and a second sprite. A switch
 * looks up the state's aliases in a depot, then keeps, replaces or drops parts, so the fixture
 * supplies a small depot, sprites and particles whose contents the tests know. The particles fake
 * writes its calls to one shared list, which the tests compare whole or clear before the step they
 * measure. The table-driven tests build a new chip for every row, so no row inherits another's
 * parts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/picture.h"
#include "engine/objects/GfxTestDoubles.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "platform/graphics/headless/RecordedCall.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_field_objects.h"
#include "scenes/game/gamefield/chip_field_object.h"
#include "scenes/game/gamefield/freeze_field_object.h"
#include "scenes/game/gamefield/lock_field_object.h"
#include "scenes/game/gamefield/tile_field_object.h"
#include "support/FakeParticles.h"
#include "support/GameDepotFixture.h"
#include "support/MapSpriteCache.h"
#include "support/ScopedHeadlessGraphics.h"
#include "systems/engine.h"

namespace {

using namespace zant;

// Chip type 1 in six states; type 2 with the same looks as 1's DEFAULT; types 3 and 4
// with sizes that keep the sprite's own on one or both axes; type 5 a looping sprite.
const char* const kFixtureBalls =
    "<Balls>"
    "<Ball type='1' default_sprite='chip' size='48 48'>"
    "<State name='DEFAULT' emitter='glint'/>"
    "<State name='SELECT' emitter='sparks' sprite_2='ring'/>"
    "<State name='STOP' sprite='once' emitter='glint'/>"
    "<State name='DEAD' sprite='once' emitter='sparks'/>"
    "<State name='CREATE' sprite='pinned'/>"
    "<State name='FLIGHT' sprite='loop' emitter='glint' sprite_2='loop'/>"
    "</Ball>"
    "<Ball type='2' default_sprite='chip' size='48 48'><State name='DEFAULT' emitter='glint'/></Ball>"
    "<Ball type='3' default_sprite='chip' size='nan 0'><State name='DEFAULT'/></Ball>"
    "<Ball type='4' default_sprite='chip' size='-5 30'><State name='DEFAULT'/></Ball>"
    "<Ball type='5' size='48 48'><State name='DEFAULT' sprite='loop'/></Ball>"
    "</Balls>";

// Depots, sprite cache and particles are reached through globals, so the constructor installs them
// before a test body runs and the destructor takes them out again. Tests may replace files, depots
// or known emitters freely, since the next test gets a new fixture.
class FieldObjectTest : public test::GameDepotTest {
protected:
  FieldObjectTest() {
    // The source rectangles below are in texels of this 64 by 64 texture. Chip takes 32 by 32 of
    // them, which is the size that shows when a ball's own size is not used.
    texture = kernel::graphics->CreateTexture(64, 64);
    AddSprite("chip", {0, 0, 32, 32});
    AddSprite("ring", {32, 0, 52, 10});
    // The one sprite here with a hot spot of its own; the CREATE state uses it to show that such a
    // point is kept.
    AddSprite("pinned", {0, 32, 16, 48}).hot_spot = {5, 7};
    // This reference is read again after the next AddSprite, so the cache's container must keep
    // references valid when an entry is inserted.
    SpriteDesc& once = AddSprite("once", {0, 0, 16, 16});
    // Two frames of 0.1 s: an update of 0.15 s lands on frame 1, and a single pass is over after
    // 0.2 s.
    once.frames = {{{0, 0, 16, 16}, {}, 0.1f}, {{16, 0, 32, 16}, {}, 0.1f}};
    once.loops = 1;  // one pass, as a parsed sprite plays
    SpriteDesc& loop = AddSprite("loop", {0, 0, 16, 16});
    loop.frames = once.frames;
    loop.ani_mode = 8;  // LOOP
    // The fake creates an emitter only for names listed here; for others it gives null, which a
    // later test uses.
    particles.known = {"glint", "sparks"};
    // The globals are given the addresses of fixture members, so they must be reset before those
    // members are destroyed.
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
    engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive));
    // Not square, to pin which half goes where.
    CreateCommonDepot(test::XmlRoot("<Common cell_w='40' cell_h='60'/>"));
    // The file has to be in place before the depot is created from it.
    fs->files["balls.xml"] = kFixtureBalls;
    CreateFieldBallsDepot("balls.xml");
  }
  // Runs while the members are still alive, so the globals never point at a dead cache or fake.
  // Tiles, locks and freezes are created by one test only, and some tests destroy the balls depot
  // themselves, so destroying a depot that is absent has to be harmless.
  ~FieldObjectTest() override {
    DestroyFieldBallsDepot();
    DestroyFieldTilesDepot();
    DestroyFieldLocksDepot();
    DestroyFieldFreezesDepot();
    DestroyCommonDepot();
    engine::particles.Reset();
    resources::sprites.Reset();
  }

  // Adds the entry or overwrites it, and returns it by reference so that the caller can go on to
  // set a hot spot or frames.
  SpriteDesc& AddSprite(const char* alias, const core::rect& source) {
    SpriteDesc& desc = sprites.sprites[alias];
    desc.quad.texture = texture;
    desc.texture_size = {64, 64};
    desc.source_rect = source;
    return desc;
  }

  // Counts the emitters made so far. Searching backwards from position 0 makes rfind a plain
  // prefix test, and each match adds 1. Tests compare the count before and after a step to prove
  // that nothing new was built.
  int Creations() const {
    int count = 0;
    for (const std::string& call : calls) count += call.rfind("CreateEmitter(", 0) == 0;
    return count;
  }

  // Members are constructed in this order and destroyed in reverse: graphics must exist before the
  // texture is made and outlive it, and the call list must exist before the particles fake that is
  // bound to it.
  test::ScopedHeadlessGraphics headless;
  texture_ptr texture;
  zant::test::MapSpriteCache sprites;
  test::CallList calls;
  test::FakeParticles particles{calls};

private:
  bool _alive = true;
};

// The object's emitter as the fake made it.
test::RecordingEmitter* Emitter(const AFieldObject& object) {
  // The cast is unchecked: it holds only for emitters made by the fixture's fake. In a state
  // without an emitter the result is null, so callers first enter a state that has one.
  return static_cast<test::RecordingEmitter*>(object.GetEmitter().get());
}

// A type given to the constructor selects no state, so parts appear only with the first accepted
// SetState.
TEST_F(FieldObjectTest, ConstructionAndCopies) {
  const CChipFieldObject bare;
  EXPECT_EQ(bare.GetType(), -1);
  EXPECT_EQ(bare.GetState(), -1);
  EXPECT_FALSE(bare.HasParts());
  EXPECT_EQ(bare.GetPosition().x, 0.0f);
  EXPECT_EQ(bare.GetScaleX(), 0.0f);

  CChipFieldObject chip(1, 100, 200, 0);
  EXPECT_EQ(chip.GetType(), 1);
  EXPECT_EQ(chip.GetState(), -1);
  EXPECT_EQ(chip.GetX(), 100.0f);
  ASSERT_TRUE(chip.SetState(SELECT));
  // A copy shares the original's parts instead of building its own: the pointers are equal, so a
  // change made to a part through one object shows in the other.
  const CChipFieldObject copy(chip);
  EXPECT_EQ(copy.GetType(), 1);
  EXPECT_EQ(copy.GetState(), SELECT);
  EXPECT_TRUE(copy.HasParts());
  EXPECT_EQ(copy.GetSprite(), chip.GetSprite());
  EXPECT_EQ(copy.GetEmitter(), chip.GetEmitter());
  EXPECT_EQ(copy.GetSprite2(), chip.GetSprite2());
  EXPECT_EQ(chip.Clone(), nullptr);
}

// The cases a state switch must get right.
TEST_F(FieldObjectTest, StateSwitchEdgeCases) {
  // A row carries its own steps and expectations, because the cases differ in more than their
  // data.
  struct Case {
    const char* what;
    std::function<void(CChipFieldObject&)> check;
  };
  const std::vector<Case> cases = {
      {"the same sprite is kept, another emitter is new",
       [](CChipFieldObject& chip) {
         chip.SetState(DEFAULT);
         const auto sprite = chip.GetSprite();
         // Holding the old emitter keeps its address from being reused, so the inequality below
         // really proves a new object. The sprite stays because neither DEFAULT nor SELECT names
         // one and both fall back to the ball's chip, while the emitter alias goes from glint to
         // sparks.
         const auto emitter = chip.GetEmitter();
         EXPECT_TRUE(chip.SetState(SELECT));
         EXPECT_EQ(chip.GetSprite(), sprite);
         ASSERT_NE(chip.GetEmitter(), nullptr);
         EXPECT_NE(chip.GetEmitter(), emitter);
         EXPECT_EQ(chip.GetEmitter()->GetAlias(), "sparks");
       }},
      {"an undefined state is refused and changes nothing",
       [](CChipFieldObject& chip) {
         chip.SetState(DEFAULT);
         const auto sprite = chip.GetSprite();
         const auto emitter = chip.GetEmitter();
         // Multiplying by 1 turns the enumerator into an int, so that the braces hold a single
         // type and the loop can deduce it. Type 1 has no entry for any of these values.
         for (int state : {1 * GLOW, 12, 13, 200, -2}) {
           EXPECT_FALSE(chip.SetState(state)) << state;
           EXPECT_EQ(chip.GetState(), DEFAULT);
           EXPECT_EQ(chip.GetSprite(), sprite);
           EXPECT_EQ(chip.GetEmitter(), emitter);
         }
       }},
      {"the current state again restarts nothing",
       [this](CChipFieldObject& chip) {
         chip.SetState(STOP);
         // After 0.15 s the sprite shows frame 1, so a restart would be visible as frame 0.
         chip.Update(0.15f);
         const int frame = chip.GetSprite()->GetAnimationFrame();
         // Switched off by hand, because a restart would turn it on again, as it does for a kept
         // emitter further down.
         Emitter(chip)->emitting = false;
         const int made = Creations();
         EXPECT_FALSE(chip.SetState(STOP));
         EXPECT_EQ(chip.GetSprite()->GetAnimationFrame(), frame);
         EXPECT_FALSE(Emitter(chip)->emitting);
         EXPECT_EQ(Creations(), made);
       }},
      {"a new type builds every part anew, equal aliases or not",
       [](CChipFieldObject& chip) {
         chip.SetState(DEFAULT);
         const auto sprite = chip.GetSprite();
         const auto emitter = chip.GetEmitter();
         // Type 2 resolves to chip and glint just as type 1 does. Equal aliases save a part only
         // within one type.
         chip.SetTypeAndState(2, DEFAULT);
         EXPECT_EQ(chip.GetType(), 2);
         EXPECT_EQ(chip.GetState(), DEFAULT);
         ASSERT_NE(chip.GetSprite(), nullptr);
         EXPECT_NE(chip.GetSprite(), sprite);
         ASSERT_NE(chip.GetEmitter(), nullptr);
         EXPECT_NE(chip.GetEmitter(), emitter);
       }},
      {"type -1 resets the object",
       [](CChipFieldObject& chip) {
         chip.SetState(SELECT);
         // The state argument has no effect with type -1, and without a type the later SetState is
         // refused too.
         chip.SetTypeAndState(-1, DEFAULT);
         EXPECT_EQ(chip.GetType(), -1);
         EXPECT_EQ(chip.GetState(), -1);
         EXPECT_FALSE(chip.HasParts());
         EXPECT_EQ(chip.GetSprite(), nullptr);
         EXPECT_EQ(chip.GetEmitter(), nullptr);
         EXPECT_EQ(chip.GetSprite2(), nullptr);
         EXPECT_FALSE(chip.SetState(DEFAULT));
       }},
      {"new parts at 30 degrees",
       [](CChipFieldObject& chip) {
         // Set before there are any parts, so the angle must be remembered by the object and
         // handed to parts as they are built. SELECT repeats the check for a replaced emitter and
         // a second sprite.
         chip.SetAngle(30);
         chip.SetState(DEFAULT);
         ASSERT_NE(chip.GetEmitter(), nullptr);
         EXPECT_EQ(chip.GetEmitter()->GetAngle(), 30.0f);
         EXPECT_EQ(chip.GetSprite()->GetAngle(), 30.0f);
         chip.SetState(SELECT);
         EXPECT_EQ(chip.GetEmitter()->GetAngle(), 30.0f);
         EXPECT_EQ(chip.GetSprite2()->GetAngle(), 30.0f);
       }},
      {"a sprite without a hot spot is centred by the cell, one with its own keeps it",
       [](CChipFieldObject& chip) {
         chip.SetState(DEFAULT);
         // Half the cell height, then half the cell width.
         EXPECT_EQ(chip.GetSprite()->GetHotSpot().x, 30.0f);
         EXPECT_EQ(chip.GetSprite()->GetHotSpot().y, 20.0f);
         // The 16 texels are drawn 48 wide, a factor of 3, so the point becomes 5 * 3 = 15 and 7 *
         // 3 = 21.
         chip.SetState(CREATE);
         // Its own (5, 7) texels, stretched from 16 to 48.
         EXPECT_EQ(chip.GetSprite()->GetHotSpot().x, 15.0f);
         EXPECT_EQ(chip.GetSprite()->GetHotSpot().y, 21.0f);
       }},
      {"a kept sprite whose animation ended plays again from the start",
       [](CChipFieldObject& chip) {
         chip.SetState(STOP);
         const auto sprite = chip.GetSprite();
         ASSERT_TRUE(sprite->IsAnimationPlaying());
         // One second is well past the 0.2 s pass, so the animation has ended. DEAD names the same
         // sprite as STOP, so the object is kept and only its playback starts over.
         chip.Update(1.0f);
         ASSERT_FALSE(sprite->IsAnimationPlaying());
         EXPECT_TRUE(chip.SetState(DEAD));
         EXPECT_EQ(chip.GetSprite(), sprite);
         EXPECT_TRUE(sprite->IsAnimationPlaying());
         EXPECT_EQ(sprite->GetAnimationFrame(), 0);
       }},
      {"a kept emitter that stopped emitting starts again",
       [this](CChipFieldObject& chip) {
         chip.SetState(DEFAULT);
         const auto emitter = chip.GetEmitter();
         // DEFAULT and STOP share the glint alias, so the switch keeps this emitter and has to
         // start it itself; the unchanged creation count rules out a replacement.
         Emitter(chip)->emitting = false;
         const int made = Creations();
         EXPECT_TRUE(chip.SetState(STOP));
         EXPECT_EQ(chip.GetEmitter(), emitter);
         EXPECT_TRUE(Emitter(chip)->emitting);
         EXPECT_EQ(Creations(), made);
       }},
      {"a state without an alias drops that part",
       [](CChipFieldObject& chip) {
         // SELECT is the only one of the three states with a second sprite, and CREATE has no
         // emitter. The pinned sprite alone is enough for HasParts.
         chip.SetState(SELECT);
         ASSERT_NE(chip.GetSprite2(), nullptr);
         chip.SetState(DEFAULT);
         EXPECT_EQ(chip.GetSprite2(), nullptr);
         chip.SetState(CREATE);
         EXPECT_EQ(chip.GetEmitter(), nullptr);
         EXPECT_TRUE(chip.HasParts());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CChipFieldObject chip(1, 100, 200, 0);
    c.check(chip);
  }
}

TEST_F(FieldObjectTest, NewEmittersAndSpritesStandAtTheShownPosition) {
  CChipFieldObject chip(1, 100, 200, 0);
  chip.SetState(DEFAULT);
  // The whole list is compared, so this also proves that exactly one emitter was asked for,
  // already at its final position and with the start flag set.
  EXPECT_EQ(calls, (test::CallList{"CreateEmitter(glint,(100,200),true)"}));
  EXPECT_EQ(chip.GetSprite()->GetX(), 100.0f);
  EXPECT_EQ(chip.GetSprite()->GetY(), 200.0f);
  // The particles system does not know it: the object goes on with its sprite.
  particles.known = {"glint"};
  // A failed creation does not refuse the switch: the old glint emitter is dropped, the state is
  // taken and the second sprite is built as usual.
  EXPECT_TRUE(chip.SetState(SELECT));
  EXPECT_EQ(chip.GetEmitter(), nullptr);
  EXPECT_NE(chip.GetSprite2(), nullptr);
}

// Each axis is judged on its own. Type 4 has size -5 by 30: the width falls back to the sprite's
// 32 and the height stays 30. Type 3 has NaN and 0; NaN fails a test for being above zero, so both
// axes fall back to 32.
TEST_F(FieldObjectTest, ASizeThatIsNotAboveZeroKeepsTheSpritesOwn) {
  struct Case {
    int type;
    float width, height;
  };
  // The chip sprite is 32 by 32 texels.
  const Case cases[] = {{1, 48, 48}, {3, 32, 32}, {4, 32, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CChipFieldObject chip;
    chip.SetTypeAndState(c.type, DEFAULT);
    ASSERT_NE(chip.GetSprite(), nullptr);
    EXPECT_EQ(chip.GetSprite()->GetWidth(), c.width);
    EXPECT_EQ(chip.GetSprite()->GetHeight(), c.height);
  }
}

// Every channel reaches every part; without parts nothing is asked of them.
TEST_F(FieldObjectTest, TransformChangesReachEveryPart) {
  // The change is applied through the base class and read back from each part through it, so one
  // pair of functions serves sprites and emitter alike.
  struct Case {
    const char* what;
    std::function<void(AGfxObject&)> change;
    std::function<void(const AGfxObject&, const char* part)> check;
  };
  // The chip starts at (100, 200). Move takes a destination, so Move(-4, 6) ends at (-4, 6).
  // SetPosition adds only when its last argument is true: 100 + 10 = 110 and 200 - 20 = 180.
  const std::vector<Case> cases = {
      {"position", [](AGfxObject& o) { o.SetPosition(7, 9); },
       [](const AGfxObject& p, const char* part) {
         EXPECT_EQ(p.GetX(), 7.0f) << part;
         EXPECT_EQ(p.GetY(), 9.0f) << part;
       }},
      {"move", [](AGfxObject& o) { o.Move(-4, 6); },
       [](const AGfxObject& p, const char* part) {
         EXPECT_EQ(p.GetX(), -4.0f) << part;
         EXPECT_EQ(p.GetY(), 6.0f) << part;
       }},
      {"relative position", [](AGfxObject& o) { o.SetPosition(10, -20, true); },
       [](const AGfxObject& p, const char* part) {
         EXPECT_EQ(p.GetX(), 110.0f) << part;
         EXPECT_EQ(p.GetY(), 180.0f) << part;
       }},
      {"transparency", [](AGfxObject& o) { o.SetTransparency(0.25f); },
       [](const AGfxObject& p, const char* part) { EXPECT_EQ(p.GetTransparency(), 0.25f) << part; }},
      {"scale", [](AGfxObject& o) { o.SetScale(0.5f, -1.0f); },
       [](const AGfxObject& p, const char* part) {
         EXPECT_EQ(p.GetScaleX(), 0.5f) << part;
         EXPECT_EQ(p.GetScaleY(), -1.0f) << part;
       }},
      {"angle", [](AGfxObject& o) { o.SetAngle(45); },
       [](const AGfxObject& p, const char* part) { EXPECT_EQ(p.GetAngle(), 45.0f) << part; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CChipFieldObject chip(1, 100, 200, 0);
    // SELECT provides all three parts; the checks below dereference them without testing for null.
    ASSERT_TRUE(chip.SetState(SELECT));
    c.change(chip);
    c.check(*chip.GetSprite(), "sprite");
    c.check(*chip.GetEmitter(), "emitter");
    c.check(*chip.GetSprite2(), "second sprite");
  }
}

// The rule the chips field copes with: a fresh part does not take the fade or the zoom
// until the owner sets them again.
TEST_F(FieldObjectTest, NewPartsTakePositionAndAngleButNotTransparencyOrZoom) {
  CChipFieldObject chip(1, 100, 200, 0);
  chip.SetState(DEFAULT);
  chip.SetTransparency(0.5f);
  chip.SetScale(1.0f, 1.0f);
  chip.SetAngle(15);
  chip.SetState(SELECT);
  // The chip sprite survives the switch from DEFAULT to SELECT and keeps the values set before it,
  // while the ring is built by the switch. Both references stay valid only as long as the object
  // holds these parts, so no further switch may come before the last check.
  const CSprite& kept = *chip.GetSprite();
  const CSprite& fresh = *chip.GetSprite2();
  EXPECT_EQ(kept.GetTransparency(), 0.5f);
  EXPECT_EQ(kept.GetScaleX(), 1.0f);
  EXPECT_EQ(fresh.GetTransparency(), 0.0f);
  EXPECT_EQ(fresh.GetScaleX(), 0.0f);
  EXPECT_EQ(fresh.GetAngle(), 15.0f);
  EXPECT_EQ(fresh.GetX(), 100.0f);
  EXPECT_EQ(chip.GetEmitter()->GetTransparency(), 0.0f);
  // The object already has this value, yet setting it again must still reach the parts, since that
  // is how a new part catches up.
  chip.SetTransparency(0.5f);
  EXPECT_EQ(fresh.GetTransparency(), 0.5f);
}

TEST_F(FieldObjectTest, IsPlayingAsksTheEmitterThenTheSprites) {
  struct Case {
    const char* what;
    bool emitting, sprite, sprite_2, playing;
  };
  const Case cases[] = {
      {"all", true, true, true, true},
      {"the emitter only", true, false, false, true},
      {"the sprite only", false, true, false, true},
      {"the second sprite only", false, false, true, true},
      {"none", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CChipFieldObject chip(1, 0, 0, 0);
    // In FLIGHT both sprites loop and never end by themselves, so only the pauses below stop them.
    // The rows with a single playing part show that any one is enough.
    ASSERT_TRUE(chip.SetState(FLIGHT));
    Emitter(chip)->emitting = c.emitting;
    if (!c.sprite) chip.GetSprite()->PauseAnimation();
    if (!c.sprite_2) chip.GetSprite2()->PauseAnimation();
    EXPECT_EQ(chip.IsPlaying(), c.playing);
  }
  CChipFieldObject reset(1, 0, 0, 0);
  reset.SetState(FLIGHT);
  const auto emitter = reset.GetEmitter();
  reset.Reset();
  // Reset lets go of the emitter without stopping it. It still emits, held here by the local
  // pointer, but the object no longer counts it as its own.
  EXPECT_TRUE(emitter->IsEmitting());
  EXPECT_FALSE(reset.IsPlaying());
}

// Playing effects are sought to their end by a reset and by an accepted switch, and only then.
TEST_F(FieldObjectTest, PlayingEffectsEndWithAResetOrASwitch) {
  struct Case {
    const char* what;
    int from;  // -1: no state
    std::function<void(CChipFieldObject&)> act;
    int seeks_to_end;
    int state;
  };
  const std::vector<Case> cases = {
      {"reset", DEFAULT, [](CChipFieldObject& c) { c.Reset(); }, 1, -1},
      {"reset without a state", -1, [](CChipFieldObject& c) { c.Reset(); }, 1, -1},
      {"an accepted switch", DEFAULT, [](CChipFieldObject& c) { c.SetState(SELECT); }, 1, SELECT},
      {"a refused switch", DEFAULT, [](CChipFieldObject& c) { c.SetState(GLOW); }, 0, DEFAULT},
      {"the same state", DEFAULT, [](CChipFieldObject& c) { c.SetState(DEFAULT); }, 0, DEFAULT},
      {"a new type", DEFAULT, [](CChipFieldObject& c) { c.SetTypeAndState(2, DEFAULT); }, 2, DEFAULT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CChipFieldObject chip(1, 0, 0, 0);
    if (c.from != -1) chip.SetState(c.from);
    // The effect lasts 5 s and is never updated here, so a time of 5 can only come from a seek.
    auto effect = std::make_shared<test::TestEffect>(5.0f);
    ASSERT_EQ(chip.AddEffect(effect), 0);
    effect->Play();
    // Read after Play, so that only the seeks of the action under test are counted.
    const int seeks_before = effect->seeks;
    c.act(chip);
    EXPECT_EQ(effect->seeks - seeks_before, c.seeks_to_end);
    if (c.seeks_to_end) {
      EXPECT_EQ(effect->Time(), 5.0f);
    }
    EXPECT_EQ(chip.GetState(), c.state);
  }
  // A reset drops the parts in the order emitter, sprite, second sprite and leaves none.
  CChipFieldObject chip(1, 0, 0, 0);
  chip.SetState(SELECT);
  chip.Reset();
  EXPECT_FALSE(chip.HasParts());
  EXPECT_EQ(chip.GetEmitter(), nullptr);
}

// An update reaches every part that can change: the emitter, an animated sprite, and a
// still sprite once effects were put on it through CollectSprites. A still chip leaves
// the picture still.
TEST_F(FieldObjectTest, UpdateDrivesEveryPartThatCanChange) {
  struct Case {
    const char* what;
    int type, state;
    // Index into the collected list: 0 is the sprite, 1 the second sprite.
    int faded;              // the collected sprite a fade goes on, or -1
    float transparency[2];  // of the collected sprites after one step
    int frame;              // of the first sprite after one step
    bool picture_moves;
  };
  // Type 3 has neither emitter nor frames, so nothing but a fade can change its picture. Type 5
  // loops with frames of 0.1 s, so a step of 0.15 s brings it to frame 1.
  const Case cases[] = {
      {"a still chip", 3, DEFAULT, -1, {0.0f, 0.0f}, 0, false},
      {"a fade on the collected sprite", 3, DEFAULT, 0, {0.5f, 0.0f}, 0, true},
      {"a fade on the collected second sprite", 1, SELECT, 1, {0.0f, 0.5f}, 0, true},
      {"an animated sprite", 5, DEFAULT, -1, {0.0f, 0.0f}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CChipFieldObject chip(c.type, 100, 100, 0);
    ASSERT_TRUE(chip.SetState(c.state));
    std::vector<std::shared_ptr<AGfxObject>> collected;
    chip.CollectSprites(collected);
    std::shared_ptr<test::FadeEffect> fade;
    if (c.faded >= 0) {
      // Stops the test before the subscript below could run past the collected sprites.
      ASSERT_LT(static_cast<size_t>(c.faded), collected.size());
      // A fade from 0 to 1 in 0.3 s: the first step of 0.15 s gives 0.5, the second gives 1 and
      // ends it.
      fade = std::make_shared<test::FadeEffect>(0.0f, 1.0f, 0.3f);
      ASSERT_EQ(collected[c.faded]->AddEffect(fade), 0);
      fade->Play();
    }
    // Taken after the parts are built and the fade is started, so a difference can only come from
    // the update.
    const uint64_t before = core::picture::Version();
    chip.Update(0.15f);
    EXPECT_EQ(core::picture::Version() != before, c.picture_moves);
    for (size_t i = 0; i < collected.size(); ++i) {
      EXPECT_FLOAT_EQ(collected[i]->GetTransparency(), c.transparency[i]) << i;
    }
    EXPECT_EQ(chip.GetSprite()->GetAnimationFrame(), c.frame);
    if (fade) {
      chip.Update(0.15f);
      EXPECT_FLOAT_EQ(collected[c.faded]->GetTransparency(), 1.0f);
      EXPECT_FALSE(fade->IsPlaying());
    }
  }
}

TEST_F(FieldObjectTest, CollectSpritesGivesTheSpritesNeverTheEmitter) {
  struct Case {
    int state;
    int expected;  // 0 none, 1 sprite, 2 sprite then second sprite
  };
  const Case cases[] = {{-1, 0}, {DEFAULT, 1}, {SELECT, 2}, {FLIGHT, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    CChipFieldObject chip(1, 0, 0, 0);
    chip.SetState(c.state);
    // Starts with one entry, so the expected size is one more than the number of sprites and the
    // first sprite sits at index 1.
    std::vector<std::shared_ptr<AGfxObject>> out = {nullptr};
    chip.CollectSprites(out);
    ASSERT_EQ(out.size(), 1u + c.expected);
    EXPECT_EQ(out[0], nullptr);  // appended, not replaced
    if (c.expected >= 1) {
      EXPECT_EQ(out[1], chip.GetSprite());
    }
    if (c.expected == 2) {
      EXPECT_EQ(out[2], chip.GetSprite2());
    }
  }
}

// Sprite, emitter, second sprite: the device's quads in batch order, with the emitter
// drawing its own marker quad when the fake's call list records its Render.
TEST_F(FieldObjectTest, DrawOrderIsSpriteEmitterSecondSprite) {
  CChipFieldObject chip(1, 100, 100, 0);
  ASSERT_TRUE(chip.SetState(SELECT));
  // A different colour for each part lets the test read the order back from the vertices the
  // device received.
  chip.GetSprite()->SetColor(0xFFFF0000u);
  chip.GetSprite2()->SetColor(0xFF0000FFu);
  CSprite marker(sprites.GetSprite("chip"), 300, 300, 8, 8, 0);
  marker.SetColor(0xFF00FF00u);
  // The marker is captured by reference and must stay alive for as long as the chip may be
  // rendered.
  Emitter(chip)->on_render = [&marker] { marker.Render(); };
  // Drops the creation entry written by SetState, so that the list holds only what rendering adds.
  calls.clear();
  headless.device().ClearCalls();
  kernel::graphics->BeginScene(nullptr);
  chip.Render();
  kernel::graphics->EndScene();
  std::vector<uint32_t> colours;
  for (const auto& call : headless.device().CallsOf<platform::DrawIndexedPrimitiveCall>()) {
    const auto drawn = platform::DecodeVertices(call.drawn);
    // A quad is six vertices, and the colour of its first one stands for it: three quads are read
    // at 0, 6 and 12. It makes no difference whether they arrive in one draw call or several, and
    // an incomplete group at the end is skipped.
    for (size_t q = 0; q + 6 <= drawn.size(); q += 6) colours.push_back(drawn[q].colour);
  }
  EXPECT_EQ(colours, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}));
  EXPECT_EQ(calls, (test::CallList{"sparks.Render"}));

  calls.clear();
  chip.Update(0.01f);
  EXPECT_EQ(calls, (test::CallList{"sparks.Update"}));

  // Hidden, nothing is drawn.
  chip.SetVisible(false);
  calls.clear();
  chip.Render();
  EXPECT_TRUE(calls.empty());
}

// Each kind reads its own depot; without it, the shared empty description.
TEST_F(FieldObjectTest, EachKindAsksItsOwnDepot) {
  // Only the files are in place at this point; the three depots are created further down, so the
  // first round of lookups has none to read.
  fs->files["tiles.xml"] = "<Tiles><Tile type='1'><State name='DEFAULT' sprite='tile'/></Tile></Tiles>";
  fs->files["locks.xml"] = "<Locks><Lock type='1'><State name='DEFAULT' sprite='lock'/></Lock></Locks>";
  fs->files["freezes.xml"] = "<Freezes><Freeze type='1'><State name='DEFAULT' sprite='ice'/></Freeze></Freezes>";
  const CChipFieldObject chip;
  const CTileFieldObject tile;
  const CLockFieldObject lock;
  const CFreezeFieldObject freeze;
  const std::vector<const AFieldObject*> kinds = {&chip, &tile, &lock, &freeze};
  // Starts at 1 because the fixture has already created the balls depot. Addresses are compared,
  // which shows that a lookup returns one shared description and not an equal copy.
  for (size_t i = 1; i < kinds.size(); ++i)
    EXPECT_EQ(&kinds[i]->GetStateDesc(1, DEFAULT), &CFieldObjectsDepot::EmptyState());
  CreateFieldTilesDepot("tiles.xml");
  CreateFieldLocksDepot("locks.xml");
  CreateFieldFreezesDepot("freezes.xml");
  const char* const sprites_of[] = {"chip", "tile", "lock", "ice"};
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The ball's DEFAULT names no sprite of its own, so its alias comes from default_sprite; the
    // other three name theirs in the state.
    EXPECT_EQ(kinds[i]->GetStateDesc(1, DEFAULT).sprite, sprites_of[i]);
    EXPECT_EQ(&kinds[i]->GetStateDesc(1, -1), &CFieldObjectsDepot::EmptyState());
  }
  DestroyFieldBallsDepot();
  // The same chip answered from the depot a moment ago, so descriptions are looked up at every
  // call and not remembered by the object.
  EXPECT_EQ(&chip.GetStateDesc(1, DEFAULT), &CFieldObjectsDepot::EmptyState());
  // It has a type but no depot, so every state counts as undefined: the switch is refused and no
  // part is built.
  CChipFieldObject orphan(1, 0, 0, 0);
  EXPECT_FALSE(orphan.SetState(DEFAULT));
  EXPECT_FALSE(orphan.HasParts());
}

// A damaged depot: types without states, empty and unknown aliases, odd sizes. Random
// switches never crash and every answer agrees with the depot.
TEST_F(FieldObjectTest, RandomSwitchesOnADamagedDepotAgreeWithTheDepot) {
  fs->files["damaged.xml"] =
      "<Balls>"
      "<Ball type='0'/>"
      "<Ball type='1' default_sprite='chip' size='nan 1e30'><State name='DEFAULT' emitter='nowhere'/>"
      "<State name='SELECT' sprite='' emitter='sparks' sprite_2='missing'/><State name='default'/></Ball>"
      "<Ball type='0x2' default_emitter='glint'><State name='DEAD'/><State name='STOP' sprite='once'/>"
      "<State name='POST_SUPER_2' sprite='loop' sprite_2='loop'/></Ball>"
      "<Ball type='1' size='-1 -1'><State name='GLOW' sprite='pinned' emitter=''/></Ball>"
      "<Ball type='3'><State name='FLIGHT' sprite='' emitter='' sprite_2=''/></Ball>"
      "<Ball type='-1'><State name='DEFAULT' sprite='chip'/></Ball>"
      "</Balls>";
  DestroyFieldBallsDepot();
  CreateFieldBallsDepot("damaged.xml");
  const CFieldObjectsDepot& depot = *GetFieldBallsDepot();
  // A fixed seed makes a failure repeatable, and the call number in the message tells where it
  // happened. The distributions are left to the standard library, so another library may draw a
  // different sequence.
  std::mt19937 random(20261217u);
  // The range goes beyond the file on purpose: -1 is no type, and 4 has no entry.
  std::uniform_int_distribution<int> type_of(-1, 4);
  std::uniform_int_distribution<int> state_of(-1, 13);
  CChipFieldObject chip(1, 50, 60, 0);
  for (int i = 0; i < 2000; ++i) {
    const int old_type = chip.GetType();
    const int old_state = chip.GetState();
    const int state = state_of(random);
    if (random() % 2) {
      const bool defined = depot.GetState(old_type, static_cast<unsigned>(state)).defined;
      // A switch is accepted when the object has a type, the state differs from the current one,
      // and it is either -1, which clears the state, or defined for that type. Anything else must
      // leave the old state in place, as the next check asks.
      const bool expected = old_type != -1 && state != old_state && (state == -1 || defined);
      ASSERT_EQ(chip.SetState(state), expected) << "call " << i;
      EXPECT_EQ(chip.GetState(), expected ? state : old_state);
    } else {
      const int type = type_of(random);
      const bool defined = depot.GetState(type, static_cast<unsigned>(state)).defined;
      chip.SetTypeAndState(type, state);
      EXPECT_EQ(chip.GetType(), type);
      // What remains if the requested state is undefined: under the same type the old state stays,
      // while a new type has already reset the object to -1.
      const int kept = type == old_type ? old_state : -1;
      // The condition groups as (type != -1 && defined) ? state : kept. The test for -1 is needed
      // because the file also lists a ball of that type, which must not give the object a state.
      ASSERT_EQ(chip.GetState(), type != -1 && defined ? state : kept) << "call " << i;
    }
    EXPECT_EQ(chip.HasParts(), chip.GetSprite() || chip.GetEmitter() || chip.GetSprite2());
    // Checked in one direction only: a defined state may still have no parts, like FLIGHT of type
    // 3, whose aliases are all empty.
    if (chip.GetState() == -1) {
      EXPECT_FALSE(chip.HasParts());
    }
    // Updating and drawing on every seventh call, 286 times in all, exercises whatever mix of
    // parts the switches have left.
    if (i % 7 == 0) {
      chip.Update(0.05f);
      chip.Render();
    }
  }
}

}  // namespace
