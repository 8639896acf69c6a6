/*
 * Exercises the life of an effect: attaching to a target, playing, being processed, detaching and
 * cloning, then the typed-target variant and the routing of fired events. An effect reports
 * play-state changes to its target, and detaching goes through the target's RemoveEffect, which
 * calls back into the effect to let go. RecordingTarget captures that conversation in isolation,
 * while RecordingObject shows the same effects working on a graphics object. Attachment comes
 * first in nearly every test because a detached effect refuses to play.
 */
#include "objects/AEffect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "GfxTestDoubles.h"
#include "objects/ALabelEffect.h"
#include "objects/ASpecEffect.h"
#include "support/FakeEngineReceivers.h"
#include "systems/IMedia.h"
#include "systems/IObservers.h"
#include "systems/engine.h"

namespace zant {
namespace {

using test::RecordingObject;
using test::RecordingObserver;
using test::TestEffect;

// The label effect base must be usable before the label itself is known.
static_assert(std::is_abstract_v<ALabelEffect> && std::is_base_of_v<AEffect, ALabelEffect>);

// One play-state notification as the target received it; tests compare whole lists of these, so
// order and count matter as well as content.
struct Note {
  bool was_playing;
  bool is_playing;
  int mask;
  bool operator==(const Note& other) const {
    return was_playing == other.was_playing && is_playing == other.is_playing && mask == other.mask;
  }
};

// Lets gtest print a readable note when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Note& note) {
  return out << "(" << note.was_playing << "," << note.is_playing << "," << note.mask << ")";
}

// A one-slot target that records what its effect tells it.
class RecordingTarget : public IEffectTarget {
public:
  int AddEffect(std::shared_ptr<AEffect> effect) override {
    // Stored before attaching, so the target already holds the effect when its attach hooks run. A
    // previously held effect is simply replaced, without being told.
    held = effect;
    effect->AttachTo(this, 0);
    return 0;
  }
  void RemoveEffect(std::shared_ptr<AEffect> effect) override {
    // Counted before the identity check, so a request to remove an effect that is not held still
    // shows up.
    ++removals;
    if (held != effect) return;
    // This callback completes the detachment on the effect's side; without it the effect would
    // keep its target and slot after removal.
    effect->OnRemovedFromTarget();
    held.reset();
  }
  void OnEffectPlayStateChanged(bool was_playing, bool is_playing, int channel_mask) override {
    notes.push_back({was_playing, is_playing, channel_mask});
  }
  void OnEffectEvent(int event_id, const core::variant& param, const core::variant& param2) override {
    events.push_back({event_id, param, param2});
  }

