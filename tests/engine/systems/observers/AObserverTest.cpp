/*
 * Checks that the observer base class subscribes itself to the events its constructor receives and
 * gives up its slots when destroyed, whether it or the system goes first. The fixture publishes a
 * fresh observers system, posts events through it and compares them with what the observer
 * recorded, while slot counts read from the system show whether anything was left behind. The
 * lifetime tests do without the fixture because they decide themselves when the system is created
 * and destroyed.
 */
#include "systems/AObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScopedObserversSystem.h"
#include "support/RecordingLog.h"

namespace {

using namespace zant;

class CountingObserver : public AObserver {
public:
  CountingObserver(int event1, int event2, int event3) : AObserver(event1, event2, event3) {}
  void OnNotify(int event, const core::variant&, const core::variant&) override { events.push_back(event); }
  std::vector<int> events;
};

class AObserverTest : public ::testing::Test {
protected:
  // Posts each event once.
  void Post(const std::vector<int>& events) {
    for (int event : events) system->Notify(event);
  }

  // Declared before the system so that it is destroyed after it and still records while the system
  // closes.
  test::ScopedRecordingLog log;
  test::ScopedObserversSystem system;
};

TEST_F(AObserverTest, SubscribesToItsThreeEventsAndLeavesEverythingWhenDestroyed) {
  auto observer = std::make_unique<CountingObserver>(1, 100, 104);
  Post({1, 2, 100, 104, 500});
  EXPECT_EQ(observer->events, (std::vector<int>{1, 100, 104}));

  observer.reset();
  for (int event : {1, 100, 104}) {
    const engine_impl::ObserverList* list = system.System().FindList(event);
    ASSERT_NE(list, nullptr);
    // Unsubscribing frees a slot but does not remove it, so an abandoned list has as many free
    // slots as slots.
    EXPECT_EQ(list->GetFreeSlots(), list->GetSize()) << event;
  }
  Post({1, 100, 104});  // would reach freed memory if a slot were left behind
}

TEST_F(AObserverTest, AZeroAmongTheEventsSubscribesToEverything) {
  auto observer = std::make_unique<CountingObserver>(5, 0, 6);
  Post({5, 6, 7});
  EXPECT_EQ(observer->events, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(system.System().FindList(6), nullptr);  // already global by then
  // Event 5 was subscribed before the 0 was reached, and going global then freed that slot.
  EXPECT_EQ(system.System().FindList(5)->GetFreeSlots(), 1u);

  observer.reset();
  EXPECT_EQ(system.System().GetGlobalList().GetFreeSlots(), 1u);
}

TEST(AObserverLifetime, AnObserverMayOutliveTheSystem) {
  struct Case {
    const char* name;
    bool reset_accessor;  // the engine shutdown empties the accessor before destroying
  };
  for (const Case c : {Case{"accessor emptied, system destroyed", true},
                       Case{"system destroyed behind a published accessor", false}}) {
    SCOPED_TRACE(c.name);
    test::ScopedRecordingLog log;
    auto provider = engine_impl::CreateObserversSystem();
    engine::observers.Set(provider->GetObservers());
    auto observer = std::make_unique<CountingObserver>(1, 100, 104);

    if (c.reset_accessor) engine::observers.Reset();
    provider->Destroy();
    observer.reset();  // must not reach the freed system
    engine::observers.Reset();
  }
}

TEST(AObserverLifetime, AnObserverMadeWithoutTheSystemStaysUnsubscribed) {
  // Nothing is published yet, so the constructor finds no system to join, and the system created
  // next does not pick the observer up.
  auto observer = std::make_unique<CountingObserver>(1, 100, 104);
  test::ScopedObserversSystem system;
  system->Notify(1);
  EXPECT_TRUE(observer->events.empty());
  observer.reset();
}

}  // namespace
