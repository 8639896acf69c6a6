/*
 * Checks which observers the system calls, in what order and how often, above all when observers
 * change the subscriptions or post further events from inside a call. Recorders write into one
 * shared journal, so the order across several observers and nested calls can be compared as one
 * list. The short scripts run from a table, each on a fresh system, while the tests below them
 * look into the slot lists to check reuse, growth and destruction. Event 0 stands for a
 * subscription to everything, called global here.
 */
#include "systems/observers/impl/CObserversSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScopedObserversSystem.h"
#include "support/RecordingLog.h"
#include "systems/IObserver.h"

namespace {

using namespace zant;
using Journal = std::vector<std::string>;

// Notes each call as "name:event" and may run a script from inside OnNotify.
class Recorder : public IObserver {
public:
  Recorder(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}

  void OnNotify(int event, const core::variant& value1, const core::variant& value2) override {
    // Written before the script runs, so calls caused by the script appear after this one in the
    // journal.
    _journal.push_back(_name + ":" + std::to_string(event));
    values.push_back(value1.ToString() + "|" + value2.ToString());
    if (on_notify) on_notify(event);
  }

  std::function<void(int event)> on_notify;
  std::vector<std::string> values;

private:
  std::string _name;
  Journal& _journal;
};

// A fresh system with a few recording observers around one journal.
struct World {
  test::ScopedRecordingLog log;
  // The recorders below are destroyed before this system and do not unsubscribe themselves, so the
  // system closes with dead pointers in its lists and must not call through them.
  test::ScopedObserversSystem observers;
  Journal journal;
  Recorder a{"a", journal}, b{"b", journal}, c{"c", journal}, o{"o", journal}, g{"g", journal}, x{"x", journal};
};

class ObserversTest : public ::testing::Test, public World {};

// Each script runs on a fresh world; the journal lists the calls it caused.
struct Sequence {
  const char* name;
  std::function<void(World& t, IObservers& s)> script;
  Journal expected;
};

TEST(ObserversSequences, EachScriptCallsExactlyTheExpectedObservers) {
  const std::vector<Sequence> sequences = {
      {"per-event then global: only global, called once",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.o, 5);
         // Going global frees the slot in the list of event 5; otherwise o would be called twice,
         // once from each list.
         s.Subscribe(&t.o, 0);
         s.Notify(5);
       },
       {"o:5"}},
      {"global then per-event: the event calls do nothing",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.o, 0);
         s.Subscribe(&t.o, 5);
         s.Unsubscribe(&t.o, 5);
         s.Notify(5);
       },
       {"o:5"}},
      {"going global empties the per-event lists for good",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.o, 5);
         s.Subscribe(&t.o, 6);
         s.Subscribe(&t.o, 0);
         // The earlier subscriptions to 5 and 6 do not come back when the global one ends.
         s.Unsubscribe(&t.o, 0);
         s.Notify(5);
         s.Notify(6);
       },
       {}},
      {"unsubscribing from 0 removes a per-event observer everywhere",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.o, 5);
         s.Subscribe(&t.o, 6);
         s.Subscribe(&t.a, 6);
         s.Unsubscribe(&t.o, 0);
         s.Notify(5);
         s.Notify(6);
       },
       {"a:6"}},
      {"a second subscription does nothing",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.o, 5);
         s.Subscribe(&t.o, 5);
         s.Notify(5);
         // One call is enough, because the second Subscribe added no second slot.
         s.Unsubscribe(&t.o, 5);
         s.Notify(5);
       },
       {"o:5"}},
      {"unsubscribing what is not there does nothing",
       [](World& t, IObservers& s) {
         s.Unsubscribe(&t.o, 5);
         s.Unsubscribe(&t.o, 0);
         s.Subscribe(&t.a, 5);
         s.Unsubscribe(&t.o, 5);
         s.Notify(5);
       },
       {"a:5"}},
      {"global observers come first, then the event's in slot order",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.b, 7);
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.g, 0);
         s.Notify(7);
       },
       {"g:7", "b:7", "a:7"}},
      {"Notify(0) reaches only the global observers",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.g, 0);
         s.Notify(0);
       },
       {"g:0"}},
      {"an event nobody subscribed to reaches only the global observers",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.g, 0);
         s.Notify(9);
       },
       {"g:9"}},
      {"a unsubscribes b inside its OnNotify: b is not called",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.b, 7);
         // The walk has to read each slot when it gets there; a copy of the list made at the start
         // would still call b.
         t.a.on_notify = [&](int) { s.Unsubscribe(&t.b, 7); };
         s.Notify(7);
       },
       {"a:7"}},
      {"a global observer unsubscribes a per-event one before its list is walked",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.g, 0);
         s.Subscribe(&t.b, 7);
         t.g.on_notify = [&](int) { s.Unsubscribe(&t.b, 7); };
         s.Notify(7);
       },
       {"g:7"}},
      {"a unsubscribes and re-subscribes itself: called once this pass, still subscribed",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.b, 7);
         t.a.on_notify = [&](int) {
           // a frees slot 0 and takes the same slot again. The walk has already passed it, so a is
           // not called twice, and it still comes before b in the second pass.
           s.Unsubscribe(&t.a, 7);
           s.Subscribe(&t.a, 7);
         };
         s.Notify(7);
         t.a.on_notify = nullptr;
         s.Notify(7);
       },
       {"a:7", "b:7", "a:7", "b:7"}},
      {"a subscribes c into a freed slot later in the pass: c is called",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.x, 7);
         s.Subscribe(&t.b, 7);
         // Leaves a hole in slot 1, between a in slot 0 and b in slot 2. The walk is still at slot
         // 0 when c fills the hole.
         s.Unsubscribe(&t.x, 7);
         t.a.on_notify = [&](int) { s.Subscribe(&t.c, 7); };
         s.Notify(7);
       },
       {"a:7", "c:7", "b:7"}},
      {"a subscribes c into a freed slot already passed: c is not called",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.x, 7);
         s.Subscribe(&t.a, 7);
         // Here the hole is slot 0 and a sits in slot 1, so c lands behind the walk.
         s.Unsubscribe(&t.x, 7);
         t.a.on_notify = [&](int) { s.Subscribe(&t.c, 7); };
         s.Notify(7);
       },
       {"a:7"}},
      {"a subscribes c, which is appended: not called this pass, called the next",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.b, 7);
         t.a.on_notify = [&](int) { s.Subscribe(&t.c, 7); };
         s.Notify(7);
         // The callback runs again in this pass, but c is already subscribed and gets no second
         // slot.
         s.Notify(7);
       },
       {"a:7", "b:7", "a:7", "b:7", "c:7"}},
      {"nested Notify(8) from inside Notify(7): both delivered, the outer pass goes on",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.c, 7);
         s.Subscribe(&t.b, 8);
         s.Subscribe(&t.g, 0);
         // The inner pass runs to its end inside a's call, global observers included, which puts
         // g:8 and b:8 between a:7 and c:7.
         t.a.on_notify = [&](int) { s.Notify(8); };
         s.Notify(7);
       },
       {"g:7", "a:7", "g:8", "b:8", "c:7"}},
      {"a nested Notify of the same event walks the list again",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.a, 7);
         s.Subscribe(&t.b, 7);
         bool once = true;
         // The flag is captured by value and lives in the stored callback, so it outlasts the
         // script's local variable. It stops the recursion after one level: the inner pass calls a
         // and b, then the outer one goes on to b.
         t.a.on_notify = [&s, once](int) mutable {
           if (!once) return;
           once = false;
           s.Notify(7);
         };
         s.Notify(7);
       },
       {"a:7", "a:7", "b:7", "b:7"}},
      {"a subscription to a new event from inside a global observer's call",
       [](World& t, IObservers& s) {
         s.Subscribe(&t.g, 0);
         // Event 11 has no list when Notify starts. b is reached only if that list is looked up
         // after the global observers have been called.
         t.g.on_notify = [&](int) { s.Subscribe(&t.b, 11); };
         s.Notify(11);
       },
       {"g:11", "b:11"}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    World t;
    // The world's constructor has just published its own system, so the accessor leads to that
    // one.
    sequence.script(t, *engine::observers.Get());
    EXPECT_EQ(t.journal, sequence.expected);
  }
}

