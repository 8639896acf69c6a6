// Loading the particles script and its data files into the Magic system, on a fake
// particle library that writes its calls down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MagicFixture.h"
#include "kernel/kernel.h"
#include "systems/IMagicEmitter.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Follows the particles script from file to usable emitters. OpenScript reads the list of data
// files and answers their number, LoadFiles reads them in slices, and after the last one the
// atlases are built, the library's files closed and the emitter names made known; Load does all
// this in one call. CreateEmitter then copies a loaded emitter by name. Most checks read the calls
// that the fake library wrote down or the warnings in the log, so the order of lines matters.
class MagicLoading : public MagicFixture {
protected:
  // Five data files of one emitter each, "e1" to "e5".
  void FiveFiles() {
    std::vector<std::string> names;
    for (int i = 1; i <= 5; ++i) {
      const std::string file = "fx" + std::to_string(i) + ".xml";
      AddDocument(file, {Emitter("e" + std::to_string(i))});
      names.push_back(file);
    }
    WriteScript(names);
  }
};

TEST_F(MagicLoading, SlicedLoadingOpensEachFileOnceAndFinishesAfterTheLast) {
  FiveFiles();
  engine_impl::CMagicSystem& system = MakeSystem();
  ASSERT_EQ(5u, system.OpenScript("particles.xml"));

  // The number is how far to get in the list, not how many more files to read. After LoadFiles(3),
  // LoadFiles(2) opens nothing and LoadFiles(5) opens the two that remain.
  system.LoadFiles(3);
  EXPECT_EQ(3u, fake->CallsOf("OpenFile").size());
  EXPECT_THAT(fake->CallsOf("BuildAtlases"), IsEmpty());
  EXPECT_FALSE(system.HasEmitter("e1"));  // names exist once the last file is read

  system.LoadFiles(2);
  EXPECT_EQ(3u, fake->CallsOf("OpenFile").size());

  system.LoadFiles(5);
  EXPECT_THAT(fake->CallsOf("OpenFile"),
              ElementsAre("OpenFile doc:fx1.xml", "OpenFile doc:fx2.xml", "OpenFile doc:fx3.xml",
                          "OpenFile doc:fx4.xml", "OpenFile doc:fx5.xml"));
  // This script gives no atlas_size, so 1024 by 1024 is the default.
  EXPECT_THAT(fake->CallsOf("BuildAtlases"), ElementsAre("BuildAtlases 1024 1024 1 1"));
  EXPECT_THAT(fake->CallsOf("CloseAllFiles"), ElementsAre("CloseAllFiles"));
  for (const char* name : {"e1", "e2", "e3", "e4", "e5"}) EXPECT_TRUE(system.HasEmitter(name)) << name;
  EXPECT_THAT(log->Lines("Trace"), ::testing::Contains("Particles (magic): create atlases..."));

  // Finished: the script's files are done with.
  system.LoadFiles(5);
  // Asking again for all five neither reads a file nor builds atlases a second time.
  EXPECT_EQ(5u, fake->CallsOf("OpenFile").size());
  EXPECT_EQ(1u, fake->CallsOf("BuildAtlases").size());
}

TEST_F(MagicLoading, ASecondScriptStartsItsOwnCount) {
  AddDocument("a1.xml", {Emitter("a1")});
  AddDocument("a2.xml", {Emitter("a2")});
  AddDocument("a3.xml", {Emitter("a3")});
  AddDocument("b1.xml", {Emitter("b1")});
  WriteScript({"a1.xml", "a2.xml", "a3.xml"}, "", "a.xml");
  WriteScript({"b1.xml"}, "", "b.xml");
  engine_impl::CMagicSystem& system = MakeSystem();
  system.OpenScript("a.xml");
  // Stops one short of the end, so the first script is still unfinished when the second is opened.
  system.LoadFiles(2);
  // The answer counts the new script's files alone. LoadFiles begins at its first file again, and
  // a3.xml, not read so far, stays unread.
  ASSERT_EQ(1u, system.OpenScript("b.xml"));
  system.LoadFiles(1);
  EXPECT_THAT(fake->CallsOf("OpenFile"),
              ElementsAre("OpenFile doc:a1.xml", "OpenFile doc:a2.xml", "OpenFile doc:b1.xml"));
  EXPECT_TRUE(system.HasEmitter("b1"));
  // The script of a1 never got to its end, yet a1 can be found once the second script is finished.
  EXPECT_TRUE(system.HasEmitter("a1"));  // loaded emitters stay
}

