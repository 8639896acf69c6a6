// The fireworks show on the headless back ends (fake particles, recording media, the loop
// clock by hand, a seeded generator): batches and refills, the rocket's flight and burst,
// the show's operations, its reader, and data that must not crash it or reach Random
// reversed.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "core/random.h"
#include "effects/CFireworkEffect.h"
#include "effects/CFireworksWidget.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "support/FakeClocks.h"
#include "support/XmlText.h"
#include "xml/CXmlNode.h"

namespace zant::test {
namespace {

// Drives a fireworks widget by hand and reads what it did from the recorded particle calls, the
// recorded sounds and its list of rockets. Flights move by the step given to Update, while start
// delays run on the fake loop clock, so a test has to advance each separately. A test ends an
// emitter by clearing its emitting flag, and the widget reacts to that in its next Update. The
// generator is seeded before each test, so the random starts and targets repeat from run to run.
constexpr const char* kRocket =
    R"(<Firework alias="red" emitter="trail" flight_sound="whizz" explosion_sound="bang" flight_time="1"/>)";
// The explosion alias gives each rocket a second emitter, which is already created at launch.
constexpr const char* kBursting =
    R"(<Firework alias="gold" emitter="trail" expl_alias="sparks" flight_sound="whizz" explosion_sound="boom" )"
    R"(flight_time="0.5" expl_forward_time="0.25"/>)";

class FireworksTest : public ControlTest {
protected:
  FireworksTest() { core::SeedRandom(7); }
  std::unique_ptr<CFireworksWidget> Show(const std::string& attributes, const std::string& items = kRocket) {
    // The default rectangle is added only when the attributes bring none, since an XML element may
    // not carry the same attribute twice. The final 5 is the order that GetOrder returns.
    return std::make_unique<CFireworksWidget>(
        XmlRoot(R"(<Fireworks id="F" )" +
                (attributes.find("dest_rect") == std::string::npos ? std::string(R"(dest_rect="100 50 300 150" )")
                                                                   : std::string()) +
                attributes + ">" + items + "</Fireworks>"),
        5);
  }
  size_t Count(const std::string& call) const {
    size_t n = 0;
    for (const std::string& line : particle_calls) n += line == call ? 1 : 0;
    return n;
  }
  // Counts by prefix, so flight and explosion emitters count alike, whatever their arguments.
  size_t Creates() const {
    size_t n = 0;
    for (const std::string& line : particle_calls) n += line.rfind("CreateEmitter", 0) == 0 ? 1 : 0;
    return n;
  }
  // The cast is unchecked and relies on the fixture's particles handing out RecordingEmitter
  // objects. The emitter must not be null, and a rocket's flight is null once its burst has begun.
  static void Extinguish(const std::shared_ptr<AEmitter>& emitter) {
    static_cast<RecordingEmitter&>(*emitter).emitting = false;
  }
  // Returns the live record, which keeps growing, so the expected lists hold all sounds since the
  // test began.
  std::vector<std::string>& Sounds() { return receivers.media.sounds; }