TEST_F(ObserversTest, TheThreeNotifyFormsPassTheirValuesAndEmptyOnes) {
  observers->Subscribe(&a, 3);
  observers->Notify(3, core::variant(12), core::variant("text"));
  observers->Notify(3, core::variant(2.5f));
  observers->Notify(3);
  // A value that was not passed arrives as an empty variant and prints as nothing, which leaves
  // just the separator in the last entry.
  EXPECT_EQ(a.values, (std::vector<std::string>{"12|text", "2.500000|", "|"}));
}

TEST_F(ObserversTest, AFreedSlotIsReusedFirstAndTheListDoesNotGrow) {
  observers->Subscribe(&a, 7);
  observers->Subscribe(&b, 7);
  observers->Subscribe(&c, 7);
  const engine_impl::ObserverList* list = observers.System().FindList(7);
  ASSERT_NE(list, nullptr);
  const size_t capacity = list->GetCapacity();
  // Three subscriptions do not need ten places; the list reserves them up front.
  EXPECT_EQ(capacity, 10u);

  observers->Unsubscribe(&c, 7);
  observers->Unsubscribe(&a, 7);
  EXPECT_EQ(list->GetFreeSlots(), 2u);
  observers->Subscribe(&o, 7);
  observers->Notify(7);

  EXPECT_EQ(journal, (Journal{"o:7", "b:7"}));  // o took a's slot, the first one
  // The size counts free slots too: o in slot 0, b in slot 1 and the free slot 2 that c left.
  EXPECT_EQ(list->GetSize(), 3u);
  EXPECT_EQ(list->GetFreeSlots(), 1u);
  EXPECT_EQ(list->GetCapacity(), capacity);
}

