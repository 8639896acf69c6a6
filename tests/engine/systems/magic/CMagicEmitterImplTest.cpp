// Emitter instances of the Magic system on a fake particle library: their life cycle,
// fixed steps, placement, state files and drawing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MagicFixture.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "support/FakeOsServices.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"
#include "systems/magic/impl/CMagicEmitterImpl.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs emitter instances against a fake library that writes each call down as a line of text, and
// compares those lines, or the quads and texels that come out, with the expected ones. Make puts
// one emitter through the whole path of data file, script, load and copy, then empties the record,
// so a test sees just what its instance does afterwards. Two fixtures build on it: one gives the
// fake an atlas so that Render has something to draw from, the other reads texels back from a
// loaded atlas. What the fake is to deliver must be set before the load, because documents and
// atlases are taken from it then.
class MagicInstance : public MagicFixture {
protected:
  // Loads one emitter "fx" as described and answers a fresh instance of it.
  std::unique_ptr<engine_impl::CMagicEmitterImpl> Make(const FakeEmitter& emitter) {
    // The data file and the script that lists it must both exist before Load reads them.
    AddDocument("fx.xml", {emitter});
    WriteScript({"fx.xml"});
    MakeSystem().Load("particles.xml");
    // The cast gives the tests Handle, GetState, GetCarriedTime and GetStateFile of the
    // implementing class. The caller owns the raw pointer, so it goes into a unique_ptr below.
    auto* instance = static_cast<engine_impl::CMagicEmitterImpl*>(magic->CreateEmitter("fx"));
    EXPECT_NE(nullptr, instance);
    // Drops the calls made by loading and copying, so that ElementsAre can list an instance's
    // calls in full.
    fake->calls.clear();
    return std::unique_ptr<engine_impl::CMagicEmitterImpl>(instance);
  }
};

TEST_F(MagicInstance, APlayOnceEmitterStopsByItselfAndStartsAgainFromTheBeginning) {
  FakeEmitter fx = Emitter("fx");
  fx.file_loop = false;
  fx.end_ms = 100.0;
  auto emitter = Make(fx);
  EXPECT_FALSE(emitter->IsEmitting());
  emitter->Start(false);
  EXPECT_TRUE(emitter->IsEmitting());
  // Update takes seconds and the library milliseconds: 0.06 arrives as 60. The first call leaves
  // the emitter at 60 of its 100 ms, the second takes it to 120 and ends it.
  emitter->Update(0.06);
  EXPECT_TRUE(emitter->IsEmitting());
  emitter->Update(0.06);
  EXPECT_FALSE(emitter->IsEmitting());
  const std::string id = std::to_string(emitter->Handle());
  // The last three calls come from the second Update itself, which notices the end and stops the
  // emitter in the same call. They are the same three that Kill sends.
  EXPECT_THAT(fake->calls, ElementsAre("SetInterrupt " + id + " 0", "Update " + id + " 60", "Update " + id + " 60",
                                       "SetInterrupt " + id + " 0", "Restart " + id, "Stop " + id));

  fake->calls.clear();
  emitter->Start(false);
  EXPECT_TRUE(emitter->IsEmitting());
  // The first Start of the fresh instance sent no Restart. This one does, so the effect does not
  // go on from its end.
  EXPECT_THAT(fake->calls, ElementsAre("SetInterrupt " + id + " 0", "Restart " + id));
  emitter->Update(0.06);  // from the beginning again: not over yet
  EXPECT_TRUE(emitter->IsEmitting());
}