  std::shared_ptr<AEffect> held;
  int removals = 0;
  std::vector<Note> notes;
  std::vector<test::ObservedEvent> events;
};

TEST(AEffectTest, OperationsTellTheTargetOnlyWhenTheyApply) {
  struct Row {
    const char* name;
    bool playing;
    std::function<void(TestEffect&)> op;
    std::vector<Note> notes;
    bool playing_after;
    float time_after;
  };
  // Each effect starts at time 2 of 4, paused and finishing when playing.
  const std::vector<Row> rows = {
      {"Play stopped", false, [](TestEffect& e) { e.Play(); }, {{false, true, 255}}, true, 0.0f},
      {"Play playing", true, [](TestEffect& e) { e.Play(); }, {{true, true, 255}}, true, 0.0f},
      {"Stop playing", true, [](TestEffect& e) { e.Stop(); }, {{true, false, 255}}, false, 2.0f},
      {"Stop stopped", false, [](TestEffect& e) { e.Stop(); }, {}, false, 2.0f},
      {"Restart playing", true, [](TestEffect& e) { e.Restart(); }, {{true, true, 255}}, true, 0.0f},
      {"Restart stopped", false, [](TestEffect& e) { e.Restart(); }, {}, false, 2.0f},
      {"SeekToEnd playing", true, [](TestEffect& e) { e.SeekToEnd(); }, {{true, true, 255}}, true, 4.0f},
      {"SeekToEnd stopped", false, [](TestEffect& e) { e.SeekToEnd(); }, {}, false, 2.0f},
      {"Advance playing", true, [](TestEffect& e) { e.Advance(0.5f); }, {{true, true, 255}}, true, 2.5f},
      {"Advance stopped", false, [](TestEffect& e) { e.Advance(0.5f); }, {}, false, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingTarget target;
    auto effect = std::make_shared<TestEffect>(4.0f);
    target.AddEffect(effect);
    if (row.playing) {
      // Play has to come first, because Pause and Finish are ignored on a stopped effect.
      effect->Play();
      effect->Pause();
      effect->Finish();
    }
    // Must follow Play, which would otherwise rewind the time to 0.
    effect->Seek(AEffect::seek_forward, 2.0f);
    // Drops the notes from the setup so that only those caused by the operation are compared.
    target.notes.clear();

    row.op(*effect);
    EXPECT_EQ(row.notes, target.notes);
    EXPECT_EQ(row.playing_after, effect->IsPlaying());
    EXPECT_FLOAT_EQ(row.time_after, effect->Time());
    // A repeated Play also clears the paused and finishing flags set above. The std::string makes
    // this a comparison of text rather than of pointers.
    if (row.playing_after && row.name == std::string("Play playing")) {
      EXPECT_FALSE(effect->IsPaused());
      EXPECT_FALSE(effect->IsFinished());
    }
    if (!row.playing_after) {
      EXPECT_FALSE(effect->IsPaused());
      EXPECT_FALSE(effect->IsFinished());
    }
  }
}

TEST(AEffectTest, PauseResumeAndFinishNeedAPlayingEffect) {
  RecordingTarget target;
  auto effect = std::make_shared<TestEffect>();
  target.AddEffect(effect);
  effect->Pause();
  effect->Finish();
  EXPECT_FALSE(effect->IsPaused());
  EXPECT_FALSE(effect->IsFinished());
  effect->Play();
  effect->Pause();
  EXPECT_TRUE(effect->IsPaused());
  effect->Resume();
  EXPECT_FALSE(effect->IsPaused());
  effect->Finish();
  EXPECT_TRUE(effect->IsFinished());
  // The single note comes from Play; pausing, resuming and finishing do not notify the target.
  EXPECT_EQ(1u, target.notes.size());
}

TEST(AEffectTest, DetachedEffectCannotPlayAndTellsNobody) {
  auto effect = std::make_shared<TestEffect>();
  effect->Play();
  EXPECT_FALSE(effect->IsPlaying());
  // Play is refused before it rewinds, so not even a seek happens.
  EXPECT_EQ(0, effect->seeks);

  RecordingTarget target;
  target.AddEffect(effect);
  // The same refusal must hold for an effect that once had a target, not just for one that never
  // did.
  effect->Detach();
  target.notes.clear();
  effect->Play();
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_TRUE(target.notes.empty());
}

// An effect built with a target only remembers it: it plays nowhere until AddEffect.
class BuiltWithTarget : public AEffect {
public:
  explicit BuiltWithTarget(IEffectTarget* target) : AEffect(target) {}
  void Seek(int, float) override {}
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<BuiltWithTarget>(*this); }
  int applies = 0;

protected:
  void Apply(float, int, EffectState*) override { ++applies; }
};

TEST(AEffectTest, TargetGivenAtConstructionIsOnlyRemembered) {
  RecordingObject object;
  auto effect = std::make_shared<BuiltWithTarget>(&object);
  EXPECT_EQ(&object, effect->GetTarget());
  // Remembering a target assigns no slot; -1 marks an effect that sits in none, and Play is
  // refused in that state although GetTarget is not null.
  EXPECT_EQ(-1, effect->GetSlot());
  EXPECT_FALSE(effect->IsAttached());
  effect->Play();
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(0u, object.GetPlayingEffectCount());

  EXPECT_EQ(0, object.AddEffect(effect));
  EXPECT_TRUE(effect->IsAttached());
  effect->Play();
  object.Update(0.1f);
  // One application happens during Play itself, so the object shows the effect at once, and one
  // during Update.
  EXPECT_EQ(2, effect->applies);
  effect->Detach();
  EXPECT_EQ(0u, object.GetEffectCount());
  EXPECT_EQ(nullptr, effect->GetTarget());
}

TEST(AEffectTest, ProcessAppliesOnlyWhilePlayingAndWithDtZeroWhilePaused) {
  RecordingTarget target;
  auto effect = std::make_shared<TestEffect>();
  target.AddEffect(effect);
  EffectState state;
  effect->Process(0.5f, 255, &state);
  EXPECT_EQ(0, effect->applies);
  effect->Play();
  effect->Process(0.5f, 255, &state);
  effect->Pause();
  effect->Process(0.5f, 255, &state);
  // Three Process calls give two applications: the one before Play is skipped, and the paused one
  // still applies but with a step of 0, so the effect keeps its influence without moving on.
  EXPECT_EQ((std::vector<float>{0.5f, 0.0f}), effect->apply_dts);
}

TEST(AEffectTest, TargetSideOfDetachingStopsThenLetsGo) {
  std::vector<std::string> journal;
  RecordingTarget target;
  auto effect = std::make_shared<TestEffect>();
  effect->journal = &journal;
  target.AddEffect(effect);
  // The target is set before the attached hook runs, so that hook can already use it.
  EXPECT_EQ((std::vector<std::string>{"TargetSet", "Attached"}), journal);
  effect->Play();
  journal.clear();
  target.notes.clear();

  effect->Detach();
  EXPECT_EQ(1, target.removals);
  // The stop is reported while the target is still known; clearing the target first would lose
  // this note.
  EXPECT_EQ((std::vector<Note>{{true, false, 255}}), target.notes);
  EXPECT_EQ((std::vector<std::string>{"Detaching", "TargetCleared"}), journal);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(nullptr, effect->GetTarget());
  EXPECT_EQ(-1, effect->GetSlot());

  // With no target left, a second Detach returns without asking for another removal.
  effect->Detach();
  EXPECT_EQ(1, target.removals);
}

TEST(AEffectTest, DetachOfAnEffectNoSharedPointerHoldsDoesNothing) {
  RecordingTarget target;
  TestEffect effect;
  // Attached directly because AddEffect needs a shared pointer and this effect lives on the stack.
  // RemoveEffect needs one too, so Detach cannot make the request and leaves the target in place.
  effect.AttachTo(&target, 0);
  EXPECT_NO_THROW(effect.Detach());
  EXPECT_EQ(0, target.removals);
  EXPECT_EQ(&target, effect.GetTarget());
}

TEST(AEffectTest, CloneIsDetachedAndStopped) {
  RecordingTarget target;
  auto effect = std::make_shared<TestEffect>();
  target.AddEffect(effect);
  effect->Play();
  const std::shared_ptr<AEffect> clone = effect->Clone();
  EXPECT_EQ(nullptr, clone->GetTarget());
  EXPECT_EQ(-1, clone->GetSlot());
  EXPECT_FALSE(clone->IsPlaying());
  // The clone must be owned by its own shared pointer, since Detach depends on one. Copying an
  // object derived from enable_shared_from_this does not copy its link to the original's owner.
  EXPECT_EQ(clone, clone->weak_from_this().lock());
}

// A sprite stand-in, and an effect that writes what only such a sprite has.
class TintedObject : public RecordingObject {
public:
  int tint = 0;
};

class TintEffect : public ASpecEffect<TintedObject> {
public:
  using ASpecEffect<TintedObject>::ASpecEffect;
  void Seek(int, float) override {}
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<TintEffect>(*this); }

protected:
  void Apply(float, int, EffectState* state) override {
    state->transparency_base = 0.5f;
    state->change_flags |= EffectState::changed_transparency;
    // The typed target is null when the effect sits on another kind of object. The transparency
    // above is written regardless, as it travels through the common state.
    if (_typed_target) _typed_target->tint = 7;
  }
};

