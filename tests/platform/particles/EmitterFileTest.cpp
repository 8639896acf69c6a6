// Opening emitter files: what is one, folders, loading, and what outlives the files.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/particles/ParticleFixtures.h"

namespace zant::test {
namespace {

using platform::ParticleEmitterId;
using platform::ParticleFileId;
using platform::ParticleOpenResult;

class EmitterFileTest : public ParticleLibraryTest {};

TEST_F(EmitterFileTest, AnythingButAParticleFileIsNotAnEmitterFile) {
  // The explicit length keeps the bytes behind the embedded zero; built from a plain C string, the
  // text would end after three bytes.
  const std::string garbage("\x89\x01\xff\x00garbage\x7f<<", 15);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage bytes", garbage},
      {"another root", "<ResourceScript><Particles/></ResourceScript>"},
      {"empty", ""},
      {"spaces only", "   \n"},
      {"cut short", "<ParticleFile version=\"1\"><Emitter name=\"a\">"},
      {"plain text", "ParticleFile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An arbitrary value that is not 0, so that any write to the output on failure would be
    // noticed.
    ParticleFileId file = 99;
    EXPECT_EQ(library->OpenFile(c.bytes.data(), c.bytes.size(), file), ParticleOpenResult::NotEmitterFile);
    EXPECT_EQ(file, 99u) << "no file id is handed out";
    EXPECT_FALSE(library->LastOpenError().empty());
  }
  const std::string good = ParticleFile(kSparks);
  ParticleFileId file = 0;
  EXPECT_EQ(library->OpenFile(good.data(), good.size(), file), ParticleOpenResult::Ok);
  EXPECT_NE(file, 0u);
  // A successful open also clears the error left by the failures above, so LastOpenError describes
  // the latest attempt only.
  EXPECT_TRUE(library->LastOpenError().empty());
}

TEST_F(EmitterFileTest, TheBytesAreCopied) {
  std::string text = ParticleFile(kSparks);
  ParticleFileId file = 0;
  ASSERT_EQ(library->OpenFile(text.data(), text.size(), file), ParticleOpenResult::Ok);
  // Overwrites the caller's buffer between opening and loading. LoadEmitter works on the file
  // later, so a library that kept only the pointer would find no emitter now.
  std::fill(text.begin(), text.end(), 'x');
  EXPECT_NE(library->LoadEmitter(file, "sparks"), 0u);
}

TEST_F(EmitterFileTest, FoldersListInDocumentOrderAndTheFirstOfEqualNamesWins) {
  // Each emitter has its own duration, which later tells equal names apart. Both dup and inner
  // occur twice in fx.
  ParticleFileId file = Open(ParticleFile(R"(
      <Emitter name="top" duration_ms="100"/>
      <Folder name="fx">
        <Emitter name="dup" duration_ms="200"/>
        <Folder name="inner"><Emitter name="deep" duration_ms="300"/></Folder>
        <Emitter name="dup" duration_ms="250"/>
        <Folder name="inner"><Emitter name="other" duration_ms="350"/></Folder>
      </Folder>
      <Emitter name="last" duration_ms="400"/>)"));
  auto root = library->ListFolder(file, "");
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root[0].name, "top");
  EXPECT_TRUE(root[0].is_emitter);
  EXPECT_EQ(root[1].name, "fx");
  EXPECT_FALSE(root[1].is_emitter);
  EXPECT_EQ(root[2].name, "last");

  auto fx = library->ListFolder(file, "fx");
  // Listing hides no duplicates: both emitters and both folders appear, in the order of the file.
  // Only lookup by path settles on one of them.
  ASSERT_EQ(fx.size(), 4u);
  EXPECT_EQ(fx[0].name, "dup");
  EXPECT_EQ(fx[1].name, "inner");
  EXPECT_EQ(fx[2].name, "dup");
  EXPECT_EQ(fx[3].name, "inner");

  auto inner = library->ListFolder(file, "fx/inner");
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].name, "deep") << "the first folder of a name";