TEST_F(MagicLoading, BadDataFilesAreWarnedAboutAndTheRestLoad) {
  AddDocument("good1.xml", {Emitter("good1")});
  AddDocument("good2.xml", {Emitter("good2")});
  files->files["other.xml"] = "<html/>";    // readable, not an emitter file
  files->files["broken.bin"] = "\x01\x02";  // the library fails on it
  files->files["empty.xml"] = "";
  // The good files stand first and last, so good2 shows that loading goes on past each bad one.
  WriteScript({"good1.xml", "other.xml", "", "missing.xml", "broken.bin", "empty.xml", "good2.xml"});
  engine_impl::CMagicSystem& system = MakeSystem();
  system.Load("particles.xml");

  // Warnings come in script order. A readable file of the wrong kind gets two, one for its format
  // and one for not being opened; the others get one each.
  EXPECT_THAT(
      Warnings(),
      ElementsAre("Particles (magic): file other.xml has incorrect format.",
                  "Particles (magic): can't open file other.xml", "Particles (magic): can't open file missing.xml",
                  "Particles (magic): can't open file broken.bin", "Particles (magic): can't open file empty.xml"));
  EXPECT_TRUE(system.HasEmitter("good1"));
  EXPECT_TRUE(system.HasEmitter("good2"));
  // The empty name is skipped before any read.
  EXPECT_THAT(files->reads, ::testing::Not(::testing::Contains("")));
}

TEST_F(MagicLoading, AScriptThatCannotBeHadLeavesTheSystemEmpty) {
  struct Case {
    const char* name;
    const char* text;  // null: no such file
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"malformed", "<ResourceScript><Particles><Magic>"},
      {"without a Magic element", "<ResourceScript><Particles/></ResourceScript>"},
  };
  AddDocument("fx.xml", {Emitter("spark")});
  engine_impl::CMagicSystem& system = MakeSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round ends with a CreateEmitter that warns too, so the log is emptied before the next
    // one.
    log->Clear();
    // The first case writes nothing, so the file is really missing then; later cases put their
    // text under the same name.
    if (c.text) files->files["particles.xml"] = c.text;
    EXPECT_EQ(0u, system.OpenScript("particles.xml"));
    // With no script open, even a large number reads no files and builds no atlases.
    system.LoadFiles(100);
    // The XML cache says what was wrong with the file before.
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ("Particles (magic): can't open resource script particles.xml", Warnings().back());
    EXPECT_THAT(fake->CallsOf("OpenFile"), IsEmpty());
    EXPECT_THAT(fake->CallsOf("BuildAtlases"), IsEmpty());
    // The data file with "spark" does exist, but without a script to list it, the emitter stays
    // unknown.
    EXPECT_EQ(nullptr, system.CreateEmitter("spark"));
  }
}

TEST_F(MagicLoading, TheScriptSetsAtlasSizeSignatureAndTextureFolder) {
  AddDocument("fx.xml", {Emitter("spark")});
  WriteScript({"fx.xml"}, R"(signature="Zq" atlas_size="256 128" texture_folder="Particles/")");
  engine_impl::CMagicSystem& system = MakeSystem();
  system.Load("particles.xml");
  // Just the first character of "Zq" is kept.
  EXPECT_EQ('Z', system.GetSignature());
  EXPECT_THAT(fake->CallsOf("BuildAtlases"), ElementsAre("BuildAtlases 256 128 1 1"));
}

TEST_F(MagicLoading, NestedFoldersAreWalkedAndTheFirstOfEqualNamesWins) {
  // An emitter is known by the last part of its path: "fx/inner/deep" as "deep", and "fx/spark" as
  // "spark", which the second file uses as well.
  AddDocument("one.xml", {Emitter("top"), Emitter("fx/inner/deep"), Emitter("fx/spark")});
  AddDocument("two.xml", {Emitter("spark")});
  WriteScript({"one.xml", "two.xml"});
  engine_impl::CMagicSystem& system = MakeSystem();
  system.Load("particles.xml");
  EXPECT_THAT(fake->CallsOf("LoadEmitter"),
              ElementsAre("LoadEmitter top", "LoadEmitter fx/inner/deep", "LoadEmitter fx/spark", "LoadEmitter spark"));
  EXPECT_TRUE(system.HasEmitter("deep"));
  // Ids run in load order: top 1, deep 2, fx/spark 3, the second file's spark 4.
  std::unique_ptr<IMagicEmitter> spark(system.CreateEmitter("spark"));
  ASSERT_NE(nullptr, spark);
  // Both sparks are loaded, but the name leads to the earlier one, so the copy is made from 3 and
  // not from 4.
  EXPECT_THAT(fake->CallsOf("Duplicate"), ElementsAre("Duplicate 3"));
}

