// The explosion list and the flights of chips, headless and driven by the time steps
// the tests hand them: a sprite cache and a particles system of the test's own, fake
// clocks, and a player's record that keeps what it is credited.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_steps.h"
#include "kernel/kernel.h"
#include "objects/AEffect.h"
#include "objects/CSprite.h"
#include "objects/EffectState.h"
#include "platform/graphics/headless/RecordedCall.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/gamefield/explosion_list.h"
#include "scenes/game/gamefield/flying_chip.h"
#include "scenes/game/gamefield/flying_chips_widget.h"
#include "support/FakeClocks.h"
#include "support/FakeParticles.h"
#include "support/GameDepotFixture.h"
#include "support/MapSpriteCache.h"
#include "support/ScopedHeadlessGraphics.h"
#include "systems/engine.h"

namespace {

using namespace zant;

// The creator's path: a straight line at a fixed speed, for a number of seconds.
class StraightPath final : public AEffect {
public:
  // The speed is in pixels a second and _left is the flying time still to come, so 250 for 1 s
  // covers 250 pixels.
  StraightPath(float vx, float vy, float seconds) : _vx(vx), _vy(vy), _left(seconds) {}
  void Seek(int, float) override {}
  // The copy takes over the remaining time as well as the speed, so a clone made halfway flies
  // just the second half.
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<StraightPath>(*this); }

protected:
  // Adds this step's share of the way to the position instead of setting an absolute point, so the
  // path starts wherever its sprite stands: from x 0 at 250 pixels a second, two steps of 0.1 s
  // give 25 and then 50.
  void Apply(float dt, int, EffectState* state) override {
    state->position_base.x += _vx * dt;
    state->position_base.y += _vy * dt;
    state->change_flags |= EffectState::changed_position;
    _left -= dt;
    // The tolerance absorbs float rounding. 0.3 s less three steps of 0.1 s need not come out at
    // exactly 0, and the landing tests count on the end falling in that third step.
    if (_left <= 1e-6f) effect_steps::End(*this, false);
  }

private:
  float _vx;
  float _vy;
  float _left;
};

// Puts the test's own sprite cache and particles system behind the global resources::sprites and
// engine::particles, and builds flights on straight paths, so that positions and landing times can
// be worked out by hand.
class ExplosionsAndFlightsTest : public ::testing::Test {
protected:
  ExplosionsAndFlightsTest() {
    // Comes before the AddSprite calls, since each description they fill in holds this texture.
    texture = kernel::graphics->CreateTexture(64, 64);
    AddSprite("still", 0);
    AddSprite("blast", 2);  // two frames of 0.1 s, once
    AddSprite("both", 2);   // a particle file has one too
    particles.known = {"sparks", "both", "smoke"};
    // The globals get plain pointers to members of this fixture, which therefore have to be let go
    // in the destructor.
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
    engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive));
  }
  // Runs before the members are destroyed, so neither global is left pointing at a cache or
  // particles system that is gone.
  ~ExplosionsAndFlightsTest() override {
    engine::particles.Reset();
    resources::sprites.Reset();
  }

  // Registers a 16 x 16 sprite under the alias. With frames at 0 it gets no animation at all,
  // which is what makes "still" leave an explosion list at the first update.
  void AddSprite(const char* alias, int frames) {
    SpriteDesc& desc = sprites.sprites[alias];
    desc.quad.texture = texture;
    desc.texture_size = {64, 64};
    desc.source_rect = {0, 0, 16, 16};
    // The frames lie side by side in the texture: with two of them the x ranges are 0 to 16 and 16
    // to 32, each shown for 0.1 s, so one pass lasts 0.2 s.
    for (int i = 0; i < frames; ++i) desc.frames.push_back({{16.0f * i, 0, 16.0f * (i + 1), 16}, {}, 0.1f});
    if (frames > 0) desc.loops = 1;
  }

  // Counts the emitters asked for since the call list was last cleared. Searching backwards from
  // position 0 can match at the start alone, so this is a prefix test, and each match adds 1.
  int Creations() const {
    int count = 0;
    for (const std::string& call : calls) count += call.rfind("CreateEmitter(", 0) == 0;
    return count;
  }

  // A chip sprite at (x, y) that flies at (vx, vy) pixels a second for the seconds.
  std::shared_ptr<CSprite> FlyingSprite(float x, float y, float vx, float vy, float seconds) {
    // Uses the sprite without animation, so the path is the one thing that changes it over time.
    auto sprite = std::make_shared<CSprite>(sprites.GetSprite("still"), x, y, 0.0f, 0.0f, 0.0f);
    auto path = std::make_shared<StraightPath>(vx, vy, seconds);
    sprite->AddEffect(path);
    return sprite;
  }

  // The default trail fades from 0 to 1 in 0.5 s, keeps scale 0 and leaves a copy for every 10
  // pixels or more flown. The sprite may be null, which one test relies on.
  std::shared_ptr<CFlyingChip> Flight(std::shared_ptr<CSprite> sprite, int amount, int type,
                                      const TrailDesc& trail = TrailDesc{0, 1, 0, 0, 0.5f, 10}) {
    auto flight = std::make_shared<CFlyingChip>();
    flight->Init(std::move(sprite), amount, type, trail);
    return flight;
  }

  test::FakeClocks clocks;
  // Declared before the texture, so the graphics exist when the constructor creates it and are
  // still there when the texture is released, members being destroyed in reverse order.
  test::ScopedHeadlessGraphics headless;
  test::ScopedPlayerRecord record;
  texture_ptr texture;
  test::MapSpriteCache sprites;
  // Has to stay above particles, which is built with a reference to it and writes its calls there.
  test::CallList calls;
  test::FakeParticles particles{calls};