TEST_F(MagicInstance, StopEmittingLetsTheParticlesFinishAndKillStopsAtOnce) {
  auto emitter = Make(Emitter("fx"));
  const std::string id = std::to_string(emitter->Handle());
  emitter->StopEmitting();  // stopped: nothing to interrupt
  EXPECT_THAT(fake->calls, IsEmpty());
  emitter->Start(false);
  emitter->StopEmitting();
  EXPECT_EQ(engine_impl::CMagicEmitterImpl::kStopping, emitter->GetState());
  // A stopping emitter still counts as emitting, so IsEmitting cannot tell it from a running one;
  // GetState can.
  EXPECT_TRUE(emitter->IsEmitting());
  EXPECT_TRUE(fake->Interrupted(emitter->Handle()));
  // Start on a stopping emitter clears the interrupt and goes on without a rewind.
  fake->calls.clear();
  emitter->Start(false);
  EXPECT_THAT(fake->calls, ElementsAre("SetInterrupt " + id + " 0"));
  EXPECT_EQ(engine_impl::CMagicEmitterImpl::kEmitting, emitter->GetState());
  // A restart of a running emitter rewinds it.
  fake->calls.clear();
  emitter->Start(true);
  EXPECT_THAT(fake->calls, ElementsAre("Restart " + id));

  fake->calls.clear();
  emitter->Kill();
  EXPECT_FALSE(emitter->IsEmitting());
  // Kill also clears the interrupt and rewinds before it stops, so nothing of the earlier run is
  // left for the next Start.
  EXPECT_THAT(fake->calls, ElementsAre("SetInterrupt " + id + " 0", "Restart " + id, "Stop " + id));
  fake->calls.clear();
  // On a stopped emitter neither a second Kill nor an Update reaches the library, not even with a
  // whole second to advance.
  emitter->Kill();
  emitter->Update(1.0);
  EXPECT_THAT(fake->calls, IsEmpty());
}

TEST_F(MagicInstance, LoopSettingsGoToTheLibrary) {
  FakeEmitter fx = Emitter("fx");
  fx.file_loop = false;
  auto emitter = Make(fx);
  // Before any SetLoop the answer comes from the data file, here file_loop = false.
  EXPECT_FALSE(emitter->IsLooped());
  emitter->SetLoop(true);
  EXPECT_TRUE(emitter->IsLooped());
  emitter->SetLoop(false);
  EXPECT_FALSE(emitter->IsLooped());
  const std::string id = std::to_string(emitter->Handle());
  // Loop on is sent as mode 1 and loop off as mode 2, not as 0.
  EXPECT_THAT(fake->CallsOf("SetLoopMode"), ElementsAre("SetLoopMode " + id + " 1", "SetLoopMode " + id + " 2"));
}

TEST_F(MagicInstance, PlacementSwitchesTheFollowModesOnlyOnChangeAndTurnsTheAngle) {
  auto emitter = Make(Emitter("fx"));
  const std::string id = std::to_string(emitter->Handle());
  // The second argument is the follow mode. An instance begins with mode 0, so this call sends a
  // position and no mode.
  emitter->SetPosition({10.0f, 20.0f}, 0);
  emitter->SetPosition({30.0f, 40.0f}, 1);
  emitter->SetPosition({50.0f, 60.0f}, 1);
  emitter->SetDirection(30.0f, 0);
  emitter->SetDirection(45.0f, 1);
  emitter->SetScale(2.0f);
  emitter->SetRandomMode(0);
  // Seven calls give nine lines, because each change from mode 0 to 1 adds one, sent before the
  // new position or angle. The second position with mode 1 adds none. Angles change sign on the
  // way: 30 arrives as -30.
  EXPECT_THAT(
      fake->calls,
      ElementsAre("SetPosition " + id + " 10 20", "SetFollowPosition " + id + " 1", "SetPosition " + id + " 30 40",
                  "SetPosition " + id + " 50 60", "SetDirection " + id + " -30", "SetFollowDirection " + id + " 1",
                  "SetDirection " + id + " -45", "SetScale " + id + " 2.000000", "SetRandomMode " + id + " 0"));
}

TEST_F(MagicInstance, AFixedStepEmitterAdvancesByWholeStepsOnePerCall) {
  FakeEmitter fx = Emitter("fx");
  fx.interpolation = false;
  fx.step_ms = 20.0;
  auto emitter = Make(fx);
  emitter->Start(false);
  fake->calls.clear();
  const std::string id = std::to_string(emitter->Handle());
  emitter->Update(0.012);  // 12 ms: short of a step
  EXPECT_THAT(fake->CallsOf("Update"), IsEmpty());
  emitter->Update(0.012);  // 24: one step, 4 carried
  // The library gets the step length, 20, and not the 12 ms of the frame or the 24 ms gathered so
  // far.
  EXPECT_THAT(fake->CallsOf("Update"), ElementsAre("Update " + id + " 20"));
  // Compared with a tolerance, since the seconds are floating-point numbers turned into
  // milliseconds and added up.
  EXPECT_NEAR(4.0f, emitter->GetCarriedTime(), 1e-3f);
}

