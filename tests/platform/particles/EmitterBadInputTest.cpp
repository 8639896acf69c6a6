// Damaged values inside an emitter file: a warning each and a safe default.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "tests/platform/particles/ParticleFixtures.h"

namespace zant::test {
namespace {

using platform::ParticleEmitterId;

class EmitterBadInputTest : public ParticleLibraryTest {};

// One damaged file body with the complaint it must cause. The check is optional: a null one means
// that only the warning and the successful load are tested.
struct BadCase {
  const char* what;
  const char* body;     // a file body holding an emitter "e"
  const char* warning;  // a part of the one expected warning
  std::function<void(platform::IParticleLibrary&, ParticleEmitterId)> check;
};

// Every body still has to load its emitter, whatever is damaged in it. Each case then needs
// exactly one warning holding the given text, and the check, if there is one, reads back the value
// that replaced the bad one.
TEST_F(EmitterBadInputTest, EachBadValueGivesOneWarningAndTheDefault) {
  using Lib = platform::IParticleLibrary;
  const BadCase cases[] = {
      {"unknown element", R"(<Emitter name="e"><Sparkle/><Layer/></Emitter>)", "unknown element <Sparkle>",
       [](Lib& l, ParticleEmitterId e) { EXPECT_EQ(l.LayerCount(e), 1u); }},
      {"unknown top element", R"(<Widget/><Emitter name="e"/>)", "unknown element <Widget>", nullptr},
      {"unknown attribute", R"(<Emitter name="e"><Layer colour="red" rate="5"/></Emitter>)",
       "unknown attribute colour=\"red\"", nullptr},
      {"malformed number", R"(<Emitter name="e" duration_ms="12ab"/>)", "bad number duration_ms",
       [](Lib& l, ParticleEmitterId e) { EXPECT_EQ(l.DurationMs(e), 1000.0); }},
      {"NaN", R"(<Emitter name="e" duration_ms="nan"/>)", "bad number duration_ms",
       [](Lib& l, ParticleEmitterId e) { EXPECT_EQ(l.DurationMs(e), 1000.0); }},
      {"infinite", R"(<Emitter name="e" duration_ms="1e999"/>)", "bad number duration_ms",
       [](Lib& l, ParticleEmitterId e) { EXPECT_EQ(l.DurationMs(e), 1000.0); }},
      {"hex", R"(<Emitter name="e" update_ms="0x10"/>)", "bad number update_ms",
       [](Lib& l, ParticleEmitterId e) { EXPECT_EQ(l.StepMs(e), 16.0); }},
      {"update_ms 0", R"(<Emitter name="e" update_ms="0"/>)", "update_ms",
       [](Lib& l, ParticleEmitterId e) {
         // Zero is raised to the smallest step instead of being replaced by the 16 ms default. A
         // step of zero would never use up the elapsed time.
         EXPECT_EQ(l.StepMs(e), 1.0);
         EXPECT_TRUE(l.Update(e, 10.0)) << "a step of 1 ms still moves";
       }},
      {"negative life", R"(<Emitter name="e" duration_ms="100"><Layer burst="3"><ParticleType>
          <Life min_ms="-10"/></ParticleType></Layer></Emitter>)",
       "min_ms",
       [](Lib& l, ParticleEmitterId e) {
         // The emitter lasts 100 ms, but its particles outlive it: at 500 ms the burst of three is
         // still below the default life of 1000 ms. Had the negative life been kept, none would be
         // left.
         l.Update(e, 500.0);
         EXPECT_EQ(l.LivingCount(e), 3u) << "the default life of 1000 ms";
       }},
      {"negative duration", R"(<Emitter name="e" duration_ms="-3"/>)", "duration_ms",
       [](Lib& l, ParticleEmitterId e) { EXPECT_EQ(l.DurationMs(e), 0.0); }},
      {"rate too high", R"(<Emitter name="e"><Layer rate="1e7"/></Emitter>)", "rate", nullptr},
      {"cap zero", R"(<Emitter name="e"><Layer burst="5"><ParticleType max="0"/></Layer></Emitter>)", "max",
       [](Lib& l, ParticleEmitterId e) {
         // One step is enough to release the burst of five, of which the cap then lets a single
         // particle live.
         l.Update(e, 16.0);
         EXPECT_EQ(l.LivingCount(e), 1u) << "clamped to 1";
       }},
      {"bad boolean", R"(<Emitter name="e" loop="yes"/>)", "bad boolean loop",
       [](Lib& l, ParticleEmitterId e) { EXPECT_EQ(l.LoopMode(e), platform::kParticlePlayOnce); }},
      {"unknown shape", R"(<Emitter name="e"><Layer shape="star"/></Emitter>)", "unknown shape", nullptr},
      {"bad colour", R"(<Emitter name="e"><Layer><ParticleType><Color><Key t="0" value="red"/></Color>
          </ParticleType></Layer></Emitter>)",
       "bad colour", nullptr},
      {"key without value", R"(<Emitter name="e"><Layer><ParticleType><Size><Key t="0"/></Size>
          </ParticleType></Layer></Emitter>)",
       "without a value", nullptr},
      {"parent folder in a frame name", R"(<Emitter name="e"><Layer><ParticleType frame_size="4 4">
          <Frame file="../../etc/passwd"/></ParticleType></Layer></Emitter>)",
       "leaves the texture folder",
       [](Lib& l, ParticleEmitterId e) {
         // The refused frame is dropped while its layer and type stay, so the index still resolves
         // and only the frame count is zero.
         EXPECT_EQ(l.FrameCount({e, 0, 0}), 0u);
       }},
      {"hidden parent folder", R"(<Emitter name="e"><Layer><ParticleType frame_size="4 4">
          <Frame file="a/..\b.png"/></ParticleType></Layer></Emitter>)",
       "leaves the texture folder",
       [](Lib& l, ParticleEmitterId e) {
         // The backslash has to count as a separator too. Split only at slashes, the name would
         // have the harmless-looking part ..\b.png and pass.
         EXPECT_EQ(l.FrameCount({e, 0, 0}), 0u);
       }},
      {"absolute frame name", R"(<Emitter name="e"><Layer><ParticleType frame_size="4 4">
          <Frame file="/tmp/a.png"/></ParticleType></Layer></Emitter>)",
       "absolute",
       [](Lib& l, ParticleEmitterId e) {
         // This name holds no parent step at all, so it needs a rule separate from the one above.
         EXPECT_EQ(l.FrameCount({e, 0, 0}), 0u);
       }},
      {"broken inline frame", R"(<Emitter name="e"><Layer><ParticleType frame_size="4 4">
          <Frame data="!!not base64!!"/></ParticleType></Layer></Emitter>)",
       "not a base64 PNG",
       [](Lib& l, ParticleEmitterId e) {
         EXPECT_EQ(l.FrameCount({e, 0, 0}), 0u);
       }},
      {"frames of size 0", R"(<Emitter name="e"><Layer><ParticleType><Frame file="a.png"/></ParticleType>
          </Layer></Emitter>)",
       "frame_size of 0",
       [](Lib& l, ParticleEmitterId e) {
         // The type gives no frame_size, so the size is 0 and a frame cut to it could show
         // nothing.
         EXPECT_EQ(l.FrameCount({e, 0, 0}), 0u);
       }},
      {"emitter without a name", R"(<Emitter/><Emitter name="e"/>)", "without a name", nullptr},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases run on one library and one list of warnings, so the list is emptied before each
    // load to keep the count below per case.
    warnings.clear();
    ParticleEmitterId e = Load(c.body, "e");
    // A bad value must not cost the whole emitter. The assertion also stops the test here, as the
    // checks below need a valid id.
    ASSERT_NE(e, 0u);
    // The total count catches a second, unwanted warning, and the text search catches a single
    // warning about the wrong thing. An empty text would skip both.
    if (*c.warning) {
      EXPECT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings.front());
      EXPECT_EQ(WarningsWith(c.warning), 1) << (warnings.empty() ? "" : warnings.front());
    }
    if (c.check) c.check(*library, e);
  }
}

