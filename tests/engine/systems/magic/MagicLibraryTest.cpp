// The Magic system over our particle library, with emitter files written here: whole
// emitters loaded, drawn from their atlas, ending by themselves and pre-warmed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MagicFixture.h"
#include "MagicTestFiles.h"
#include "kernel/kernel.h"
#include "support/FakeOsServices.h"
#include "support/TempFolder.h"
#include "systems/IMagicEmitter.h"

namespace zant::test {
namespace {

// Runs the same fixture over the real library. The fixture's fake stays unused and is still owned
// by the fixture, so scripting it has no effect here.
class MagicOnOurLibrary : public MagicFixture {
protected:
  // Writes the emitters into one data file, lists it in the script with a 64 by 64 atlas, and
  // loads that script. Call it once per test, after any change to the store.
  engine_impl::CMagicSystem& Load(const std::string& emitters) {
    files->files["fx.xml"] = ParticleFile(emitters);
    WriteScript({"fx.xml"}, R"(atlas_size="64 64")");
    engine_impl::CMagicSystem& system = MakeSystem(MagicDesc(), platform::CreateParticleLibrary());
    system.Load("particles.xml");
    return system;
  }
};

// Follows a frame's colour from the file through the atlas to the drawn quad: the quad's texture
// coordinates must lead back to a pixel of that colour.
TEST_F(MagicOnOurLibrary, AnEmitterIsDrawnFromItsFramesPlaceInTheAtlas) {
  BurstDesc burst;
  burst.colour = 0xFF336699;
  engine_impl::CMagicSystem& system = Load(BurstEmitter(burst));
  ASSERT_EQ(1u, system.GetAtlases().size());
  // The test owns the emitter. As a local it is destroyed before the fixture takes the system
  // down.
  std::unique_ptr<IMagicEmitter> emitter(system.CreateEmitter("burst"));
  ASSERT_NE(nullptr, emitter);
  emitter->SetPosition({200.0f, 100.0f}, 0);
  emitter->Start(false);
  // Seconds here, while the emitter files count in milliseconds.
  emitter->Update(0.016);
  const std::vector<DrawnQuad> quads = Draw([&] { emitter->Render(); });
  ASSERT_EQ(5u, quads.size());
  EXPECT_EQ(6u, quads[0].dest_blend);
  // The middle of the frame's place holds the frame's colour.
  const DrawnQuad& quad = quads[0];
  const texture_ptr& atlas = system.GetAtlases()[0].texture;
  // Corners 0 and 2 are opposite, so their average is the centre. With u at 0.25 and 0.75 on a 64
  // pixel atlas, x is 32. The centre keeps clear of the frame's edges.
  const int x =
      static_cast<int>((quad.corners[0].u + quad.corners[2].u) * 0.5f * static_cast<float>(atlas->GetWidth()));
  const int y =
      static_cast<int>((quad.corners[0].v + quad.corners[2].v) * 0.5f * static_cast<float>(atlas->GetHeight()));
  const auto* pixels = static_cast<const uint32_t*>(atlas->Lock(true));
  ASSERT_NE(nullptr, pixels);
  // Indexes the locked pixels as rows of exactly the atlas width.
  EXPECT_EQ(0xFF336699u, pixels[y * atlas->GetWidth() + x]);
  atlas->Unlock();
  EXPECT_NEAR(200.0f, (quad.corners[0].x + quad.corners[2].x) * 0.5f, 1.0f);
  EXPECT_THAT(Warnings(), ::testing::IsEmpty());
}

TEST_F(MagicOnOurLibrary, APlayOnceEmitterEndsByItselfAndStartsAgain) {
  BurstDesc burst;  // 100 ms of emitting, particles living 200 ms
  engine_impl::CMagicSystem& system = Load(BurstEmitter(burst));
  std::unique_ptr<IMagicEmitter> emitter(system.CreateEmitter("burst"));
  ASSERT_NE(nullptr, emitter);
  EXPECT_FALSE(emitter->IsLooped());
  emitter->Start(false);
  int elapsed_ms = 0;
  // The 2000 ms limit turns an emitter that does not end into a failed check instead of an endless
  // loop.
  while (emitter->IsEmitting() && elapsed_ms < 2000) {
    emitter->Update(0.010);
    elapsed_ms += 10;
  }
  EXPECT_GE(elapsed_ms, 100);
  // Emission, then the life of the last particle, then one 10 ms step of slack: 310 ms at most.
  EXPECT_LE(elapsed_ms, 100 + 200 + 10);
  EXPECT_TRUE(Draw([&] { emitter->Render(); }).empty());

  // The same object is started again, which shows that ending by itself does not use an emitter
  // up.
  emitter->Start(false);
  EXPECT_TRUE(emitter->IsEmitting());
  emitter->Update(0.010);
  EXPECT_EQ(5u, Draw([&] { emitter->Render(); }).size());
}

TEST_F(MagicOnOurLibrary, PrewarmedEmittersComeAndGoWithoutWritingIntoTheSaveFolder) {
  TempFolder save;
  ScopedOsServices os;
  // A real folder replaces the default, so a file written there would show up in the listing. It
  // must be set before Load creates the system.
  store.folder = save.Path() + "/";
  BurstDesc burst;
  burst.loop = true;
  burst.interval1_ms = 150;  // bursts at 0 and 100, alive at 150
  engine_impl::CMagicSystem& system = Load(BurstEmitter(burst));
  // Repeated so that later emitters are created after earlier ones were destroyed, with the system
  // alive throughout.
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<IMagicEmitter> emitter(system.CreateEmitter("burst"));
    ASSERT_NE(nullptr, emitter);
    emitter->Start(false);
    // Drawn before the first Update, so these particles can only come from pre-warming.
    EXPECT_FALSE(Draw([&] { emitter->Render(); }).empty()) << "pre-warmed particles at once";
    emitter->Update(0.016);
    emitter->Start(true);
  }
  EXPECT_EQ("", save.Listing());
}

}  // namespace
}  // namespace zant::test