TEST_F(MagicInstance, SlowFramesLeaveAtMostOneStepToCatchUp) {
  FakeEmitter fx = Emitter("fx");
  fx.interpolation = false;
  fx.step_ms = 20.0;
  auto emitter = Make(fx);
  emitter->Start(false);
  // Each frame brings 100 ms but runs at most one step of 20, leaving 80 over. Carried in full,
  // that would grow to 80000 ms after 1000 frames; the carried time must stay within one step
  // instead.
  for (int frame = 0; frame < 1000; ++frame) emitter->Update(0.1);  // 100 ms frames for 100 s
  EXPECT_LE(emitter->GetCarriedTime(), 20.0f);
  fake->calls.clear();
  // Fast frames again: the emitter runs at their pace at once instead of catching up.
  for (int frame = 0; frame < 10; ++frame) emitter->Update(0.001);
  // At most 20 ms carried plus ten frames of 1 ms make 30, which is room for one step of 20 and
  // not for two.
  EXPECT_LE(fake->CallsOf("Update").size(), 1u);
}

TEST_F(MagicInstance, InterpolatedEmittersAdvanceByTheFrameTime) {
  auto emitter = Make(Emitter("fx"));
  emitter->Start(false);
  fake->calls.clear();
  emitter->Update(0.005);
  EXPECT_THAT(fake->CallsOf("Update"), ElementsAre("Update " + std::to_string(emitter->Handle()) + " 5"));
}

TEST_F(MagicInstance, APrewarmedEmitterStartsAtItsPrewarmedStateWithoutLeavingFiles) {
  TempFolder save;
  ScopedOsServices os;
  // State files go into this folder, and the path needs its closing slash because the file name is
  // put straight behind it.
  store.folder = save.Path() + "/";
  FakeEmitter fx = Emitter("fx");
  fx.prewarmed = true;
  auto first = Make(fx);
  auto second = std::unique_ptr<IMagicEmitter>(magic->CreateEmitter("fx"));
  // Making the second instance has added calls to the record again, so it is emptied once more.
  fake->calls.clear();

  first->Start(false);
  const std::string id = std::to_string(first->Handle());
  // A prewarmed emitter goes to its prewarmed state where others would begin from zero, and no
  // Restart is sent.
  EXPECT_THAT(fake->calls, ElementsAre("SetInterrupt " + id + " 0", "GoToPrewarmed " + id));
  const std::string state_file = first->GetStateFile();
  // rfind with position 0 looks at the very start alone, so this is a test for the prefix.
  EXPECT_EQ(0u, state_file.rfind(save.Path() + "/mp_", 0)) << state_file;
  first->Start(true);
  // A restart keeps the file name, so one instance does not gather several files.
  EXPECT_EQ(state_file, first->GetStateFile());
  second->Start(false);
  // Each instance has a file name of its own; with a shared one, the second would write over the
  // state of the first.
  EXPECT_NE(state_file, static_cast<engine_impl::CMagicEmitterImpl&>(*second).GetStateFile());

  first.reset();
  second.reset();
  // The folder is listed after both instances are gone, since a state file must not outlive its
  // instance.
  EXPECT_EQ("", save.Listing());
}

TEST_F(MagicInstance, InstancesCopyAndFreeTheirOwnLibraryEmitter) {
  auto emitter = Make(Emitter("fx"));
  // The handle is kept aside because the instance cannot be asked once it is destroyed.
  const platform::ParticleEmitterId handle = emitter->Handle();
  EXPECT_TRUE(fake->Has(handle));
  emitter.reset();
  EXPECT_FALSE(fake->Has(handle));
  EXPECT_TRUE(fake->Has(1));  // the loaded emitter stays
}

TEST_F(MagicInstance, AnInstanceThatOutlivesTheSystemDoesNothing) {
  auto emitter = Make(Emitter("fx"));
  emitter->Start(false);
  // From here the instance's own state is the evidence: a Kill that took effect would turn
  // IsEmitting false.
  DestroySystem();
  emitter->Update(0.1);
  emitter->Render();
  emitter->Kill();
  EXPECT_TRUE(emitter->IsEmitting());  // nothing reached a library that is gone
  // The destructor, too, has to cope without the library emitter it would otherwise free.
  emitter.reset();
}

// --- Drawing.