TEST_F(ObserversTest, SubscribingWhileGlobalCreatesNoEventList) {
  observers->Subscribe(&o, 0);
  observers->Subscribe(&o, 5);
  EXPECT_EQ(observers.System().FindList(5), nullptr);
  observers->Subscribe(&a, 5);
  EXPECT_NE(observers.System().FindList(5), nullptr);
}

TEST_F(ObserversTest, ObserversAddedWhileTheListGrowsPastItsReserveWaitForTheNextPass) {
  std::vector<std::unique_ptr<Recorder>> late;
  // With a and b this makes 27 subscribers, more than the 10 reserved places, so the storage has
  // to grow while the walk is under way.
  for (int i = 0; i < 25; ++i) late.push_back(std::make_unique<Recorder>("late", journal));
  observers->Subscribe(&a, 7);
  observers->Subscribe(&b, 7);
  a.on_notify = [&](int) {
    for (auto& recorder : late) observers->Subscribe(recorder.get(), 7);
  };
  observers->Notify(7);
  EXPECT_EQ(journal, (Journal{"a:7", "b:7"}));

  // Without the callback the second pass only counts calls: a, b and the 25 late ones.
  a.on_notify = nullptr;
  journal.clear();
  observers->Notify(7);
  EXPECT_EQ(journal.size(), 27u);
}

TEST_F(ObserversTest, ANullObserverIsIgnored) {
  observers->Subscribe(&a, 7);
  observers->Unsubscribe(&a, 7);
  observers->Subscribe(nullptr, 7);
  observers->Subscribe(nullptr, 0);
  observers->Unsubscribe(nullptr, 0);
  // The slot a left must still be free; a null observer stored there would bring the count down to
  // 0.
  EXPECT_EQ(observers.System().FindList(7)->GetFreeSlots(), 1u);
  observers->Subscribe(&b, 7);
  observers->Notify(7);
  EXPECT_EQ(journal, (Journal{"b:7"}));
}

TEST_F(ObserversTest, DestructionFreesTheListsWithoutCallingAnyone) {
  observers->Subscribe(&a, 7);
  observers->Subscribe(&g, 0);
  // Both observers are still subscribed at this point. The fixture's destructor calls Close again,
  // which returns at once because the provider is already empty.
  observers.Close();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(log->Lines("Trace"), (std::vector<std::string>{"Observers system creating...",
                                                           "Observers system destroying..."}));
}

}  // namespace