TEST(ASpecEffectTest, TypedTargetFollowsTheTargetKind) {
  TintedObject sprite;
  RecordingObject other;

  // The typed target is resolved already at construction, and is null if the given object is not a
  // TintedObject.
  auto built_on_sprite = std::make_shared<TintEffect>(&sprite);
  EXPECT_EQ(&sprite, built_on_sprite->GetTypedTarget());
  auto built_on_other = std::make_shared<TintEffect>(&other);
  EXPECT_EQ(nullptr, built_on_other->GetTypedTarget());

  auto effect = std::make_shared<TintEffect>();
  EXPECT_EQ(nullptr, effect->GetTypedTarget());
  sprite.AddEffect(effect);
  EXPECT_EQ(&sprite, effect->GetTypedTarget());
  effect->Play();
  EXPECT_EQ(7, sprite.tint);
  EXPECT_EQ(nullptr, std::static_pointer_cast<TintEffect>(effect->Clone())->GetTypedTarget());

  // Moving the effect to an object of another type must clear the typed target; a stale pointer
  // would keep tinting the sprite, which the reset to 0 below would reveal.
  other.AddEffect(effect);
  EXPECT_EQ(nullptr, effect->GetTypedTarget());
  sprite.tint = 0;
  effect->Play();
  EXPECT_FLOAT_EQ(0.5f, other.GetTransparency()) << "the common channels are still written";
  EXPECT_EQ(0, sprite.tint);

  effect->Detach();
  EXPECT_EQ(nullptr, effect->GetTypedTarget());
}