private:
  // The flag handed over with both singletons. Its initializer has run by the time the constructor
  // body takes its address, although it is declared last.
  bool _alive = true;
};

// ---- The explosion list ----------------------------------------------------------

TEST_F(ExplosionsAndFlightsTest, WhatAnAliasAdds) {
  // One call of Add and what the list holds afterwards. For the rows that add nothing, zoom and
  // factor are not looked at.
  struct Case {
    const char* what;
    const char* alias;
    float scale;
    size_t sprites;
    size_t emitters;
    float zoom;    // the entry's signed zoom, both axes
    float factor;  // what it multiplies the size by
  };
  // Zoom and factor are different scales: a zoom of 1 stands for a factor of 2, 0 for 1 and -1 for
  // 0.5.
  const Case cases[] = {
      {"a sprite and an emitter of one name: the sprite", "both", 0.0f, 1, 0, 0.0f, 1.0f},
      {"an emitter at scale 0 keeps its size", "sparks", 0.0f, 0, 1, 0.0f, 1.0f},
      {"an emitter at scale 1 is twice its size", "sparks", 1.0f, 0, 1, 1.0f, 2.0f},
      {"an emitter at scale -1 is half its size", "sparks", -1.0f, 0, 1, -1.0f, 0.5f},
      {"a sprite ignores the scale", "blast", 2.0f, 1, 0, 0.0f, 1.0f},
      {"a sprite ignores a negative scale too", "still", -1.0f, 1, 0, 0.0f, 1.0f},
      {"an empty alias adds nothing", "", 1.0f, 0, 0, 0.0f, 0.0f},
      {"an unknown alias adds nothing", "nowhere", 1.0f, 0, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the record afresh for each row, so that Creations() and calls[0] speak of this row's
    // Add alone.
    calls.clear();
    CExplosionList list;
    list.Add(120.0f, 80.0f, c.alias, c.scale);
    // An assertion rather than an expectation, because element 0 is read below whenever a count is
    // expected.
    ASSERT_EQ(list.GetSprites().size(), c.sprites);
    ASSERT_EQ(list.GetEmitters().size(), c.emitters);
    EXPECT_EQ(list.HasAny(), c.sprites + c.emitters > 0);
    const AGfxObject* entry = nullptr;
    if (c.sprites) entry = list.GetSprites()[0].get();
    if (c.emitters) entry = list.GetEmitters()[0].get();
    // Nothing was added, so there is no entry whose scale or place could be checked.
    if (!entry) continue;
    EXPECT_EQ(entry->GetScaleX(), c.zoom);
    EXPECT_EQ(entry->GetScaleY(), c.zoom);
    EXPECT_FLOAT_EQ(entry->GetScaleFactorX(), c.factor);
    if (c.sprites) {
      EXPECT_EQ(Creations(), 0) << "a sprite alias never asks the particles system";
      EXPECT_EQ(list.GetSprites()[0]->GetX(), 120.0f);
      EXPECT_EQ(list.GetSprites()[0]->GetY(), 80.0f);
    } else {
      EXPECT_EQ(calls[0], "CreateEmitter(sparks,(120,80),true)");
    }
  }
}

TEST_F(ExplosionsAndFlightsTest, EntriesLeaveWhenTheyEnd) {
  CExplosionList list;
  list.Add(0, 0, "blast", 0);
  list.Add(0, 0, "still", 0);
  list.Add(0, 0, "sparks", 0);
  list.Add(0, 0, "smoke", 0);
  ASSERT_EQ(list.GetSprites().size(), 2u);
  EXPECT_TRUE(list.GetSprites()[0]->IsAnimationPlaying());

  // The step stays inside the first 0.1 s frame of "blast", so its animation is still running when
  // "still" is dropped.
  list.Update(0.05f);
  ASSERT_EQ(list.GetSprites().size(), 1u) << "a sprite without animation goes at the first update";
  EXPECT_TRUE(list.GetSprites()[0]->HasAnimation()) << "the animated one stays";
  EXPECT_EQ(list.GetEmitters().size(), 2u);

  // Brings the total to 0.25 s, past the 0.2 s that the two frames of "blast" last. Emitters have
  // no such end here: they stay until they stop emitting.
  list.Update(0.2f);
  EXPECT_TRUE(list.GetSprites().empty()) << "the animation has played its two frames";
  ASSERT_EQ(list.GetEmitters().size(), 2u);
  EXPECT_TRUE(list.HasAny());

  // The first emitter ends; the order of the rest is kept.
  static_cast<test::RecordingEmitter&>(*list.GetEmitters()[0]).emitting = false;
  // The time step hardly matters; the update is what notices that the emitter has stopped and
  // takes it out.
  list.Update(0.016f);
  ASSERT_EQ(list.GetEmitters().size(), 1u);
  EXPECT_EQ(list.GetEmitters()[0]->GetAlias(), "smoke");
  EXPECT_TRUE(list.HasAny());

  static_cast<test::RecordingEmitter&>(*list.GetEmitters()[0]).emitting = false;
  list.Update(0.016f);
  EXPECT_FALSE(list.HasAny());
}

TEST_F(ExplosionsAndFlightsTest, ParkedRequestWaitsItsDelay) {
  CExplosionList list;
  // The last argument is the delay in seconds. Until it has passed no emitter is created, so the
  // request shows in the waiting count alone.
  list.Add(10, 20, "sparks", -1.0f, 0.5f);
  EXPECT_TRUE(list.HasAny()) << "a waiting request keeps the list busy";
  EXPECT_EQ(list.GetWaitingCount(), 1u);
  EXPECT_EQ(Creations(), 0);
  // Frames 1 to 29 add up to about 0.483 s; the thirtieth, below, completes the half second.
  for (int frame = 1; frame < 30; ++frame) list.Update(1.0f / 60.0f);
  EXPECT_TRUE(list.GetEmitters().empty()) << "29 steps of 1/60 s are not half a second";
  list.Update(1.0f / 60.0f);
  ASSERT_EQ(list.GetEmitters().size(), 1u);
  EXPECT_EQ(list.GetWaitingCount(), 0u);
  // The scale given with the request has been kept through the wait.
  EXPECT_EQ(list.GetEmitters()[0]->GetScaleX(), -1.0f);
  EXPECT_EQ(calls[0], "CreateEmitter(sparks,(10,20),true)");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sparks.Update"), 0) << "it first advances on the next step";

  // A waiting request whose alias is unknown keeps the list busy only while it waits.
  CExplosionList unknown;
  unknown.Add(0, 0, "nowhere", 0, 0.1f);
  EXPECT_TRUE(unknown.HasAny());
  // The delay runs out and the request turns into nothing, so the list is idle instead of waiting
  // for ever.
  unknown.Update(0.1f);
  EXPECT_FALSE(unknown.HasAny());

  // Clear drops the waiting with the rest.
  CExplosionList cleared;
  cleared.Add(0, 0, "sparks", 0, 1.0f);
  cleared.Add(0, 0, "blast", 0);
  cleared.Clear();
  EXPECT_FALSE(cleared.HasAny());
  // Goes well past the 1 s delay: had Clear merely hidden the request, the emitter would turn up
  // now.
  cleared.Update(2.0f);
  EXPECT_FALSE(cleared.HasAny());
}

TEST_F(ExplosionsAndFlightsTest, RenderDrawsSpritesThenEmittersInOrder) {
  CExplosionList list;
  list.Add(0, 0, "sparks", 0);
  list.Add(0, 0, "blast", 0);
  list.Add(0, 0, "smoke", 0);
  // Forgets the two creation calls, so the final comparison sees what Render caused and nothing
  // else.
  calls.clear();
  std::vector<std::string> order;
  static_cast<test::RecordingEmitter&>(*list.GetEmitters()[0]).on_render = [&] { order.push_back("sparks"); };
  // "blast" was added between the two emitters but sits in the sprites' list, which makes "smoke"
  // emitter 1 and not 2.
  static_cast<test::RecordingEmitter&>(*list.GetEmitters()[1]).on_render = [&] { order.push_back("smoke"); };
  list.Render();
  EXPECT_EQ(order, (std::vector<std::string>{"sparks", "smoke"}));
  EXPECT_EQ(calls, (test::CallList{"sparks.Render", "smoke.Render"}));
}

// ---- Flights ---------------------------------------------------------------------

TEST_F(ExplosionsAndFlightsTest, TrailCopiesByPathLength) {
  // 25 pixels in one frame with a step of 10: one copy, 5 carried.
  auto flight = Flight(FlyingSprite(0, 0, 250, 0, 1.0f), 1, 1);
  flight->Update(0.1f);
  ASSERT_EQ(flight->GetTrail().size(), 1u);
  EXPECT_NEAR(flight->GetDistance(), 5.0f, 1e-3f);
  // A reference into the trail itself, good only until the next update changes the trail.
  const auto& copy = flight->GetTrail()[0];
  EXPECT_NEAR(copy->GetX(), 25.0f, 1e-3f) << "the copy stays where the chip was";
  EXPECT_EQ(copy->GetEffectCount(), 1u) << "scale 0 to 0: the copy only fades";
  EXPECT_EQ(copy->GetScaleX(), 0.0f);
  EXPECT_GT(copy->GetTransparency(), 0.0f) << "it faded by the frame it was left in";

  // 2 more pixels: 7 carried, no copy; 3 more: a copy and nothing carried.
  flight->Update(0.008f);
  // At 250 pixels a second 0.008 s is 2 pixels and 0.012 s is 3, so the carried distance goes 5,
  // 7, 10, and reaching the step exactly is enough for a copy.
  EXPECT_EQ(flight->GetTrail().size(), 1u);
  EXPECT_NEAR(flight->GetDistance(), 7.0f, 1e-3f);
  flight->Update(0.012f);
  EXPECT_EQ(flight->GetTrail().size(), 2u);
  EXPECT_NEAR(flight->GetDistance(), 0.0f, 1e-3f);

  // A diagonal counts its length, not its legs: 3-4-5 in one frame.
  auto diagonal = Flight(FlyingSprite(0, 0, 60, 80, 1.0f), 1, 1);
  // The legs are 6 and 8 pixels, so the length is 10: one copy and nothing left. Summing the legs
  // would give 14 and carry 4.
  diagonal->Update(0.1f);
  EXPECT_EQ(diagonal->GetTrail().size(), 1u);
  EXPECT_NEAR(diagonal->GetDistance(), 0.0f, 1e-3f);

  // Copies go when their fade has ended (0.5 s), oldest first.
  flight->Update(0.4f);
  EXPECT_EQ(flight->GetTrail().size(), 2u) << "one more copy, the first one's fade over";
}

TEST_F(ExplosionsAndFlightsTest, TrailCopiesFadeAndScale) {
  // In order: transparency from 0.2 to 1, scale from 0.5 to -0.5, a duration of 0.4 s and a step
  // of 10 pixels.
  const TrailDesc trail{0.2f, 1.0f, 0.5f, -0.5f, 0.4f, 10.0f};
  auto flight = Flight(FlyingSprite(0, 0, 100, 0, 1.0f), 1, 1, trail);
  flight->Update(0.1f);
  ASSERT_EQ(flight->GetTrail().size(), 1u);
  // Holds a share of its own, so the copy can still be examined after the trail has dropped it.
  const std::shared_ptr<CSprite> copy = flight->GetTrail()[0];
  EXPECT_EQ(copy->GetEffectCount(), 2u) << "a fade and a zoom, and not the path";
  // 0.1 s of 0.4 s into both.
  EXPECT_NEAR(copy->GetTransparency(), 0.2f + 0.25f * 0.8f, 1e-4f);
  // A quarter of the way from 0.5 to -0.5 is 0.25.
  EXPECT_NEAR(copy->GetScaleX(), 0.5f - 0.25f * 1.0f, 1e-4f);
  EXPECT_NEAR(copy->GetX(), 10.0f, 1e-3f);
  flight->Update(0.1f);
  EXPECT_NEAR(copy->GetX(), 10.0f, 1e-3f) << "a copy does not fly on";
  // The copy has now lived 0.45 s of its 0.4 s, so both effects must rest at their end values and
  // not run past them.
  flight->Update(0.25f);
  EXPECT_NEAR(copy->GetTransparency(), 1.0f, 1e-4f);
  EXPECT_NEAR(copy->GetScaleX(), -0.5f, 1e-4f);
  EXPECT_TRUE(std::find(flight->GetTrail().begin(), flight->GetTrail().end(), copy) == flight->GetTrail().end())
      << "its fade ended and it left the trail";
}

TEST_F(ExplosionsAndFlightsTest, LandingCreditsOnceAndLeavesTheWidget) {
  // Type 1 may hold 0 to 100, which the clamping further down depends on.
  record->limits[1] = {0, 100};
  CFlyingChipsWidget widget(7);
  EXPECT_EQ(widget.GetOrder(), 7);
  EXPECT_TRUE(widget.IsOpened());
  EXPECT_EQ(widget.GetOwnKeyboardMode(), 0);
  EXPECT_EQ(widget.GetOwnMouseMode(), 0);

  // 0.3 s of flight takes three updates of 0.1 s, so the credit is due in the third and not
  // before.
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 0.3f), 3, 1));
  widget.Update(0.1f);
  widget.Update(0.1f);
  EXPECT_TRUE(record->added.empty()) << "nothing before the landing";
  ASSERT_EQ(widget.GetFlights().size(), 1u);
  widget.Update(0.1f);
  EXPECT_EQ(record->added, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_TRUE(widget.GetFlights().empty()) << "removed in the frame it landed";
  widget.Update(0.1f);
  // Neither another update nor FinishAll may credit a flight that has already landed.
  widget.FinishAll();
  EXPECT_EQ(record->added.size(), 1u);
  EXPECT_EQ(record->resources[1], 3);

  // The record clamps; without a record a landing credits nothing and breaks nothing.
  record->resources[1] = 99;
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 0.1f), 3, 1));
  widget.Update(0.1f);
  EXPECT_EQ(record->resources[1], 100);
  SetPlayerRecord(nullptr);
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 0.1f), 3, 1));
  widget.Update(0.1f);
  EXPECT_TRUE(widget.GetFlights().empty());
  // Makes the fixture's record the current one again. It lists two credits, because the third
  // landing had no record to reach.
  SetPlayerRecord(&record.record);
  EXPECT_EQ(record->added.size(), 2u);
}