platform::ParticleQuad Particle(float x, float y, uint32_t argb, uint32_t frame) {
  platform::ParticleQuad quad;
  // The corners run around a square of side 10, in the order in which the vertices are checked:
  // Particle(100, 100, ...) gives (100, 100), (110, 100), (110, 110) and (100, 110).
  const float xs[4] = {x, x + 10, x + 10, x}, ys[4] = {y, y, y + 10, y + 10};
  for (int k = 0; k < 4; ++k) {
    quad.x[k] = xs[k];
    quad.y[k] = ys[k];
  }
  quad.argb = argb;
  quad.frame = frame;
  return quad;
}

class MagicDrawing : public MagicInstance {
protected:
  // Set in the constructor because Make loads the script, and atlases are built during that load.
  // The job list is empty: these tests look at vertices, and u and v come from the frames of each
  // type.
  MagicDrawing() { fake->atlases = {{64, 64, {}}}; }
};

TEST_F(MagicDrawing, TransparencyScalesTheParticlesAlpha) {
  FakeEmitter fx = Emitter("fx");
  fx.layers[0][0].frames = {{0.0f, 0.0f, 0.5f, 0.5f}};
  fx.layers[0][0].particles = {Particle(100, 100, 0xC8336699, 0)};
  auto emitter = Make(fx);
  emitter->Start(false);
  struct Case {
    float transparency;
    uint32_t colour;
  };
  // Alpha is multiplied by 1 - transparency: 0xC8 is 200, and 200 * 0.25 = 50 = 0x32. The colour
  // bytes stay as they are, and at 1.0 the quad is still drawn, with alpha 0.
  for (const Case& c : {Case{0.0f, 0xC8336699}, Case{0.75f, 0x32336699}, Case{1.0f, 0x00336699}}) {
    SCOPED_TRACE(c.transparency);
    emitter->SetTransparency(c.transparency);
    const std::vector<DrawnQuad> quads = Draw([&] { emitter->Render(); });
    ASSERT_EQ(1u, quads.size());
    for (const platform::DrawnVertex& corner : quads[0].corners) EXPECT_EQ(c.colour, corner.colour);
  }
}

// A turned particle: every corner has its own x and y, and each vertex takes its own
// corner's place beside the frame's u and v in the same order.
TEST_F(MagicDrawing, EachVertexTakesItsOwnCornersPlace) {
  FakeEmitter fx = Emitter("fx");
  fx.layers[0][0].frames = {{0.25f, 0.5f, 0.75f, 1.0f}};
  platform::ParticleQuad turned = Particle(0, 0, 0xFF102030, 0);
  // No number occurs twice among these eight, so swapping two corners, or x with y, makes a check
  // fail.
  const float xs[4] = {50.0f, 61.0f, 52.0f, 41.0f}, ys[4] = {10.0f, 21.0f, 32.0f, 23.0f};
  std::copy(xs, xs + 4, turned.x);
  std::copy(ys, ys + 4, turned.y);
  // Two in a row share a look, so the second goes the way of a run.
  fx.layers[0][0].particles = {turned, turned};
  auto emitter = Make(fx);
  emitter->Start(false);
  const std::vector<DrawnQuad> quads = Draw([&] { emitter->Render(); });
  ASSERT_EQ(2u, quads.size());
  const float us[4] = {0.25f, 0.75f, 0.75f, 0.25f}, vs[4] = {0.5f, 0.5f, 1.0f, 1.0f};
  for (const DrawnQuad& quad : quads) {
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(xs[k], quad.corners[k].x);
      EXPECT_EQ(ys[k], quad.corners[k].y);
      EXPECT_EQ(us[k], quad.corners[k].u);
      EXPECT_EQ(vs[k], quad.corners[k].v);
      EXPECT_EQ(0xFF102030u, quad.corners[k].colour);
    }
  }
}