TEST(ASpecEffectTest, CopiedObjectsEffectsFindTheirTypedTarget) {
  TintedObject sprite;
  auto effect = std::make_shared<TintEffect>();
  sprite.AddEffect(effect);

  // Copying an object clones its effects, and each clone has to resolve its typed target to the
  // copy. The sprite's tint staying 0 shows that playing the clone does not reach back to the
  // source.
  TintedObject copy(sprite);
  auto clone = std::dynamic_pointer_cast<TintEffect>(copy.GetEffect(0));
  ASSERT_NE(nullptr, clone);
  clone->Play();
  EXPECT_EQ(&copy, clone->GetTypedTarget());
  EXPECT_EQ(7, copy.tint);
  EXPECT_EQ(0, sprite.tint);
}

using test::ScopedReceivers;

TEST(AEffectEventTest, EachKindReachesItsReceiver) {
  struct Row {
    int kind;
    core::variant param;
    size_t target_events;
    size_t observer_events;
    std::vector<std::string> sounds;
  };
  // Each known kind reaches exactly one receiver, and the unknown kinds 0, 4 and -1 reach none. A
  // media command with the number 5 arrives as the sound name "5".
  const std::vector<Row> rows = {
      {EffectEvent::target_event, "pop", 1, 0, {}},
      {EffectEvent::observers_event, "pop", 0, 1, {}},
      {EffectEvent::media_command, "pop", 0, 0, {"pop"}},
      {EffectEvent::media_command, 5, 0, 0, {"5"}},
      {0, "pop", 0, 0, {}},
      {4, "pop", 0, 0, {}},
      {-1, "pop", 0, 0, {}},
  };
  for (bool published : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "kind " << row.kind << (published ? " published" : " empty"));
      std::unique_ptr<ScopedReceivers> receivers;
      // Built afresh for every row so the recorded counts start at zero. In the second pass none
      // are published, and firing must still work.
      if (published) receivers = std::make_unique<ScopedReceivers>();
      RecordingTarget target;
      auto effect = std::make_shared<TestEffect>();
      target.AddEffect(effect);
      EffectEvent event;
      event.kind = row.kind;
      event.event_id = 42;
      event.param = row.param;
      event.param2 = 3;
      effect->Fire(event);

      ASSERT_EQ(row.target_events, target.events.size());
      if (!target.events.empty()) {
        EXPECT_EQ(42, target.events[0].id);
        EXPECT_EQ(row.param, target.events[0].param);
        EXPECT_EQ(core::variant(3), target.events[0].param2);
      }
      // Without published receivers the pointer is null, so the checks below must be skipped.
      if (!published) continue;
      ASSERT_EQ(row.observer_events, receivers->observers.events.size());
      if (!receivers->observers.events.empty()) {
        EXPECT_EQ(42, receivers->observers.events[0].id);
        EXPECT_EQ(row.param, receivers->observers.events[0].param);
        EXPECT_EQ(core::variant(3), receivers->observers.events[0].param2);
      }
      EXPECT_EQ(row.sounds, receivers->media.sounds);
    }
  }
}

TEST(AEffectEventTest, TargetEventWithoutTargetOrObserverReachesNobody) {
  auto detached = std::make_shared<TestEffect>();
  EffectEvent event;
  event.kind = EffectEvent::target_event;
  EXPECT_NO_THROW(detached->Fire(event));

  // Declared before the object, so it is destroyed after the object that points to it.
  RecordingObserver observer;
  RecordingObject object;
  auto effect = std::make_shared<TestEffect>();
  object.AddEffect(effect);
  // An object without an observer drops the event. Once an observer is set, the object passes the
  // same kind of event on, so only the second firing is recorded.
  EXPECT_NO_THROW(effect->Fire(event));
  object.SetObserver(&observer);
  event.event_id = 9;
  effect->Fire(event);
  ASSERT_EQ(1u, observer.events.size());
  EXPECT_EQ(9, observer.events[0].id);
}

}  // namespace
}  // namespace zant