TEST_F(MagicLoading, EveryLoadedEmitterGetsTheSystemsModes) {
  struct Case {
    int interpolation, loop_mode, position_mode;
    std::vector<std::string> calls;
  };
  // Interpolation 0 sends no call and leaves the emitter's own setting, 1 switches it on and 3
  // off. The loop mode goes through unchanged. Position mode 1 turns both follow modes on, while 0
  // and 2 turn both off.
  const Case cases[] = {
      {0, 0, 0, {"SetLoopMode 1 0", "SetFollowPosition 1 0", "SetFollowDirection 1 0"}},
      {1, 2, 1, {"SetInterpolation 1 1", "SetLoopMode 1 2", "SetFollowPosition 1 1", "SetFollowDirection 1 1"}},
      {3, 1, 2, {"SetInterpolation 1 0", "SetLoopMode 1 1", "SetFollowPosition 1 0", "SetFollowDirection 1 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interpolation);
    auto library = std::make_unique<FakeParticleLibrary>();
    library->documents["doc"] = {Emitter("spark")};
    files->files["fx.xml"] = "doc";
    WriteScript({"fx.xml"});
    MagicDesc desc;
    desc.interpolation = c.interpolation;
    desc.loop_mode = c.loop_mode;
    desc.position_mode = c.position_mode;
    // The system takes the library over, so a plain pointer is kept for reading its calls
    // afterwards.
    FakeParticleLibrary* library_calls = library.get();
    MakeSystem(desc, std::move(library)).Load("particles.xml");
    std::vector<std::string> setup;
    // Picks the setup calls out of all that loading causes. The prefix "SetFollow" takes in both
    // position and direction.
    for (const std::string& call : library_calls->calls)
      if (call.rfind("SetInterpolation", 0) == 0 || call.rfind("SetLoopMode", 0) == 0 ||
          call.rfind("SetFollow", 0) == 0)
        setup.push_back(call);
    EXPECT_EQ(c.calls, setup);
    // Ends the round's system before the next is made. The library goes with it, so its calls have
    // to be compared before this.
    DestroySystem();
  }
}

TEST_F(MagicLoading, AScriptInTheDescriptionIsLoadedAtCreation) {
  AddDocument("fx.xml", {Emitter("spark")});
  WriteScript({"fx.xml"});
  MagicDesc desc;
  desc.script = "particles.xml";
  // Nobody calls Load here: the emitter is known as soon as the system has been made.
  EXPECT_TRUE(MakeSystem(desc).HasEmitter("spark"));
  EXPECT_THAT(log->Lines("Trace"), ::testing::Contains("Magic particles system creating..."));
  DestroySystem();
  EXPECT_THAT(log->Lines("Trace"), ::testing::Contains("Magic particles system destroying..."));
}

TEST_F(MagicLoading, WithoutALibraryNoSystemIsMade) {
  // No library gives an empty pointer, and the check below makes sure that no half-made system
  // stays alive.
  EXPECT_TRUE(engine_impl::CreateMagicSystem(MagicDesc(), nullptr).IsEmpty());
  EXPECT_FALSE(engine_impl::CMagicSystem::IsAlive());
}

TEST_F(MagicLoading, CreateEmitterWarnsAboutUnknownNamesAndFailedCopies) {
  AddDocument("fx.xml", {Emitter("spark")});
  WriteScript({"fx.xml"});
  engine_impl::CMagicSystem& system = MakeSystem();
  system.Load("particles.xml");
  EXPECT_EQ(nullptr, system.CreateEmitter("smoke"));
  // Now the name is known but the library refuses the copy, which must also give null, with a
  // warning of its own.
  fake->fail_duplicate = true;
  EXPECT_EQ(nullptr, system.CreateEmitter(std::string("spark")));
  EXPECT_THAT(Warnings(), ElementsAre("Particles (magic): emitter smoke not found.",
                                      "Particles (magic): fail to create emitter spark."));
}

TEST_F(MagicLoading, TheAtlasSummaryIsLoggedFromLevelFive) {
  AddDocument("fx.xml", {Emitter("spark")});
  WriteScript({"fx.xml"});
  fake->atlases = {{64, 64, {}}, {128, 32, {}}};
  for (int level : {4, 5}) {
    SCOPED_TRACE(level);
    auto library = std::make_unique<FakeParticleLibrary>();
    // The system takes its library over, so each level needs a new one with the same documents and
    // atlases.
    library->documents = fake->documents;
    library->atlases = fake->atlases;
    log->Clear();
    // Set before Load, because the summary is logged while the script loads.
    log->SetLevel(level);
    MakeSystem(MagicDesc(), std::move(library)).Load("particles.xml");
    const std::vector<std::string> lines = log->Lines("Message");
    if (level == 5)
      EXPECT_THAT(lines, ElementsAre("Particles (magic): total atlases 2, size 32K"));
    else
      EXPECT_THAT(lines, IsEmpty());
    DestroySystem();
  }
}

TEST_F(MagicLoading, LibraryWarningsAreLoggedWithTheSystemsPrefix) {
  MakeSystem();
  // Making the system has already set the sink, before any script is loaded, so early warnings
  // reach the log too.
  ASSERT_TRUE(fake->sink);
  fake->sink("frame size 0 0 dropped");
  EXPECT_THAT(Warnings(), ElementsAre("Particles (magic): frame size 0 0 dropped"));
}

}  // namespace
}  // namespace zant::test
