// CMagicEmitter, the particle emitter as a graphic object, and the particles system that
// makes it by name; on a fake particle library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MagicFixture.h"
#include "kernel/kernel.h"
#include "objects/CMagicEmitter.h"
#include "systems/engine.h"
#include "systems/magic/impl/CParticlesSystem.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the emitter object through its public methods and reads at the fake library what arrives
// there. The constructor loads one emitter, which gets id 1, so the first object made in a test
// works on copy 2, the number in the expected calls. An object with an unknown name still exists
// but has no instance behind it, and its methods do nothing. The last fixture puts the global
// particles system on top, which makes such objects by name and answers null where the name is
// unknown.
class MagicEmitterObject : public MagicFixture {
protected:
  MagicEmitterObject() {
    AddDocument("fx.xml", {Emitter("fx")});
    WriteScript({"fx.xml"});
    MakeSystem().Load("particles.xml");
    // Loading has left its own calls in the record; without this, Duplicate would not be the first
    // line a test sees.
    fake->calls.clear();
  }
};

TEST_F(MagicEmitterObject, AKnownNameIsPlacedAndStarted) {
  CMagicEmitter emitter("fx", 100.0f, 50.0f, true);
  ASSERT_TRUE(emitter.HasInstance());
  EXPECT_EQ(2, emitter.GetType());
  EXPECT_EQ("fx", emitter.GetAlias());
  EXPECT_TRUE(emitter.IsEmitting());
  EXPECT_TRUE(emitter.IsPlaying());
  // Copy 2 of the loaded emitter 1: placed with its particles following, then started.
  EXPECT_THAT(fake->calls, ElementsAre("Duplicate 1", "Restart 2", "Restart 2", "SetFollowPosition 2 1",
                                       "SetPosition 2 100 50", "SetInterrupt 2 0"));
  // The name may also come as a std::string. Without the start flag the object has its instance
  // but does not emit.
  CMagicEmitter idle(std::string("fx"), 0.0f, 0.0f, false);
  EXPECT_FALSE(idle.IsEmitting());
}

TEST_F(MagicEmitterObject, TheObjectsTransformReachesTheInstance) {
  CMagicEmitter emitter("fx", 0.0f, 0.0f, false);
  fake->calls.clear();
  emitter.SetPosition(10.0f, 20.0f);  // placed: the particles stay
  emitter.Move(30.0f, 40.0f);         // moved: they come along
  emitter.SetAngle(30.0f);
  // The instance takes a single scale, so the two factors are averaged: (2 + 1) / 2 = 1.5.
  emitter.SetScale(1.0f, 0.0f);  // factors 2 and 1
  EXPECT_THAT(fake->calls, ElementsAre("SetFollowPosition 2 0", "SetPosition 2 10 20", "SetFollowPosition 2 1",
                                       "SetPosition 2 30 40", "SetDirection 2 -30", "SetScale 2 1.500000"));
}

TEST_F(MagicEmitterObject, TransparencyIsClampedAndScalesTheAlpha) {
  // The system from the constructor has loaded an emitter with nothing to draw, so it makes way
  // for one whose library has a frame, a particle and an atlas.
  DestroySystem();
  auto library = std::make_unique<FakeParticleLibrary>();
  FakeEmitter fx = Emitter("fx");
  fx.layers[0][0].frames = {{0.0f, 0.0f, 1.0f, 1.0f}};
  platform::ParticleQuad particle;
  particle.argb = 0xC8FFFFFF;
  fx.layers[0][0].particles = {particle};
  // The fake finds a document by the text of its data file. The fx.xml written by the constructor
  // is still there and holds this key, so only the library has to be new.
  library->documents["doc:fx.xml"] = {fx};
  library->atlases = {{16, 16, {}}};
  MakeSystem(MagicDesc(), std::move(library)).Load("particles.xml");
  CMagicEmitter emitter("fx", 0.0f, 0.0f, true);
  struct Case {
    float transparency;
    uint32_t alpha;
  };
  // The particle's alpha is 0xC8 = 200, and 0.75 leaves 200 * 0.25 = 50. Below 0 counts as 0 and
  // keeps the 200; above 1 counts as 1 and gives 0.
  for (const Case& c : {Case{0.75f, 50}, Case{-1.0f, 200}, Case{2.0f, 0}}) {
    SCOPED_TRACE(c.transparency);
    emitter.SetTransparency(c.transparency);
    const std::vector<DrawnQuad> quads = Draw([&] { emitter.Render(); });
    ASSERT_EQ(1u, quads.size());
    EXPECT_EQ(c.alpha, quads[0].corners[0].colour >> 24);
  }
}

TEST_F(MagicEmitterObject, PlayingForwardsToTheInstance) {
  CMagicEmitter emitter("fx", 0.0f, 0.0f, false);
  fake->calls.clear();
  emitter.Play();
  EXPECT_TRUE(emitter.IsPlaying());
  emitter.Rewind();  // running: from the beginning
  emitter.Update(0.25f);
  emitter.StopEmitting();
  EXPECT_TRUE(emitter.IsEmitting());
  // Stop ends a stopping emitter at once: it takes the interrupt back, rewinds and stops, which
  // accounts for three of the lines below.
  emitter.Stop();
  EXPECT_FALSE(emitter.IsPlaying());
  emitter.SetLoop(false);
  EXPECT_FALSE(emitter.IsLooped());
  EXPECT_THAT(fake->calls, ElementsAre("SetInterrupt 2 0", "Restart 2", "Update 2 250", "SetInterrupt 2 1",
                                       "SetInterrupt 2 0", "Restart 2", "Stop 2", "SetLoopMode 2 2"));
}

