/*
 * Checks the zparticles command from its argument list down to the text it prints. The parser is
 * tested alone, RunZparticles with real argument lists and files, and RunZparticlesOnBytes with
 * emitter XML held in memory, which needs no file. The status tells the outcomes apart: 2 for a
 * malformed command line, 1 for a file or emitter that cannot be used, 0 for a finished run.
 * Results are expected on the out stream and reasons and warnings on err, so the tests pass string
 * streams and search their text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ZparticlesCommand.h"
#include "support/TempFolder.h"

namespace {

using zant::zparticles::ParseZparticlesOptions;
using zant::zparticles::RunZparticles;
using zant::zparticles::RunZparticlesOnBytes;
using zant::zparticles::ZparticlesOptions;

// The text in what also becomes the test's name, so two cases must still differ once their spaces
// have turned into underscores.
struct MalformedCase {
  const char* what;
  std::vector<std::string> args;
};

class ZparticlesMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Every malformed command line answers 2 with the reason and the usage line, and runs nothing.
TEST_P(ZparticlesMalformedTest, AnswersTwoWithTheUsageLine) {
  std::ostringstream out, err;
  // The status is 2 although no a.xml is made here: the arguments are judged before the file is
  // read, or the answer would be 1.
  EXPECT_EQ(RunZparticles(GetParam().args, out, err), 2);
  EXPECT_NE(err.str().find("usage: zparticles FILE"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

// Several cases sit just past a limit. 18446744073709551616 is 2^64, one more than 64 bits can
// hold, and its neighbour below is accepted in ReadsEveryOption. The nan case matters because
// every ordered comparison with nan is false, so a check such as "below or equal to zero" alone
// would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, ZparticlesMalformedTest,
                         ::testing::Values(MalformedCase{"no file", {}}, MalformedCase{"options only", {"--prewarm"}},
                                           MalformedCase{"two files", {"a.xml", "b.xml"}},
                                           MalformedCase{"unknown option", {"a.xml", "--fast"}},
                                           MalformedCase{"value missing", {"a.xml", "--steps"}},
                                           MalformedCase{"empty emitter", {"a.xml", "--emitter", ""}},
                                           MalformedCase{"loop 3", {"a.xml", "--loop", "3"}},
                                           MalformedCase{"loop word", {"a.xml", "--loop", "yes"}},
                                           MalformedCase{"zero steps", {"a.xml", "--steps", "0"}},
                                           MalformedCase{"negative steps", {"a.xml", "--steps", "-5"}},
                                           MalformedCase{"steps with a tail", {"a.xml", "--steps", "10x"}},
                                           MalformedCase{"fractional steps", {"a.xml", "--steps", "1.5"}},
                                           MalformedCase{"steps beyond the bound", {"a.xml", "--steps", "1000001"}},
                                           MalformedCase{"zero step", {"a.xml", "--step-ms", "0"}},
                                           MalformedCase{"not a number step", {"a.xml", "--step-ms", "nan"}},
                                           MalformedCase{"infinite step", {"a.xml", "--step-ms", "inf"}},
                                           MalformedCase{"huge step", {"a.xml", "--step-ms", "1e300"}},
                                           MalformedCase{"negative seed", {"a.xml", "--seed", "-1"}},
                                           MalformedCase{"seed beyond 64 bits",
                                                         {"a.xml", "--seed", "18446744073709551616"}},
                                           MalformedCase{"negative interrupt", {"a.xml", "--interrupt-at", "-2"}}),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) {
                           // GoogleTest allows only letters, digits and underscores here, so "loop
                           // 3" becomes "loop_3".
                           std::string name;
                           // The cast is needed because isalnum is undefined for negative values,
                           // which a plain char may hold.
                           for (const char* c = info.param.what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(ZparticlesOptionsTest, ReadsEveryOption) {
  std::ostringstream err;
  // The file name stands between options on purpose: its place in the list must not matter. The
  // seed is the largest 64-bit value, which would lose digits if it went through a signed or
  // floating type.
  const auto options =
      ParseZparticlesOptions({"--seed", "18446744073709551615", "fx.xml", "--emitter", "a/b", "--step-ms", "12.5",
                              "--steps", "7", "--loop", "2", "--interrupt-at", "0", "--prewarm"},
                             err);
  // A refused command line gives an empty result, so this must stop the test before the result is
  // dereferenced.
  ASSERT_TRUE(options) << err.str();
  EXPECT_EQ(options->file, "fx.xml");
  EXPECT_EQ(options->emitter, "a/b");
  EXPECT_EQ(options->seed, 18446744073709551615u);
  EXPECT_EQ(options->step_ms, 12.5);
  EXPECT_EQ(options->steps, 7u);
  EXPECT_EQ(options->loop_mode, 2);
  // Step 0 is a valid moment to interrupt, while --steps 0 is refused.
  EXPECT_EQ(options->interrupt_at, 0u);
  EXPECT_TRUE(options->prewarm);

  // With the file alone, the run is 100 steps of 16 ms, 1600 ms at most.
  const auto defaults = ParseZparticlesOptions({"fx.xml"}, err);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->seed, 1u);
  EXPECT_EQ(defaults->step_ms, 16.0);
  EXPECT_EQ(defaults->steps, 100u);
  EXPECT_FALSE(defaults->loop_mode);
  EXPECT_FALSE(defaults->interrupt_at);
  EXPECT_FALSE(defaults->prewarm);
}

TEST(ZparticlesFileTest, AFileThatCannotBeReadAnswersOne) {
  zant::test::TempFolder folder;
  std::ostringstream out, err;
  // The command line is well formed here, so the answer is 1 and not 2.
  EXPECT_EQ(RunZparticles({folder / "missing.xml"}, out, err), 1);
  EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
  // On some platforms a folder can be opened like a file and fails only when read, so a check of
  // the opening alone would not be enough.
  EXPECT_EQ(RunZparticles({folder.Path()}, out, err), 1);  // a folder
}

// What is not an emitter file answers 1 with the library's own reason after the name.
TEST(ZparticlesFileTest, NotAnEmitterFileAnswersOneWithTheLibrarysReason) {
  zant::test::TempFolder folder;
  // In turn: an empty file, good XML with another root, plain text, and a tag that is cut off.
  for (const std::string text : {"", "<ResourceScript/>", "not xml at all", "<ParticleFile"}) {
    const std::string path = folder.WriteFile("other.xml", text);
    std::ostringstream out, err;
    EXPECT_EQ(RunZparticles({path}, out, err), 1) << text;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(err.str().rfind("zparticles: " + path + ": ", 0), 0u) << err.str();
    // The message must be longer than the prefix and its newline, which leaves at least one
    // character of reason.
    EXPECT_GT(err.str().size(), ("zparticles: " + path + ": \n").size()) << "no reason given for: " << text;
    EXPECT_EQ(out.str(), "");
  }
}

// Emitters in document order through nested folders: the first is taken when none is
// named; a bare name is found at any depth, the first of equal names winning; a path
// names one exactly.
const char kNested[] = R"(<ParticleFile version="1">
  <Folder name="outer">
    <Folder name="inner"><Emitter name="deep" duration_ms="100"/></Folder>
    <Emitter name="twin" duration_ms="200"/>
  </Folder>
  <Emitter name="twin" duration_ms="300"/>
  <Emitter name="root" duration_ms="400"/>
</ParticleFile>)";

// An empty emitter stands for a command line that names none.
struct PickCase {
  std::string emitter;
  std::string header;  // the start of the first line
};

TEST(ZparticlesEmitterTest, PicksTheEmitterInDocumentOrder) {
  // Each emitter in the nested file has its own duration, so the header proves which one was
  // taken. The bare name twin fits both outer/twin (200 ms) and the one at the root (300 ms); the
  // folder comes first in the document, so 200 ms is right.
  const PickCase cases[] = {
      {"", "emitter outer/inner/deep: duration 100 ms"},     {"deep", "emitter outer/inner/deep: duration 100 ms"},
      {"twin", "emitter outer/twin: duration 200 ms"},       {"root", "emitter root: duration 400 ms"},
      {"outer/twin", "emitter outer/twin: duration 200 ms"},
  };
  for (const PickCase& pick : cases) {
    ZparticlesOptions options;
    options.file = "nested.xml";
    options.emitter = pick.emitter;
    // Only the header line is compared, so one step is enough.
    options.steps = 1;
    std::ostringstream out, err;
    EXPECT_EQ(RunZparticlesOnBytes(options, kNested, out, err), 0) << pick.emitter << ": " << err.str();
    EXPECT_EQ(out.str().rfind(pick.header, 0), 0u) << pick.emitter << ":\n" << out.str();
  }
}

TEST(ZparticlesEmitterTest, AnUnknownOrMissingEmitterAnswersOne) {
  struct Case {
    std::string bytes, emitter, message;
  };
  // The name deep exists, but under outer/inner, so outer/deep must fail: a path is not searched
  // for at other depths. The last file opens well and holds a folder without emitters, which has a
  // message of its own.
  const Case cases[] = {
      {kNested, "nowhere", "nested.xml: no emitter 'nowhere'"},
      {kNested, "outer/deep", "nested.xml: no emitter 'outer/deep'"},
      {"<ParticleFile version=\"1\"><Folder name=\"empty\"/></ParticleFile>", "", "nested.xml: no emitter in the file"},
  };
  for (const Case& c : cases) {
    ZparticlesOptions options;
    options.file = "nested.xml";
    options.emitter = c.emitter;
    std::ostringstream out, err;
    EXPECT_EQ(RunZparticlesOnBytes(options, c.bytes, out, err), 1) << c.emitter;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

// One line per step from step 0, the emitter's end on the last step line and the line after.
TEST(ZparticlesRunTest, StopsAtTheEndAndSaysWhen) {
  // A single burst of three particles that live exactly 100 ms, from an emitter that lasts 50 ms,
  // so the counts do not depend on chance.
  const char once[] = R"(<ParticleFile version="1"><Emitter name="pop" duration_ms="50" loop="false">
    <Layer burst="3"><ParticleType frame_size="4 4"><Life min_ms="100" max_ms="100"/></ParticleType></Layer>
  </Emitter></ParticleFile>)";
  ZparticlesOptions options;
  options.file = "pop.xml";
  // Step n stands at n * 20 ms. The latest end, 150 ms, is passed between step 7 (140 ms) and step
  // 8 (160 ms), so a line for step 9 would mean the run went on too long.
  options.step_ms = 20;
  options.steps = 50;
  std::ostringstream out, err;
  ASSERT_EQ(RunZparticlesOnBytes(options, once, out, err), 0) << err.str();
  const std::string text = out.str();
  // The leading newline ties the match to the start of a line. Step 0 is the state before time
  // moves, so the burst shows only from step 1.
  EXPECT_NE(text.find("\nstep 0 time 0 ms living 0 running\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nstep 1 time 20 ms living 3 running\n"), std::string::npos) << text;
  // No later than the duration and the longest life: 150 ms, within step 8.
  EXPECT_NE(text.find(" ended\nended at step "), std::string::npos) << text;
  EXPECT_EQ(text.find("step 9 "), std::string::npos) << text;

  // The option overrides the loop="false" in the file.
  options.loop_mode = 1;  // forced to loop: it never ends
  options.steps = 20;
  // A fresh stream, so that the search cannot find text from the first run.
  std::ostringstream looped;
  ASSERT_EQ(RunZparticlesOnBytes(options, once, looped, err), 0);
  EXPECT_NE(looped.str().find("\nstep 20 time 400 ms living 3 running\nnot ended after 20 steps (400 ms)\n"),
            std::string::npos)
      << looped.str();
}

TEST(ZparticlesRunTest, InterruptedLoopEndsWhenItsParticlesHaveDied) {
  // The emitter loops, so only the interruption can end it. Step 10 is at 100 ms, and a particle
  // born just before that is dead by 150 ms, about step 15, far below the 100 steps allowed.
  const char loop[] = R"(<ParticleFile version="1"><Emitter name="hum" duration_ms="100" loop="true">
    <Layer rate="100"><ParticleType frame_size="4 4"><Life min_ms="50" max_ms="50"/></ParticleType></Layer>
  </Emitter></ParticleFile>)";
  ZparticlesOptions options;
  options.file = "hum.xml";
  options.step_ms = 10;
  options.steps = 100;
  options.interrupt_at = 10;
  std::ostringstream out, err;
  ASSERT_EQ(RunZparticlesOnBytes(options, loop, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("\nended at step 1"), std::string::npos) << out.str();  // at step 10..19
}

TEST(ZparticlesRunTest, LibraryWarningsGoToErr) {
  const char odd[] = R"(<ParticleFile version="1"><Emitter name="odd" colour="red"/></ParticleFile>)";
  ZparticlesOptions options;
  options.file = "odd.xml";
  options.steps = 1;
  std::ostringstream out, err;
  // A warning does not fail the run: the status stays 0.
  ASSERT_EQ(RunZparticlesOnBytes(options, odd, out, err), 0);
  EXPECT_NE(err.str().find("zparticles: warning: "), std::string::npos) << err.str();
  // The out stream carries only the run's own lines, so a reader of it need not filter warnings.
  EXPECT_EQ(out.str().find("warning"), std::string::npos) << out.str();
}

}  // namespace