TEST_F(ExplosionsAndFlightsTest, FinishAllCreditsWhatIsInTheAir) {
  CFlyingChipsWidget widget(0);
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 0.1f), 2, 1));  // lands on the first update
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 5.0f), 4, 2));
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 5.0f), 1, 10));
  // Lands the first flight and leaves the two of 5 s in the air, so FinishAll meets flights of
  // different types and amounts.
  widget.Update(0.1f);
  ASSERT_EQ(widget.GetFlights().size(), 2u);
  widget.FinishAll();
  EXPECT_TRUE(widget.GetFlights().empty());
  // The landed flight comes first, then the others in the order they were added.
  EXPECT_EQ(record->added, (std::vector<std::pair<int, int>>{{1, 2}, {2, 4}, {10, 1}}));
  // Longer than the 5 s flights would have taken, so a second credit for them would show here.
  widget.Update(10.0f);
  EXPECT_EQ(record->added.size(), 3u);
}

TEST_F(ExplosionsAndFlightsTest, FlyingAmountPerType) {
  CFlyingChipsWidget widget(0);
  EXPECT_EQ(widget.GetFlyingAmount(1), 0);
  EXPECT_FALSE(widget.IsResourceFlying(1));
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 1.0f), 2, 1));
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 1.0f), 5, 1));
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 1.0f), 4, 3));
  // Its amount cannot tell that it is there, so IsResourceFlying has to look for the type and not
  // for a sum above 0.
  widget.Add(Flight(FlyingSprite(0, 0, 100, 0, 1.0f), 0, 12));  // a bonus flying back
  // No update has run, so all four flights are still in the air and the two of type 1 give 2 + 5.
  EXPECT_EQ(widget.GetFlyingAmount(1), 7);
  EXPECT_EQ(widget.GetFlyingAmount(3), 4);
  EXPECT_EQ(widget.GetFlyingAmount(2), 0);
  EXPECT_EQ(widget.GetFlyingAmount(12), 0);
  EXPECT_TRUE(widget.IsResourceFlying(1));
  EXPECT_TRUE(widget.IsResourceFlying(12)) << "an amount of 0 still flies";
  EXPECT_FALSE(widget.IsResourceFlying(2));
}