TEST_F(MagicDrawing, EachTypeDrawsItsOwnFramesAndSkipsIndicesOutside) {
  FakeEmitter fx = Emitter("fx");
  FakeType first, second;
  first.frames = {{0.0f, 0.0f, 0.25f, 0.25f}};
  first.particles = {Particle(10, 10, 0xFFFFFFFF, 0), Particle(20, 10, 0xFFFFFFFF, 1)};
  second.frames = {{0.5f, 0.5f, 0.75f, 0.75f}, {0.0f, 0.0f, 0.0f, 0.0f}};  // its second frame was dropped
  second.particles = {Particle(30, 10, 0xFFFFFFFF, 0), Particle(40, 10, 0xFFFFFFFF, 1)};
  FakeType no_frames;
  no_frames.atlas = -1;
  no_frames.particles = {Particle(50, 10, 0xFFFFFFFF, 0)};
  // Two of the five particles remain. The one at 20 asks for frame 1 of a type with a single
  // frame, the one at 40 for an all-zero frame, and the one at 50 belongs to a type without an
  // atlas.
  fx.layers = {{first}, {second, no_frames}};
  auto emitter = Make(fx);
  emitter->Start(false);
  const std::vector<DrawnQuad> quads = Draw([&] { emitter->Render(); });
  // The last layer first; per particle its own type's frame.
  ASSERT_EQ(2u, quads.size());
  EXPECT_EQ(30.0f, quads[0].corners[0].x);
  EXPECT_EQ(0.5f, quads[0].corners[0].u);
  EXPECT_EQ(0.75f, quads[0].corners[2].v);
  EXPECT_EQ(10.0f, quads[1].corners[0].x);
  EXPECT_EQ(0.0f, quads[1].corners[0].u);
  EXPECT_EQ(0.25f, quads[1].corners[2].u);
  // A stopped emitter draws nothing.
  emitter->Kill();
  EXPECT_THAT(Draw([&] { emitter->Render(); }), IsEmpty());
}

TEST_F(MagicDrawing, ATypeLargerThanTheBatchDrawsEveryParticleInOrderAcrossFlushes) {
  // Written straight into the batch: runs of a dropped frame and batch boundaries in the
  // middle of a run must neither lose nor repeat a particle.
  FakeEmitter fx = Emitter("fx");
  FakeType crowd;
  crowd.frames = {{0.0f, 0.0f, 0.25f, 0.25f}, {0.0f, 0.0f, 0.0f, 0.0f}};
  std::vector<float> expected;
  for (int i = 0; i < 4500; ++i) {
    // Each tenth particle, 9, 19 and so on, takes the dropped frame: 450 of 4500, which leaves
    // 4050 to draw.
    const uint32_t frame = i % 10 == 9 ? 1u : 0u;
    // x is the particle's own number, so a lost, repeated or misplaced one shows in the list. The
    // colour changes at 3000, after 2700 drawn quads, so a new run begins in the middle of a
    // batch.
    crowd.particles.push_back(Particle(static_cast<float>(i), 10, i < 3000 ? 0xFFFFFFFF : 0xFF808080, frame));
    if (frame == 0) expected.push_back(static_cast<float>(i));
  }
  fx.layers = {{crowd}};
  auto emitter = Make(fx);
  emitter->Start(false);
  const std::vector<DrawnQuad> quads = Draw([&] { emitter->Render(); });
  std::vector<float> drawn;
  int pads = 0;
  for (const DrawnQuad& quad : quads) {
    // Both colours of the crowd have full alpha, so alpha 0 marks padding and nothing else.
    if ((quad.corners[0].colour >> 24) == 0) {
      ++pads;  // the transparent quad that ends each long batch
      continue;
    }
    drawn.push_back(quad.corners[0].x);
  }
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(pads, 2) << "4050 quads: two full batches, padded, and one of 50";
}

TEST_F(MagicDrawing, AdditiveParticlesLeaveTheSharedRenderStateAlone) {
  FakeEmitter fx = Emitter("fx");
  fx.layers[0][0].additive = true;
  fx.layers[0][0].frames = {{0.0f, 0.0f, 0.5f, 0.5f}};
  fx.layers[0][0].particles = {Particle(100, 100, 0xFFFFFFFF, 0)};
  auto emitter = Make(fx);
  emitter->Start(false);
  CSprite after(magic->GetAtlases()[0].texture, core::rect(0, 0, 16, 16), 300, 300, 0, 0, 0);

  // The sprite is drawn in the same pass right behind the emitter, so a blend mode left behind by
  // the particles would show on it.
  const std::vector<DrawnQuad> quads = Draw([&] {
    emitter->Render();
    after.Render();
  });
  ASSERT_EQ(2u, quads.size());
  EXPECT_EQ(2u, quads[0].dest_blend);  // one: additive
  EXPECT_EQ(5u, quads[1].src_blend);   // source alpha
  EXPECT_EQ(6u, quads[1].dest_blend);  // inverse source alpha
  // State 1 still equals a default RenderState; the additive blend sits in a state of its own,
  // whose number the system gives.
  EXPECT_TRUE(kernel::graphics->GetRenderState(1) == RenderState());
  EXPECT_EQ(2, kernel::graphics->GetRenderState(magic->GetAdditiveState()).dest_blend);
}

