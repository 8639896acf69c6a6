// Packing every loaded emitter's frames into atlases, and each type's place in them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/platform/particles/ParticleFixtures.h"

namespace zant::test {
namespace {

using platform::ParticleAtlas;
using platform::ParticleAtlasJob;
using platform::ParticleEmitterId;

// Builds emitters from short lists of frame sizes and names. The members a and b are set by
// LoadMix, and stay 0 in tests that load their own emitter.
class ParticleAtlasTest : public ParticleLibraryTest {
protected:
  // A type with frames of one size: by file name, or inline when data is given.
  static std::string Type(int w, int h, std::initializer_list<std::string> frames) {
    std::string type = "<ParticleType frame_size=\"" + std::to_string(w) + " " + std::to_string(h) + "\">";
    for (const std::string& frame : frames) {
      // Text with this prefix goes into the data attribute as an inline image; anything else is
      // taken as a file name.
      type += frame.rfind("iVBOR", 0) == 0 ? "<Frame data=\"" + frame + "\"/>" : "<Frame file=\"" + frame + "\"/>";
    }
    return type + "</ParticleType>";
  }
  // Loads an emitter named name with one layer of the types.
  ParticleEmitterId Emitter(const std::string& name, const std::string& types) {
    return Load("<Emitter name=\"" + name + "\"><Layer>" + types + "</Layer></Emitter>", name);
  }
  // Ten frames in five types of different sizes. Both emitters use one.png at 20x20, and the white
  // image appears at two sizes, so sharing and packing are both exercised.
  void LoadMix() {
    a = Emitter("a", Type(20, 20, {"one.png", "two.png", "three.png"}) + Type(10, 30, {kWhitePng, kRedPng}));
    b = Emitter(
        "b", Type(20, 20, {"one.png"}) + Type(24, 12, {"four.png", kWhitePng, "five.png"}) + Type(30, 30, {"six.png"}));
  }
  ParticleEmitterId a = 0;
  ParticleEmitterId b = 0;
};

// True if the gap between the jobs is smaller than padding on both axes. With padding 1, a job at
// x 1 of width 20 reaches to 1 + 20 + 1 = 22, so a neighbour at x 22 is clear and one at 21 is too
// close.
bool Overlap(const ParticleAtlasJob& p, const ParticleAtlasJob& q, int padding) {
  return p.x < q.x + q.width + padding && q.x < p.x + p.width + padding && p.y < q.y + q.height + padding &&
         q.y < p.y + p.height + padding;
}

TEST_F(ParticleAtlasTest, FramesAreInsideApartAndPaddedFromTheEdges) {
  LoadMix();
  for (int padding : {0, 1, 3}) {
    SCOPED_TRACE(padding);
    // Built again on the same library for each padding, so every build has to replace the atlases
    // of the one before.
    library->BuildAtlases(64, 64, padding, 0.1f);
    const auto& atlases = library->Atlases();
    ASSERT_GE(atlases.size(), 2u) << "more frames than one 64x64 atlas holds";
    for (const ParticleAtlas& atlas : atlases) {
      EXPECT_EQ(atlas.width, 64);
      EXPECT_EQ(atlas.height, 64);
      for (size_t i = 0; i < atlas.jobs.size(); ++i) {
        const ParticleAtlasJob& job = atlas.jobs[i];
        EXPECT_GE(job.x, padding);
        EXPECT_GE(job.y, padding);
        EXPECT_LE(job.x + job.width + padding, atlas.width);
        EXPECT_LE(job.y + job.height + padding, atlas.height);
        // Starts at i + 1, so each pair is compared once and no job with itself.
        for (size_t k = i + 1; k < atlas.jobs.size(); ++k) {
          EXPECT_FALSE(Overlap(job, atlas.jobs[k], padding)) << "jobs " << i << " and " << k;
        }
      }
    }
  }
}

TEST_F(ParticleAtlasTest, EachTypeSitsInOneAtlasWithItsFramesUvs) {
  LoadMix();
  EXPECT_EQ(library->AtlasOf({a, 0, 0}), -1) << "before any atlas";
  library->BuildAtlases(64, 64, 1, 0.1f);
  const auto& atlases = library->Atlases();
  for (ParticleEmitterId e : {a, b}) {
    for (uint32_t t = 0; t < library->TypeCount({e, 0}); ++t) {
      // One index for the whole type: all its frames are looked up in this atlas below, so a type
      // spread over two atlases would fail.
      const int atlas = library->AtlasOf({e, 0, t});
      ASSERT_GE(atlas, 0);
      ASSERT_LT(atlas, static_cast<int>(atlases.size()));
      for (uint32_t f = 0; f < library->FrameCount({e, 0, t}); ++f) {
        const platform::ParticleFrameUv uv = library->FrameUv({e, 0, t}, f);
        bool found = false;
        for (const ParticleAtlasJob& job : atlases[atlas].jobs) {
          // Exact comparison is possible because the atlas is 64 pixels wide and high, and
          // dividing small whole numbers by a power of two loses nothing in a float.
          found |= uv.u0 == job.x / 64.0f && uv.v0 == job.y / 64.0f && uv.u1 == (job.x + job.width) / 64.0f &&
                   uv.v1 == (job.y + job.height) / 64.0f;
        }
        EXPECT_TRUE(found) << "emitter " << e << " type " << t << " frame " << f;
      }
    }
  }
  // The type has three frames, so index 9 is out of range and gives zero coordinates.
  EXPECT_EQ(library->FrameUv({a, 0, 0}, 9).u1, 0.0f) << "no such frame";
}

TEST_F(ParticleAtlasTest, IdenticalFramesArePlacedOncePerAtlas) {
  // Six frames in four types, of which two repeat the first type's. A frame is shared when both
  // image and size match, so spark.png at 12x12 gets its own place.
  ParticleEmitterId e = Emitter("e", Type(8, 8, {"spark.png", kWhitePng}) + Type(8, 8, {"spark.png", kWhitePng}) +
                                         Type(8, 8, {kRedPng}) + Type(12, 12, {"spark.png"}));
  library->BuildAtlases(128, 128, 1, 0.1f);
  ASSERT_EQ(library->Atlases().size(), 1u);
  const auto& jobs = library->Atlases()[0].jobs;
  ASSERT_EQ(jobs.size(), 4u) << "spark and white once, red, and spark at another size";
  // Jobs are expected in the order the frames were first met, and each carries either a file name
  // or inline data, with the other left empty.
  EXPECT_EQ(jobs[0].file, "spark.png");
  EXPECT_TRUE(jobs[0].data.empty());
  EXPECT_TRUE(jobs[1].file.empty());
  EXPECT_FALSE(jobs[1].data.empty());
  EXPECT_EQ(jobs[3].width, 12);
  // Frame 1 is the white image in both types, so both must point to the same place.
  const auto uv0 = library->FrameUv({e, 0, 0}, 1);
  const auto uv1 = library->FrameUv({e, 0, 1}, 1);
  EXPECT_EQ(uv0.u0, uv1.u0);
  EXPECT_EQ(uv0.v0, uv1.v0);
}

TEST_F(ParticleAtlasTest, PackingIsTheSameEveryRun) {
  LoadMix();
  library->BuildAtlases(64, 64, 1, 0.1f);
  // Copied, because Atlases returns the library's own list, which the next build changes.
  const std::vector<ParticleAtlas> first = library->Atlases();
  library->BuildAtlases(64, 64, 1, 0.1f);
  const std::vector<ParticleAtlas> again = library->Atlases();
  library = platform::CreateParticleLibrary();  // a fresh library with the same emitters
  LoadMix();
  library->BuildAtlases(64, 64, 1, 0.1f);
  // Compares both the rebuild and the fresh library with the first packing, so neither old state
  // nor a new library may alter the order or the places.
  for (const std::vector<ParticleAtlas>* atlases : {&again, &library->Atlases()}) {
    ASSERT_EQ(atlases->size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      ASSERT_EQ((*atlases)[i].jobs.size(), first[i].jobs.size());
      for (size_t k = 0; k < first[i].jobs.size(); ++k) {
        const ParticleAtlasJob& p = (*atlases)[i].jobs[k];
        const ParticleAtlasJob& q = first[i].jobs[k];
        EXPECT_EQ(std::tie(p.file, p.data, p.x, p.y, p.width, p.height),
                  std::tie(q.file, q.data, q.x, q.y, q.width, q.height));
      }
    }
  }
}

TEST_F(ParticleAtlasTest, AnOversizedFrameShrinksOneThatNeverFitsIsDropped) {
  ParticleEmitterId e = Emitter("e", Type(100, 50, {"big.png"}) + Type(8, 8, {"small.png"}));
  // With 1 px of padding on both sides, 62 of the 64 px are free. The width goes 100, 90, 80, 70,
  // 60 in steps of a tenth of the original, and 60 is the first to fit; the height shrinks alike,
  // from 50 to 30.
  library->BuildAtlases(64, 64, 1, 0.1f);
  ASSERT_EQ(library->Atlases().size(), 1u);
  const auto& big = library->Atlases()[0].jobs[0];
  EXPECT_EQ(big.file, "big.png");
  EXPECT_EQ(big.width, 60) << "100 less four steps of 10";
  EXPECT_EQ(big.height, 30);
  EXPECT_TRUE(warnings.empty());

  library->BuildAtlases(64, 64, 1, 0.0f);  // no shrinking
  // With a shrink of 0 the 100 px frame cannot be made to fit, so its type is dropped with one
  // warning and reports atlas -1 and zero coordinates.
  EXPECT_EQ(WarningsWith("never fit"), 1);
  EXPECT_EQ(library->AtlasOf({e, 0, 0}), -1);
  EXPECT_EQ(library->FrameUv({e, 0, 0}, 0).u1, 0.0f);
  EXPECT_EQ(library->AtlasOf({e, 0, 1}), 0) << "the rest still packs";

  // Cleared so that the count below covers this build alone.
  warnings.clear();
  // Padding of 1 on both sides takes up the whole 2 px, so both types are dropped and no atlas is
  // made.
  library->BuildAtlases(2, 2, 1, 0.5f);  // not even one pixel fits between the padding
  EXPECT_EQ(WarningsWith("never fit"), 2);
  EXPECT_TRUE(library->Atlases().empty());
}

TEST_F(ParticleAtlasTest, ATypesManyFramesShrinkTogetherIntoOneAtlas) {
  ParticleEmitterId e = Emitter("e", Type(30, 30, {"1.png", "2.png", "3.png", "4.png", "5.png"}));
  // At full size two frames fit across, 1 + 30 + 1 + 30 + 1 = 63, and so four in the atlas. The
  // fifth forces the whole type to shrink, as a type may not be split between atlases.
  library->BuildAtlases(64, 64, 1, 0.1f);
  ASSERT_EQ(library->Atlases().size(), 1u);
  EXPECT_EQ(library->Atlases()[0].jobs.size(), 5u);
  EXPECT_LT(library->Atlases()[0].jobs[0].width, 30);
  EXPECT_EQ(library->AtlasOf({e, 0, 0}), 0);
}

}  // namespace
}  // namespace zant::test