  FakeClocks clocks;
};

TEST_F(FireworksTest, ABatchFliesAtOnceWithoutDelaysAndRefillsBelowAThird) {
  auto show = Show(R"(fireworks_count="6")");
  EXPECT_FALSE(show->IsVisible());
  EXPECT_TRUE(show->IsStopped());
  EXPECT_EQ(5, show->GetOrder());
  // Start(true) puts up twice the count, 2 × 6 = 12, where Start(false) puts up the count itself.
  show->Start(true);
  EXPECT_TRUE(show->IsVisible());
  ASSERT_EQ(12u, show->GetRockets().size());
  EXPECT_TRUE(show->HasFireworks());
  show->Update(0.1f);
  EXPECT_EQ(12u, Count("trail.Update"));
  EXPECT_EQ(12u, Sounds().size());  // every flight sound on the first real step
  // 2 left is not below 6 / 3: no refill; 1 left is.
  for (size_t i = 0; i < 10; ++i) Extinguish(show->GetRockets()[i].flight);
  show->Update(0.1f);
  EXPECT_EQ(2u, show->GetRockets().size());
  Extinguish(show->GetRockets()[0].flight);
  show->Update(0.1f);
  // The one rocket left is below 2, so the show fills up to 6 again with 5 new ones, and 12 + 5 =
  // 17 emitters have been made.
  EXPECT_EQ(6u, show->GetRockets().size());
  EXPECT_EQ(17u, Creates());
}

TEST_F(FireworksTest, ARocketFliesToItsTargetAndBurstsThere) {
  // No explosion emitter: the effect leaves at the target and the emitter stays there.
  auto show = Show(R"(fireworks_count="1")");
  show->Start(false);
  // A copy of the pointer, so the emitter can still be examined whatever the show does with its
  // rocket.
  const auto flight = show->GetRockets()[0].flight;
  show->Update(0.5f);
  EXPECT_EQ(std::vector<std::string>{"full whizz"}, Sounds());
  // 0.5 + 0.75 = 1.25 passes the flight time of 1, so the explosion sounds in this step.
  show->Update(0.75f);
  EXPECT_EQ((std::vector<std::string>{"full whizz", "bang"}), Sounds());
  EXPECT_EQ(0u, flight->GetEffectCount());
  const core::int_rect& dest = show->GetDestRect();
  EXPECT_GE(flight->GetX(), dest.left);
  EXPECT_LE(flight->GetX(), dest.right);
  EXPECT_GE(flight->GetY(), dest.top);
  EXPECT_LE(flight->GetY(), dest.bottom);
  // Without an explosion emitter the rocket stays in the show after its bang, until its own
  // emitter stops emitting.
  EXPECT_TRUE(show->HasFireworks());
  Extinguish(flight);
  show->Update(0.1f);
  EXPECT_FALSE(show->HasFireworks());
  EXPECT_FALSE(show->IsVisible());

  // With one: the burst is run ahead at launch, shown once the flight ends.
  particle_calls.clear();
  show = Show(R"(fireworks_count="1")", kBursting);
  show->Start(false);
  // The forward time of 0.25 is run through in three updates during Start, before the show's first
  // Update.
  EXPECT_EQ(3u, Count("sparks.Update"));
  show->Update(0.25f);
  EXPECT_NE(nullptr, show->GetRockets()[0].flight);
  show->Update(0.5f);
  EXPECT_EQ(nullptr, show->GetRockets()[0].flight);
  // Three updates at launch and one on arrival: the step that ended at 0.25, still within the
  // flight time of 0.5, left the burst untouched.
  EXPECT_EQ(4u, Count("sparks.Update"));
  Extinguish(show->GetRockets()[0].explosion);
  show->Update(0.1f);
  EXPECT_FALSE(show->HasFireworks());
}

TEST_F(FireworksTest, AZeroFlightTimeStartsAtTheTarget) {
  auto show = Show(R"(fireworks_count="1")", R"(<Firework emitter="trail" explosion_sound="bang"/>)");
  // A rectangle without extent leaves one possible target, so the random choice cannot affect the
  // expected position.
  show->SetDestRect(200, 100, 200, 100);
  show->Start(false);
  ASSERT_FALSE(particle_calls.empty());
  EXPECT_EQ("CreateEmitter(trail,(200,100),true)", particle_calls.front());
  // Even a tiny step ends a flight of zero length. No flight sound is set, so the bang is the only
  // one.
  show->Update(0.01f);
  EXPECT_EQ(std::vector<std::string>{"bang"}, Sounds());
  EXPECT_EQ(200.0f, show->GetRockets()[0].flight->GetX());
}

TEST_F(FireworksTest, DelaysStopPendingCancelAndRestart) {
  auto show = Show(R"(fireworks_count="4" start_delay="1" max_delay="0")");
  show->Start(false);
  show->Update(0.1f);
  EXPECT_EQ(0u, Count("trail.Update"));  // waiting rockets neither move nor sound
  EXPECT_TRUE(Sounds().empty());
  // Only rockets still waiting for their delay are dropped. Here that is all four, while further
  // down the four already flying stay.
  show->RemovePending();
  EXPECT_FALSE(show->HasFireworks());

  show->Restart();
  EXPECT_EQ(4u, show->GetRockets().size());
  // The delay of 1 second is counted on the loop clock, so 1000 ms release all four; the step
  // given to Update does not shorten it.
  FakeClocks::loop_ms += 1000;
  show->Update(0.1f);
  EXPECT_EQ(4u, Count("trail.Update"));
  show->RemovePending();
  EXPECT_EQ(4u, show->GetRockets().size());
  // Rockets in the air are left to finish: the show empties and hides only after their emitters go
  // out and an Update has run.
  show->StopLaunching();
  EXPECT_TRUE(show->IsStopped());
  for (const auto& rocket : show->GetRockets()) Extinguish(rocket.flight);
  show->Update(0.1f);
  EXPECT_FALSE(show->HasFireworks());
  EXPECT_FALSE(show->IsVisible());

  show->Start(false);
  EXPECT_TRUE(show->IsVisible());
  show->Cancel();
  EXPECT_FALSE(show->HasFireworks());
  EXPECT_FALSE(show->IsVisible());
  // Cancel empties and hides the show at once but, unlike StopLaunching, does not leave it marked
  // as stopped.
  EXPECT_FALSE(show->IsStopped());
}

TEST_F(FireworksTest, ItemsDefaultsFilterAndReloadWhileFlying) {
  const std::vector<FireworkData> defaults = CFireworksWidget::LoadFireworkItems(
      XmlRoot(std::string("<Common>") + kRocket + kBursting + "</Common>").GetNodes("Firework"));
  ASSERT_EQ(2u, defaults.size());
  EXPECT_EQ("gold", defaults[1].alias);
  EXPECT_EQ("sparks", defaults[1].expl_alias);
  EXPECT_EQ("boom", defaults[1].explosion_sound);
  EXPECT_FLOAT_EQ(0.5f, defaults[1].flight_time);
  EXPECT_FLOAT_EQ(0.25f, defaults[1].expl_forward_time);

  // A widget's own items replace the defaults instead of joining them, so one remains, not three.
  // Defaults come in only when the XML has no items, and the firework attribute then picks among
  // them by alias.
  CFireworksWidget own(XmlRoot(std::string("<F>") + kRocket + "</F>"), defaults, 0);
  EXPECT_EQ(1u, own.GetItems().size());
  CFireworksWidget taken(XmlRoot("<F/>"), defaults, 0);
  EXPECT_EQ(2u, taken.GetItems().size());
  CFireworksWidget filtered(XmlRoot(R"(<F firework="gold"/>)"), defaults, 0);
  ASSERT_EQ(1u, filtered.GetItems().size());
  EXPECT_EQ("gold", filtered.GetItems()[0].alias);
  CFireworksWidget shop(XmlRoot("<F/>"), 0);
  EXPECT_TRUE(shop.GetItems().empty());

  // Rockets in the air keep their own item when the show reloads.
  auto show = Show(R"(fireworks_count="1")");
  show->Start(false);
  show->Update(0.1f);
  show->LoadSettings(XmlRoot(R"(<F><Firework emitter="trail" explosion_sound="other"/></F>)"));
  // 0.1 + 1.0 passes the flight time of 1. The sound must be "bang" from the item the rocket was
  // launched with, not "other" from the reloaded one.
  show->Update(1.0f);
  EXPECT_EQ((std::vector<std::string>{"full whizz", "bang"}), Sounds());
}

TEST_F(FireworksTest, BadDataLaunchesNothingOrStaysInRange) {
  // No item (an unmatched filter): no crash, closed, nothing in the air.
  auto show = Show(R"(firework="none")");
  show->Start(true);
  EXPECT_FALSE(show->IsVisible());
  EXPECT_FALSE(show->HasFireworks());
  EXPECT_EQ(1u, Warnings().size());
  // A direct Launch has to cope with the empty item list as well.
  show->Launch(3);
  EXPECT_FALSE(show->HasFireworks());

  // Warnings add up in the log, so it is emptied before a case that counts its own.
  log->Clear();
  show = Show(R"(fireworks_count="-1")");
  EXPECT_EQ(1u, Warnings().size());
  show->Start(false);
  show->Update(0.1f);
  EXPECT_FALSE(show->HasFireworks());
  EXPECT_FALSE(show->IsVisible());

  // Reversed rectangles: every target inside the ordered one; no flight time, so the
  // emitter is made at the target.
  const struct {
    const char* rect;
    int left, top, right, bottom;
  } rects[] = {{"500 100 499 300", 499, 100, 500, 300}, {"600 300 200 100", 200, 100, 600, 300}};
  // Fifty random targets per rectangle make a draw outside the ordered range likely to show up.
  for (const auto& row : rects) {
    SCOPED_TRACE(row.rect);
    show = Show(std::string("fireworks_count=\"50\" dest_rect=\"") + row.rect + "\"", R"(<Firework emitter="trail"/>)");
    show->Start(false);
    ASSERT_EQ(50u, show->GetRockets().size());
    for (const auto& rocket : show->GetRockets()) {
      EXPECT_GE(rocket.flight->GetX(), row.left);
      EXPECT_LE(rocket.flight->GetX(), row.right);
      EXPECT_GE(rocket.flight->GetY(), row.top);
      EXPECT_LE(rocket.flight->GetY(), row.bottom);
    }
  }

  // The smallest start offset: starts inside the clamped range, never a wrapped value.
  show =
      Show(R"(fireworks_count="50" start_offset="-2147483648 10")", R"(<Firework emitter="trail" flight_time="1"/>)");
  show->Start(false);
  // The starts span -offset to width + offset. With this offset the second end is width -
  // 2147483648, and the first would be 2147483648, one more than an int holds, so it is clamped to
  // 2147483647. That makes the ends change places, hence the lower bound with the width in it.
  const float width = static_cast<float>(kernel::graphics->GetWidth());
  for (const auto& rocket : show->GetRockets()) {
    EXPECT_GE(rocket.flight->GetX(), width - 2147483648.0f);
    EXPECT_LE(rocket.flight->GetX(), 2147483647.0f);
  }

  log->Clear();
  show = Show(R"(fireworks_count="nan" dest_rect="nan 0 1 1" start_offset="inf 3")");
  // One warning for each unreadable attribute; the count falls back to its default of 2.
  EXPECT_EQ(3u, Warnings().size());
  EXPECT_EQ(2, show->GetFireworksCount());
}

TEST_F(FireworksTest, ASeededShowDrawsAFixedListOfStartsAndTargets) {
  // Replaces the fixture's seed. The list below depends on this value and on the order of the
  // random draws, so adding, dropping or moving a draw in the launch code changes the positions
  // that follow.
  core::SeedRandom(12345);
  auto show = Show(R"(fireworks_count="4" start_offset="20 30")",
                   R"(<Firework emitter="trail" expl_alias="sparks" flight_time="1"/>)");
  show->Start(false);
  std::vector<std::string> creates;
  for (const std::string& call : particle_calls)
    if (call.rfind("CreateEmitter", 0) == 0) creates.push_back(call);
  // Starts 30 below a 768-high screen, x within -20 .. width + 20; targets in the rectangle.
  const std::vector<std::string> golden = {
      "CreateEmitter(trail,(140,798),true)", "CreateEmitter(sparks,(122,144),true)",
      "CreateEmitter(trail,(663,798),true)", "CreateEmitter(sparks,(199,150),true)",
      "CreateEmitter(trail,(105,798),true)", "CreateEmitter(sparks,(211,150),true)",
      "CreateEmitter(trail,(100,798),true)", "CreateEmitter(sparks,(220,149),true)"};
  EXPECT_EQ(golden, creates);
}

}  // namespace
}  // namespace zant::test