TEST_F(EmitterBadInputTest, ATypeWithoutFramesDrawsNothing) {
  ParticleEmitterId e = Load(R"(<Emitter name="e"><Layer burst="4"><ParticleType frame_size="4 4"/></Layer>
      </Emitter>)",
                             "e");
  // The particles are simulated and counted although there is nothing to draw, so a missing
  // picture changes only the quads. It is not treated as damage either, hence no warning.
  library->Update(e, 16.0);
  EXPECT_EQ(library->LivingCount(e), 4u);
  EXPECT_TRUE(Quads(*library, e).empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(EmitterBadInputTest, FoldersDeeperThanSixteenAreRefused) {
  std::string body = R"(<Emitter name="e"/>)";
  std::string path;
  // Builds from the inside out: f17 is wrapped around the emitter first and f1 last, so f1 ends up
  // outermost.
  for (int depth = 17; depth >= 1; --depth) {
    body = "<Folder name=\"f" + std::to_string(depth) + "\">" + body + "</Folder>";
  }
  for (int depth = 1; depth <= 16; ++depth) path += "f" + std::to_string(depth) + "/";
  platform::ParticleFileId file = Open(ParticleFile(body));
  EXPECT_EQ(WarningsWith("deeper than 16"), 1);
  EXPECT_TRUE(library->ListFolder(file, path).empty()) << "the 17th level is gone";
  // Cutting four characters removes the final f16/ and leaves the path of f15, whose single entry
  // is f16.
  EXPECT_EQ(library->ListFolder(file, path.substr(0, path.size() - 4)).size(), 1u) << "the 16th stays";
}

// A process locale with a decimal comma must not change what a file says. Without an
// installed one, one is built for the test with localedef.
TEST_F(EmitterBadInputTest, NumbersAreReadTheSameUnderAnyLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied because the string returned by setlocale may be overwritten by the next call, and
  // several follow before it is restored.
  const std::string saved = previous ? previous : "C";
  TempFolder folder;
  std::unique_ptr<ScopedEnv> locale_path;
  bool changed = false;
  for (const char* comma_locale : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    // The assignment inside the condition is intended: changed records whether a locale was
    // accepted, and the loop stops at the first one.
    if ((changed = std::setlocale(LC_ALL, comma_locale) != nullptr)) break;
  }
  if (!changed) {
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.Path() + "/de_DE.UTF-8' >/dev/null 2>&1";
    // Only a failure to start the command is caught here. Whether localedef built anything usable
    // shows in the setlocale call below.
    if (std::system(command.c_str()) != -1) {
      // LOCPATH has to be set before setlocale, which looks there for the new locale. The pointer
      // sits outside this block so that the variable stays set until the test ends.
      locale_path = std::make_unique<ScopedEnv>("LOCPATH", folder.Path().c_str());
      changed = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
  }
  // Loaded while the comma locale is active. A parser that follows the locale would stop at the
  // point and read 1500 or 12, or report a bad number.
  ParticleEmitterId e = Load(R"(<Emitter name="e" duration_ms="1500.25" update_ms="12.5"/>)", "e");
  // Restored before the expectations, so the rest of this test and later ones run in the earlier
  // locale.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(library->DurationMs(e), 1500.25);
  EXPECT_EQ(library->StepMs(e), 12.5);
  EXPECT_TRUE(warnings.empty());
  // Comes after the expectations, so the values are verified in either case and the skip only
  // tells that the comma locale was not covered.
  if (!changed) GTEST_SKIP() << "no locale with a decimal comma could be had; read in the C locale only";
}

}  // namespace
}  // namespace zant::test