TEST_F(ExplosionsAndFlightsTest, FlightWithoutSpriteLandsAtOnce) {
  CFlyingChipsWidget widget(0);
  widget.Add(Flight(nullptr, 5, 1));
  // The amount counts as flying until the first update, even with no sprite to carry it.
  EXPECT_EQ(widget.GetFlyingAmount(1), 5);
  widget.Update(0.016f);
  EXPECT_TRUE(widget.GetFlights().empty()) << "the field can become idle";
  EXPECT_EQ(record->added, (std::vector<std::pair<int, int>>{{1, 5}}));
  widget.FinishAll();
  widget.Update(0.016f);
  EXPECT_EQ(record->added.size(), 1u);
}

TEST_F(ExplosionsAndFlightsTest, TrailStepOfZeroOrLessLeavesNoTrail) {
  for (float step : {0.0f, -3.0f}) {
    SCOPED_TRACE(step);
    // Both steps share the fixture's record, so the first one's credit has to go before the second
    // is checked.
    record->added.clear();
    CFlyingChipsWidget widget(0);
    const TrailDesc trail{0, 1, 0, 0, 0.5f, step};
    // The test keeps its own share, so the trail can still be read once the widget has dropped the
    // landed flight.
    auto flight = Flight(FlyingSprite(0, 0, 100, 0, 0.2f), 1, 2, trail);
    widget.Add(flight);
    widget.Update(0.1f);
    EXPECT_TRUE(flight->GetTrail().empty());
    EXPECT_NEAR(flight->GetSprite()->GetX(), 10.0f, 1e-3f) << "the flight itself moves as ever";
    widget.Update(0.1f);
    EXPECT_TRUE(flight->GetTrail().empty());
    EXPECT_TRUE(widget.GetFlights().empty());
    EXPECT_EQ(record->added, (std::vector<std::pair<int, int>>{{2, 1}}));
  }
}

