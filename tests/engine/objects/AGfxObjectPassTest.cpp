// The effect pass against effects that stop, detach or free themselves and handlers that
// change the effects while it runs. Meant to run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "GfxTestDoubles.h"
#include "objects/AGfxObject.h"
#include "objects/ASpecEffect.h"

namespace zant {
namespace {

using test::FadeEffect;
using test::MoverEffect;
using test::RecordingObject;
using test::RecordingPostEffecter;
using test::TestEffect;

// Runs a test's code for every effect event the object passes on.
class HandlerObserver : public IEffectObserver {
public:
  void OnEffectEvent(int event_id, const core::variant&, const core::variant&) override {
    // Effects are played before a test installs its handler, so an event fired that early finds it
    // empty and is dropped here.
    if (handler) handler(event_id);
  }
  std::function<void(int)> handler;
};

// Fires a target event from every Apply after the first (so Play's own pass stays quiet).
std::shared_ptr<TestEffect> EventFirer(int event_id) {
  auto effect = std::make_shared<TestEffect>();
  // The running Apply is already counted in self.applies: the one caused by Play sees 1 and
  // returns, the next sees 2 and fires.
  effect->on_apply = [event_id](TestEffect& self, EffectState&) {
    if (self.applies < 2) return;
    EffectEvent event;
    event.kind = EffectEvent::target_event;
    event.event_id = event_id;
    self.Fire(event);
  };
  return effect;
}

TEST(AGfxObjectPassTest, EffectDetachingItselfWhileTheSlotHoldsItsLastReference) {
  RecordingObject object;
  std::weak_ptr<AEffect> watched;
  {
    // Not make_shared: the memory goes with the last strong reference, weak ones or not.
    std::shared_ptr<TestEffect> effect(new TestEffect());
    effect->on_apply = [](TestEffect& self, EffectState& state) {
      // Play runs a pass at time 0. Detaching there would empty the slot before Update and break
      // the count of 2 below, so the effect waits until time has moved on.
      if (self.Time() <= 0.0f) return;
      // The slot lets go of the effect here and the test's own pointer is already gone, so the
      // running step has to keep it alive until this function returns.
      self.Detach();
      // Still alive after leaving: it may go on reading itself and writing.
      state.transparency_base = self.Time() > 0.0f ? 0.5f : 0.0f;
      state.change_flags |= EffectState::changed_transparency;
    };
    object.AddEffect(std::make_shared<TestEffect>());
    object.AddEffect(effect);
    effect->Play();
    watched = effect;
  }
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(2u, object.GetEffectCount());

  // The 0.5 goes into a base, not a delta, so it stays shown after the effect has left. Slot 1 is
  // empty again, while the idle effect in slot 0 keeps the count at 1.
  object.Update(0.1f);
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(nullptr, object.GetEffect(1));
  EXPECT_EQ(1u, object.GetEffectCount());
  EXPECT_EQ(0u, object.GetPlayingEffectCount());
  EXPECT_FLOAT_EQ(0.5f, object.GetTransparency());
}

// Leaving for another object and being dropped there leaves the step's own object the
// only holder: the effect lives until its step returns.
TEST(AGfxObjectPassTest, EffectMovingAwayAndDroppedElsewhereWhileItRuns) {
  RecordingObject object;
  RecordingObject other;
  std::weak_ptr<AEffect> watched;
  {
    std::shared_ptr<TestEffect> effect(new TestEffect());
    effect->on_apply = [&other](TestEffect& self, EffectState& state) {
      if (self.Time() <= 0.0f) return;
      // Adding the effect to the second object takes it out of the first, and the answer is that
      // object's free slot 0. Removing it there drops this holder as well.
      EXPECT_EQ(other.AddEffect(self.shared_from_this()), 0);
      other.RemoveEffectAt(0);
      state.position_base = {self.Time(), 0.0f};
      state.change_flags |= EffectState::changed_position;
    };
    object.AddEffect(effect);
    effect->Play();
    watched = effect;
  }
  object.Update(0.25f);
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(0u, object.GetEffectCount());
  EXPECT_EQ(0u, other.GetEffectCount());
  EXPECT_FLOAT_EQ(0.25f, object.GetX());
  // The single step left 0.25 in the position base. With no effect left to run, a second frame
  // neither raises x to 0.5 nor takes it back to 0.
  object.Update(0.25f);
  EXPECT_FLOAT_EQ(0.25f, object.GetX());
}

TEST(AGfxObjectPassTest, HandlerRemovingTheFiringEffectWhileItRuns) {
  HandlerObserver observer;
  RecordingObject object(0, 0, 0, 0, 0, 0, &observer);
  std::weak_ptr<AEffect> watched;
  {
    // Copies the effect and its handler into memory from a plain new. EventFirer uses make_shared,
    // where the weak pointer would keep the memory allocated and hide a late access from ASan.
    std::shared_ptr<TestEffect> firer(new TestEffect(*EventFirer(7)));
    object.AddEffect(firer);
    firer->Play();
    watched = firer;
  }
  // Slot 0 is emptied from inside the effect's own Fire call. Control still has to return through
  // Fire and on_apply, so the effect must outlast both.
  observer.handler = [&object](int) { object.RemoveEffectAt(0); };
  object.Update(0.1f);
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(0u, object.GetEffectCount());
}

TEST(AGfxObjectPassTest, EffectStoppingItselfRunsNoNestedPass) {
  RecordingObject object(100, 0);
  RecordingPostEffecter post;
  auto stopper = std::make_shared<TestEffect>();
  stopper->on_apply = [](TestEffect& self, EffectState&) {
    if (self.Time() > 0.0f) self.Stop();
  };
  auto mover = std::make_shared<MoverEffect>(10.0f, 0.0f);
  object.AddEffect(stopper);
  object.AddEffect(mover);
  object.SetPostEffecter(&post);
  stopper->Play();
  mover->Play();
  // Both Play calls ran passes of their own. Taking the count here and clearing the recorder
  // leaves Update alone to be measured.
  const int applies = mover->applies;
  post.calls.clear();

  // One second at 10 per second moves x from 100 to 110. A pass nested inside Stop would apply the
  // mover again, raising its count by 2, and could bring x to 120.
  object.Update(1.0f);
  EXPECT_FALSE(stopper->IsPlaying());
  EXPECT_EQ(applies + 1, mover->applies);
  EXPECT_FLOAT_EQ(110.0f, object.GetX()) << "the mover's delta counted once";
  EXPECT_EQ(1u, post.calls.size()) << "one pass ran";
  EXPECT_EQ(1u, object.GetPlayingEffectCount());
}

TEST(AGfxObjectPassTest, HandlerFreeingTheBlockMidPass) {
  HandlerObserver observer;
  RecordingObject object(0, 0, 0, 0, 0, 0, &observer);
  auto firer = EventFirer(1);
  auto fade = std::make_shared<FadeEffect>(0.0f, 1.0f, 1.0f);
  // The capture copies the old on_apply before the assignment replaces it. The base is written
  // before the event fires, so the state already holds (5, 5) when the handler removes the
  // effects.
  firer->on_apply = [inner = firer->on_apply](TestEffect& self, EffectState& state) {
    state.position_base = {5, 5};
    state.change_flags |= EffectState::changed_position;
    inner(self, state);
  };
  object.AddEffect(firer);
  object.AddEffect(fade);
  firer->Play();
  fade->Play();
  // Installed after both Play calls: the pass run by the fade's Play can already be the firer's
  // second Apply, and its event would remove the effects before Update.
  observer.handler = [&object](int) { object.RemoveAllEffects(true); };

  // The firer in slot 0 runs before the fade in slot 1, which at 0.5 s would have shown 0.5. The
  // block cannot go at once, because the pass is still using the state.
  object.Update(0.5f);
  EXPECT_EQ(nullptr, object.GetEffectState()) << "freed once the pass ended";
  EXPECT_EQ(core::vec2(5, 5), object.GetPosition()) << "the pass wrote back what it had";
  EXPECT_FLOAT_EQ(0.0f, object.GetTransparency()) << "the removed fade did not run";
  EXPECT_EQ(nullptr, firer->GetTarget());
  EXPECT_EQ(nullptr, fade->GetTarget());
  EXPECT_FALSE(fade->IsPlaying());
  object.Update(0.5f);
}

TEST(AGfxObjectPassTest, HandlerPlayingALaterSlotShowsItInTheSameFrame) {
  HandlerObserver observer;
  RecordingObject object(0, 0, 0, 0, 0, 0, &observer);
  RecordingPostEffecter post;
  auto firer = EventFirer(1);
  auto mover = std::make_shared<MoverEffect>(10.0f, 0.0f);
  auto fade = std::make_shared<FadeEffect>(0.3f, 1.0f, 10.0f);
  object.AddEffect(firer);
  object.AddEffect(mover);
  object.AddEffect(fade);
  object.SetPostEffecter(&post);
  firer->Play();
  mover->Play();
  // The follow-up pass applies the firer again and so fires again. The check keeps that second
  // event from playing the fade anew.
  observer.handler = [&fade](int) {
    if (!fade->IsPlaying()) fade->Play();
  };
  post.calls.clear();

  object.Update(1.0f);
  EXPECT_TRUE(fade->IsPlaying());
  // The tolerance takes in both possible starts: 0.3 if the fade begins at time 0, and 0.37 if the
  // one-second step already counts for it.
  EXPECT_NEAR(0.3f, object.GetTransparency(), 0.1f);
  EXPECT_GT(object.GetTransparency(), 0.0f);
  EXPECT_FLOAT_EQ(10.0f, object.GetX()) << "the follow-up pass does not add the mover twice";
  EXPECT_EQ(2u, post.calls.size()) << "the pass and one follow-up";
  EXPECT_EQ(2u + 1u, object.GetPlayingEffectCount());
}

TEST(AGfxObjectPassTest, AtMostOneFollowUpPerPass) {
  RecordingObject object;
  RecordingPostEffecter post;
  auto rewinder = std::make_shared<TestEffect>();
  // Rewinds itself in every Apply: every pass asks for another.
  rewinder->on_apply = [](TestEffect& self, EffectState&) { self.Restart(); };
  object.AddEffect(rewinder);
  object.SetPostEffecter(&post);
  rewinder->Play();
  post.calls.clear();
  const int applies = rewinder->applies;

  // The first pass asks for a second by rewinding, and the second asks for a third, which does not
  // run. Without that limit Update would never return.
  object.Update(0.1f);
  EXPECT_EQ(2u, post.calls.size());
  EXPECT_EQ(applies + 2, rewinder->applies);
}

TEST(AGfxObjectPassTest, HookStartingAnEffectDuringTheWriteBackIsShownByTheFollowUp) {
  class StartingObject : public RecordingObject {
  public:
    std::shared_ptr<AEffect> to_start;

  protected:
    void OnMoved() override {
      RecordingObject::OnMoved();
      // By the time of the write-back the pass has made its Apply calls, so an effect started here
      // cannot be in the values being written. The check keeps later moves from playing it again.
      if (to_start && !to_start->IsPlaying()) to_start->Play();
    }
  };
  StartingObject object;
  auto mover = std::make_shared<MoverEffect>(1.0f, 0.0f, true);
  auto fade = std::make_shared<FadeEffect>(0.6f, 1.0f, 10.0f);
  object.AddEffect(mover);
  object.AddEffect(fade);
  mover->Play();
  // Set only after the mover plays, since the pass run by Play may already call OnMoved and would
  // start the fade before Update.
  object.to_start = fade;
  object.Update(0.5f);
  EXPECT_FLOAT_EQ(0.6f, object.GetTransparency());
  EXPECT_FLOAT_EQ(0.5f, object.GetX());
}

// A sprite stand-in whose pixels live on the heap, so a write after its destruction is
// a use after free.
class PixelObject : public RecordingObject {
public:
  PixelObject() : pixels(16, 0) {}
  std::vector<int> pixels;
};

// Writes into the sprite's memory from both Apply and OnDetaching, each time behind a check of
// _typed_target. The two counters tell the test which calls still found a target.
class PixelEffect : public ASpecEffect<PixelObject> {
public:
  using ASpecEffect<PixelObject>::ASpecEffect;
  void Seek(int, float) override {}
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<PixelEffect>(*this); }
  int writes = 0;
  int hooks_with_target = 0;

protected:
  void Apply(float, int, EffectState*) override {
    if (!_typed_target) return;
    _typed_target->pixels[0] += 1;
    ++writes;
  }
  void OnDetaching() override {
    if (!_typed_target) return;
    _typed_target->pixels[1] = 1;
    ++hooks_with_target;
  }
};

TEST(AGfxObjectPassTest, DestroyedSpriteIsNotWrittenAndItsEffectCannotPlay) {
  auto sprite = std::make_unique<PixelObject>();
  auto effect = std::make_shared<PixelEffect>();
  auto mover = std::make_shared<MoverEffect>(1.0f, 0.0f);
  sprite->AddEffect(mover);
  sprite->AddEffect(effect);
  mover->Play();
  effect->Play();
  sprite->Update(0.1f);
  // Makes sure the effect really held the sprite, or the null checks after the reset would prove
  // nothing.
  ASSERT_EQ(sprite.get(), effect->GetTypedTarget());
  const int writes = effect->writes;

  sprite.reset();
  EXPECT_EQ(writes, effect->writes);
  EXPECT_EQ(0, effect->hooks_with_target);
  EXPECT_EQ(nullptr, effect->GetTarget());
  EXPECT_EQ(nullptr, effect->GetTypedTarget());
  EXPECT_EQ(-1, effect->GetSlot());
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_FALSE(mover->IsPlaying());
  // Play on an effect without a target must leave it stopped.
  effect->Play();
  EXPECT_FALSE(effect->IsPlaying());
}

TEST(AGfxObjectPassTest, ObjectDestroyedWhileItsEffectsAreHeldElsewhereDetachesThem) {
  std::vector<std::string> journal;
  auto effect = std::make_shared<TestEffect>();
  effect->journal = &journal;
  {
    RecordingObject object;
    object.AddEffect(effect);
    effect->Play();
    // Drops the entries made by adding and playing, so the journal holds just what the object's
    // destruction at the end of this scope adds.
    journal.clear();
  }
  // Target cleared before OnDetaching, so no hook reaches into the dying object.
  EXPECT_EQ((std::vector<std::string>{"TargetCleared", "Detaching"}), journal);
  // A further detach, with no target left, has to return without reaching for the destroyed
  // object.
  effect->Detach();
}

}  // namespace
}  // namespace zant