  // 200 belongs to the first dup; the second one would answer 250.
  EXPECT_EQ(library->DurationMs(library->LoadEmitter(file, "fx/dup")), 200.0);
  EXPECT_EQ(library->DurationMs(library->LoadEmitter(file, "fx/inner/deep")), 300.0);
  EXPECT_EQ(library->Name(library->LoadEmitter(file, "fx/inner/deep")), "deep");
  // This emitter lies in the second inner folder. The path resolves to the first one, and the
  // search does not go on to the other.
  EXPECT_EQ(library->LoadEmitter(file, "fx/inner/other"), 0u);
  EXPECT_EQ(library->LoadEmitter(file, "deep"), 0u) << "emitters are found by their path";
  EXPECT_EQ(library->LoadEmitter(file, "fx"), 0u) << "a folder is no emitter";
  EXPECT_TRUE(library->ListFolder(file, "nowhere").empty());
  // An id that was never handed out gives an empty list, just as an unknown folder does.
  EXPECT_TRUE(library->ListFolder(file + 1, "").empty());
}

TEST_F(EmitterFileTest, LoadedEmittersOutliveTheFilesAndIdsAreNotReused) {
  ParticleFileId file = Open(ParticleFile(kSparks));
  ParticleEmitterId e = library->LoadEmitter(file, "sparks");
  library->CloseAllFiles();
  // Closing invalidates the file id at once, while the emitter loaded from it keeps its name and
  // goes on emitting below.
  EXPECT_EQ(library->LoadEmitter(file, "sparks"), 0u);
  EXPECT_TRUE(library->ListFolder(file, "").empty());
  EXPECT_EQ(library->Name(e), "sparks");
  EXPECT_TRUE(library->Update(e, 16.0));
  EXPECT_EQ(library->LivingCount(e), 40u);

  // Has to be made before Unload, since an unloaded id can no longer be duplicated.
  ParticleEmitterId copy = library->Duplicate(e);
  library->Unload(e);
  // A stale emitter id is harmless: it answers an empty name, false from Update and 0 from
  // Duplicate.
  EXPECT_EQ(library->Name(e), "");
  EXPECT_FALSE(library->Update(e, 16.0));
  EXPECT_EQ(library->Duplicate(e), 0u);
  ParticleFileId again = Open(ParticleFile(kSparks));
  EXPECT_NE(again, file);
  // Greater than the newest id so far, not merely different: numbers keep rising, so an id kept
  // from an unloaded emitter cannot come to mean a new one.
  EXPECT_GT(library->LoadEmitter(again, "sparks"), copy);
}

TEST_F(EmitterFileTest, DuplicateCopiesSettingsAndBindingAndIsRestarted) {
  ParticleEmitterId e = Load(kFountain, "fountain");
  EXPECT_FALSE(library->Interpolation(e)) << "as the file says";
  EXPECT_EQ(library->StepMs(e), 20.0);
  // Set through calls after loading, so a copy made by reading the file's settings again would
  // fail below: the file says false here.
  library->SetInterpolation(e, true);
  library->SetLoopMode(e, platform::kParticlePlayOnce);
  library->SetFollowPosition(e, true);
  library->SetFollowDirection(e, true);
  // The index names emitter, layer and type in that order. Only layer 1 gets a texture, so layer 0
  // can show the unset value.
  library->SetTextureId({e, 1, 0}, 7);
  library->GoToPrewarmed(e);

  ParticleEmitterId copy = library->Duplicate(e);
  ASSERT_NE(copy, 0u);
  EXPECT_EQ(library->Name(copy), "fountain");
  EXPECT_TRUE(library->Interpolation(copy));
  EXPECT_EQ(library->LoopMode(copy), platform::kParticlePlayOnce);
  EXPECT_TRUE(library->FollowPosition(copy));
  EXPECT_TRUE(library->FollowDirection(copy));
  EXPECT_EQ(library->TextureId({copy, 1, 0}), 7);
  EXPECT_EQ(library->TextureId({copy, 0, 0}), -1) << "unset";
  // The copy takes over settings but no particles; it begins empty even though the original was
  // moved ahead just before.
  EXPECT_EQ(library->LivingCount(copy), 0u);
  EXPECT_EQ(library->LayerCount(copy), 2u);
  EXPECT_EQ(library->TypeCount({copy, 1}), 1u);
  // A layer out of range gives the same -1 as a type without a texture, so callers cannot tell the
  // two apart by this value.
  EXPECT_EQ(library->TextureId({copy, 5, 0}), -1) << "no such layer";
}

}  // namespace
}  // namespace zant::test