TEST_F(ExplosionsAndFlightsTest, RenderDrawsTrailUnderTheChip) {
  auto flight = Flight(FlyingSprite(0, 0, 250, 0, 1.0f), 1, 1);
  flight->Update(0.1f);
  // The first step leaves a copy at x 25 and carries 5; this one makes that 30, so a copy is left
  // at x 50, where the chip itself now stands.
  flight->Update(0.1f);
  ASSERT_EQ(flight->GetTrail().size(), 2u);
  // Set after the copies were made, so this colour marks the chip alone among the quads drawn.
  flight->GetSprite()->SetColor(0xFFFF0000u);
  headless.device().ClearCalls();
  kernel::graphics->BeginScene(nullptr);
  flight->Render();
  kernel::graphics->EndScene();
  std::vector<uint32_t> colours;
  std::vector<float> lefts;
  for (const auto& call : headless.device().CallsOf<platform::DrawIndexedPrimitiveCall>()) {
    const auto drawn = platform::DecodeVertices(call.drawn);
    // Each quad is drawn as six vertices, two triangles, and one call may hold several quads.
    // Stepping by six gives one colour and one left edge per quad, in drawing order.
    for (size_t q = 0; q + 6 <= drawn.size(); q += 6) {
      colours.push_back(drawn[q].colour);
      float left = drawn[q].x;
      for (size_t v = q; v < q + 6; ++v) left = std::min(left, drawn[v].x);
      lefts.push_back(left);
    }
  }
  // Stops here when the count is wrong, since the checks below index all three quads.
  ASSERT_EQ(colours.size(), 3u) << "two copies and the chip";
  EXPECT_NE(colours[0], 0xFFFF0000u);
  EXPECT_NE(colours[1], 0xFFFF0000u);
  EXPECT_EQ(colours[2], 0xFFFF0000u) << "the chip on top";
  EXPECT_NEAR(lefts[0], 25.0f, 1.0f) << "the oldest copy first";
  EXPECT_NEAR(lefts[1], 50.0f, 1.0f);
  EXPECT_NEAR(lefts[2], 50.0f, 1.0f);

  // A flight without a sprite draws nothing, and neither does its empty trail.
  headless.device().ClearCalls();
  // Built without Init, so it has neither sprite nor trail.
  CFlyingChip bare;
  kernel::graphics->BeginScene(nullptr);
  bare.Render();
  kernel::graphics->EndScene();
  EXPECT_TRUE(headless.device().CallsOf<platform::DrawIndexedPrimitiveCall>().empty());
}

TEST_F(ExplosionsAndFlightsTest, NewFlightIsBare) {
  // Constant on purpose: the getters must work on a flight that cannot be changed.
  const CFlyingChip flight;
  EXPECT_EQ(flight.GetSprite(), nullptr);
  EXPECT_TRUE(flight.GetTrail().empty());
  EXPECT_EQ(flight.GetAmount(), 0);
  EXPECT_EQ(flight.GetResourceType(), 0);
  EXPECT_EQ(flight.GetDistance(), 0.0f);
  const TrailDesc& trail = flight.GetTrailDesc();
  for (float field : {trail.transparency_start, trail.transparency_end, trail.scale_start, trail.scale_end,
                      trail.duration, trail.step_length})
    EXPECT_EQ(field, 0.0f);
}

}  // namespace