TEST_F(MagicEmitterObject, ACloneHasTheSameNameAndPlaceAndRunsWhenTheOriginalDoes) {
  for (bool start : {true, false}) {
    SCOPED_TRACE(start);
    CMagicEmitter emitter("fx", 70.0f, 80.0f, start);
    const std::shared_ptr<AGfxObject> copy = emitter.Clone();
    auto* clone = dynamic_cast<CMagicEmitter*>(copy.get());
    ASSERT_NE(nullptr, clone);
    EXPECT_TRUE(clone->HasInstance());
    EXPECT_EQ("fx", clone->GetAlias());
    EXPECT_EQ(70.0f, clone->GetX());
    EXPECT_EQ(80.0f, clone->GetY());
    // The clone is started only if the original is running; an idle original gives an idle clone.
    EXPECT_EQ(start, clone->IsEmitting());
  }
}

TEST_F(MagicEmitterObject, AnUnknownNameIsInertAndClonesInert) {
  CMagicEmitter emitter("nothing", 5.0f, 6.0f, true);
  EXPECT_FALSE(emitter.HasInstance());
  EXPECT_THAT(Warnings(), ElementsAre("Particles (magic): emitter nothing not found."));
  // These calls have no instance to go to and must simply return.
  emitter.Play();
  emitter.SetPosition(1.0f, 2.0f);
  emitter.SetTransparency(0.5f);
  emitter.Update(0.1f);
  EXPECT_FALSE(emitter.IsEmitting());
  EXPECT_FALSE(emitter.IsLooped());
  EXPECT_THAT(Draw([&] { emitter.Render(); }), IsEmpty());
  const std::shared_ptr<AGfxObject> copy = emitter.Clone();
  auto* clone = dynamic_cast<CMagicEmitter*>(copy.get());
  // Cloning gives a real object here too, not null, so callers need no special case for unknown
  // names.
  ASSERT_NE(nullptr, clone);
  EXPECT_FALSE(clone->HasInstance());
  EXPECT_FALSE(clone->IsPlaying());
  // The record was emptied after loading, so this covers the original as well as the clone: no
  // library copy was asked for.
  EXPECT_THAT(fake->CallsOf("Duplicate"), IsEmpty());
}

class ParticlesSystem : public MagicEmitterObject {
protected:
  ParticlesSystem() {
    ParticlesDesc desc;
    desc.option = 7;
    _provider = engine_impl::CreateParticlesSystem(desc);
    // Tests reach the system through this global, as the code that makes emitters by name does.
    engine::particles.Set(_provider->GetParticles());
  }
  ~ParticlesSystem() override {
    // The global lets go first, so it does not point at a system that is already destroyed.
    engine::particles.Reset();
    if (_provider.IsAlive()) _provider->Destroy();
  }

  core::singleton_ptr<engine_impl::IParticlesProvider> _provider;
};

TEST_F(ParticlesSystem, MakesEmittersOfKnownNamesOnly) {
  EXPECT_EQ(7, engine_impl::CParticlesSystem::Instance()->GetOption());
  const std::shared_ptr<AEmitter> made = engine::particles->CreateEmitter(std::string("fx"), 3.0f, 4.0f, true);
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(2, made->GetType());
  EXPECT_TRUE(made->IsEmitting());
  EXPECT_EQ(3.0f, made->GetX());
  EXPECT_THAT(Warnings(), IsEmpty());

  // An empty or null name gives null without a warning; a name that is given but unknown is
  // reported.
  EXPECT_EQ(nullptr, engine::particles->CreateEmitter("", 0.0f, 0.0f, true));
  EXPECT_EQ(nullptr, engine::particles->CreateEmitter(nullptr, 0.0f, 0.0f, true));
  EXPECT_THAT(Warnings(), IsEmpty());
  EXPECT_EQ(nullptr, engine::particles->CreateEmitter("smoke", 0.0f, 0.0f, true));
  // This line stands alone: the magic system's own "not found" warning must not come with it.
  EXPECT_THAT(Warnings(), ElementsAre("Particles: fail to create emitter smoke"));
}

TEST_F(ParticlesSystem, WithoutTheMagicSystemNothingIsMade) {
  // Only the magic system goes; the particles system stays and has to answer null for a name that
  // was known until now.
  DestroySystem();
  EXPECT_EQ(nullptr, engine::particles->CreateEmitter("fx", 0.0f, 0.0f, true));
  EXPECT_THAT(Warnings(), ElementsAre("Particles: fail to create emitter fx"));
  EXPECT_THAT(log->Lines("Trace"), ::testing::Contains("Particles system creating..."));
}

}  // namespace
}  // namespace zant::test