// --- Atlases.

class MagicAtlasTexels : public MagicInstance {
protected:
  // The atlas texel (x, y) as BGRA.
  std::vector<uint8_t> Texel(int x, int y) {
    const texture_ptr& atlas = magic->GetAtlases().at(0).texture;
    const auto* pixels = static_cast<const uint8_t*>(atlas->Lock(true));
    // Four bytes per texel, rows one atlas width apart: in an atlas 64 wide, texel (21, 5) begins
    // at byte (5 * 64 + 21) * 4 = 1364.
    const uint8_t* texel = pixels + (static_cast<size_t>(y) * atlas->GetWidth() + x) * 4;
    // The bytes are copied out before Unlock, because the pointer belongs to the locked texture.
    std::vector<uint8_t> bgra(texel, texel + 4);
    atlas->Unlock();
    return bgra;
  }
  static std::vector<uint8_t> Bgra(const BgraImage& image, int x, int y) {
    const uint8_t* at = image.At(x, y);
    return {at[0], at[1], at[2], at[3]};
  }
};

TEST_F(MagicAtlasTexels, FramesOfTheirOwnSizeAreCopiedRowByRow) {
  // 20 × 12: the loaded frame is padded to 32 × 16, so its rows are 32 texels apart.
  const BgraImage image = BgraImage::Pattern(20, 12);
  const std::vector<uint8_t> png = EncodePng(image);
  files->files["Particles/disc.png"] = std::string(png.begin(), png.end());
  platform::ParticleAtlasJob inline_job;
  inline_job.data = png;
  inline_job.x = 1;
  inline_job.y = 1;
  inline_job.width = 20;
  inline_job.height = 12;
  // The same picture a second time, now by file name instead of inline bytes. The script's
  // texture_folder goes in front, so "disc.png" is read as "Particles/disc.png".
  platform::ParticleAtlasJob file_job = inline_job;
  file_job.data.clear();
  file_job.file = "disc.png";
  file_job.x = 30;
  fake->atlases = {{64, 32, {inline_job, file_job}}};
  AddDocument("fx.xml", {Emitter("fx")});
  WriteScript({"fx.xml"}, R"(texture_folder="Particles/")");
  MakeSystem().Load("particles.xml");

  // First, middle and last row and column. A copy that took the rows to be 20 texels apart would
  // be right in row 0 and wrong in rows 5 and 11.
  for (int y : {0, 5, 11})
    for (int x : {0, 7, 19}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(Bgra(image, x, y), Texel(1 + x, 1 + y));
      EXPECT_EQ(Bgra(image, x, y), Texel(30 + x, 1 + y));
    }
  // The padding around frames stays transparent.
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), Texel(0, 0));
  // The inline frame fills columns 1 to 20, so column 21 is the first one beyond it.
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), Texel(21, 5));
}

TEST_F(MagicAtlasTexels, FramesOfAnotherSizeAreScaledNearestNeighbour) {
  const BgraImage image = BgraImage::Pattern(8, 8);
  platform::ParticleAtlasJob larger;
  larger.data = EncodePng(image);
  larger.width = 16;
  larger.height = 16;
  // The same 8 × 8 picture again, shrunk to 4 × 4 and set at column 20, clear of the larger frame
  // in columns 0 to 15.
  platform::ParticleAtlasJob smaller = larger;
  smaller.x = 20;
  smaller.width = 4;
  smaller.height = 4;
  fake->atlases = {{32, 32, {larger, smaller}}};
  AddDocument("fx.xml", {Emitter("fx")});
  WriteScript({"fx.xml"});
  MakeSystem().Load("particles.xml");

  // Twice the size: each source texel covers 2 × 2; half the size: every other one.
  for (int y = 0; y < 16; y += 3)
    for (int x = 0; x < 16; x += 3) EXPECT_EQ(Bgra(image, x / 2, y / 2), Texel(x, y)) << x << "," << y;
  // Column 3 of the small frame takes source column 6; odd source rows and columns do not appear
  // in it.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Bgra(image, x * 2, y * 2), Texel(20 + x, y)) << x << "," << y;
}

}  // namespace
}  // namespace zant::test
