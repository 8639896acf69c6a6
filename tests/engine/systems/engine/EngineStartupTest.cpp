/*
 * Starts and stops the whole headless engine and judges it by its log, its stage counters and its
 * live accessors. A typical case adjusts the start-up record, the script files or the factories,
 * calls InitEngine, looks at the running services, then calls ShutdownEngine and reads the log.
 * The trace-line lists below hold the expected creation order and its reverse, and the full run
 * and the failed start-up are both checked against them. Cases that start the engine more than
 * once delete the log in between when they count or search lines of a single run.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Engine.h"
#include "EngineFixture.h"
#include "core/crush_exception.h"
#include "core/stopwatch.h"
#include "kernel/IGraphics3d.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelState.h"
#include "kernel/kernel.h"
#include "objects/FontData.h"
#include "resources/GuiPanelDesc.h"
#include "resources/ICursorCache.h"
#include "resources/IFontCache.h"
#include "resources/IGuiCache.h"
#include "resources/ILocaleCache.h"
#include "resources/IMusicCache.h"
#include "resources/ISoundCache.h"
#include "resources/ISpriteCache.h"
#include "resources/ITextureCache.h"
#include "resources/SpriteDesc.h"
#include "resources/resources.h"
#include "support/FakeClocks.h"
#include "systems/EngineState.h"
#include "systems/ICursor.h"
#include "systems/ILocale.h"
#include "systems/ILoop.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

using Strings = std::vector<std::string>;

// The systems' trace lines in creation order; the text system writes none.
const Strings kSystemsCreating = {
    "Locale system creating...",          "Values system creating...",
    "Media system creating...",           "Empty pyro particles system creating...",
    "Magic particles system creating...", "Particles system creating...",
    "Controls system creating...",        "Observers system creating...",
    "Cursor system creating...",          "Loop system creating...",
};
// The exact reverse of the creation order. It is written out rather than derived because the
// wording differs: "Controls system creating..." is answered by "Control system destroying...".
const Strings kSystemsDestroying = {
    "Loop system destroying...",
    "Cursor system destroying...",
    "Observers system destroying...",
    "Control system destroying...",
    "Particles system destroying...",
    "Magic particles system destroying...",
    "Empty pyro particles system destroying...",
    "Media system destroying...",
    "Values system destroying...",
    "Locale system destroying...",
};
// The caches' trace lines in creation order; the XML cache writes none.
const Strings kCachesCreating = {
    "Render state cache creating...", "Texture cache creating...",           "Sample cache creating...",
    "Music cache creating...",        "Sprite kind cache creating...",       "Font cache creating...",
    "Locales cache creating...",      "Gui control types cache creating...", "Cursor cache creating...",
};
// The reverse of the creation order. The failed start-up test skips the first two entries by
// position, so a cache added at this end means adjusting the offset there.
const Strings kCachesDestroying = {
    "Cursor cache destroying...", "Gui control types cache destroying...", "Locales cache destroying...",
    "Font cache destroying...",   "Sprite kind cache destroying...",       "Music cache destroying...",
    "Sample cache destroying...", "Texture cache destroying...",           "Render state cache destroying...",
};

// Joins the lists in the order given, which lets a call mix the constants above with literal lines
// in braces.
Strings Concat(std::initializer_list<Strings> parts) {
  Strings all;
  for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  // Matches don't overlap, as each search resumes behind the last one: "aa" occurs twice in
  // "aaaa", at 0 and 2. The text looked for must not be empty, since its length is the step.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

class EngineStartupTest : public EngineFixture {};

TEST_F(EngineStartupTest, FullRunLogsEveryPhaseAndTheShutdownReversesIt) {
  InitEngine(desc);
  // The three counters' values after a complete start-up. Other cases use the 13 as their sign
  // that the start-up ran to its end.
  EXPECT_EQ(13, engine_impl::systems_stage);
  EXPECT_EQ(1, engine_impl::resources_stage);
  EXPECT_EQ(2, engine_impl::particle_engines_stage);
  EXPECT_TRUE(engine::cursor_internal.IsAlive());
  EXPECT_TRUE(engine::loop.IsAlive());
  EXPECT_FALSE(engine::loop->IsDebugInfoShown());
  // The engine's runs carry the 3D device bridge.
  ASSERT_TRUE(kernel::graphics3d.IsAlive());
  EXPECT_NE(kernel::graphics3d->GetDevice(), nullptr);
  // Shut down inside the case, so that the accessors and the closing log lines can be checked
  // before TearDown.
  ShutdownEngine();

  const Strings live = LiveAccessors();
  EXPECT_TRUE(live.empty()) << live.front();
  const std::string log = ReadLog();
  // The scene library's own lines arrive through the bridge's log forwarder; one of them
  // names the machine's kernel and differs per machine.
  ExpectInOrder(
      log, {"Irrlicht Engine version 1.8.5", "Using renderer: Zant", "Input system (DirectInput 8.1) creating..."});
  // Kernel, caches and systems come up in that order and go down in reverse. The "initialized in "
  // entries stop before the figure, which varies from run to run. This search begins at the top of
  // the log again, so it says nothing about where the scene library's lines fall between these.
  ExpectInOrder(log, Concat({{"Log on.", "Creating engine kernel...", "Input system (DirectInput 8.1) creating...",
                              "Kernel initialized in ", "Creating resource manager..."},
                             kCachesCreating,
                             {"Resource manager initialized in ", "Creating engine systems..."},
                             kSystemsCreating,
                             {"Engine systems initialized in ", "Destroying engine systems..."},
                             kSystemsDestroying,
                             {"Destroying resource manager..."},
                             kCachesDestroying,
                             {"Destroying engine kernel...", "All seems ok. Bye.", "Log off."}}));
  // Accepts a figure with or without a padding space, such as " 0.100" or "12.345", always with
  // three decimals. Three matches are expected: kernel, resource manager and systems.
  const std::regex figure("initialized in [ 0-9]\\d*\\.\\d{3} seconds");
  EXPECT_EQ(3, std::distance(std::sregex_iterator(log.begin(), log.end(), figure), std::sregex_iterator()));
}

// Time is moved by hand inside one wrapped factory function per phase, so each phase's figure is
// known in advance: 5000 to 5100 ms for the kernel, to 5350 for the resource manager, to 5400 for
// the systems.
TEST_F(EngineStartupTest, EachPhaseTimesItselfOnTheSystemClock) {
  FakeClocks clocks;
  core::StartTimer(0);
  FakeClocks::system_ms = 5000;
  // The jump from 0 to 5000 ms lies before this lap, and none of it may turn up in the kernel's
  // 0.100 seconds.
  core::GetTimerSeconds(0);  // the lap just before the start-up
  kernel_impl::KernelFactory kernel_parts = kernel_impl::DefaultKernelFactory();
  // The default function is saved before its slot is overwritten and is captured by value, so the
  // wrapper calls the default and not itself.
  const auto make_input = kernel_parts.create_input;
  kernel_parts.create_input = [make_input](const kernel_impl::InputPartDesc& input) {
    FakeClocks::system_ms += 100;
    return make_input(input);
  };
  kernel_impl::SetKernelFactory(kernel_parts);
  engine_impl::EngineFactory systems = engine_impl::DefaultEngineFactory();
  const auto make_caches = systems.create_resource_caches;
  systems.create_resource_caches = [make_caches](const ResourcesDesc& resources) {
    FakeClocks::system_ms += 250;
    return make_caches(resources);
  };
  const auto make_loop = systems.create_loop;
  systems.create_loop = [make_loop](const LoopDesc& loop) {
    FakeClocks::system_ms += 50;
    return make_loop(loop);
  };
  // Both factories must be in place before InitEngine, which creates the parts through them.
  engine_impl::SetEngineFactory(systems);

  InitEngine(desc);
  ShutdownEngine();
  ExpectInOrder(ReadLog(), {"Kernel initialized in 0.100 seconds", "Resource manager initialized in 0.250 seconds",
                            "Engine systems initialized in 0.050 seconds"});
}

TEST_F(EngineStartupTest, ASecondShutdownAndOneWithoutStartUpDoNothing) {
  // Nothing has been started yet, so this covers the shutdown without a start-up.
  ShutdownEngine();
  EXPECT_TRUE(LiveAccessors().empty());
  InitEngine(desc);
  ShutdownEngine();
  const std::string log = ReadLog();
  ShutdownEngine();
  // Comparing the whole text shows that the extra shutdown didn't add even one line. It also lets
  // the count below, taken from the earlier copy, stand for both shutdowns.
  EXPECT_EQ(log, ReadLog());
  EXPECT_TRUE(LiveAccessors().empty());
  EXPECT_EQ(1u, Occurrences(log, "Destroying engine systems..."));
}

// Asks for a known entry of each script, which shows that every script path in the record reached
// the cache meant for it.
TEST_F(EngineStartupTest, EveryCacheAnswersItsOwnScriptsEntries) {
  InitEngine(desc);
  EXPECT_TRUE(resources::textures->GetTexture("white", 0));
  EXPECT_TRUE(resources::sprites->HasSprite("cursor"));
  EXPECT_NE(nullptr, resources::fonts->GetFont("main").texture);
  EXPECT_TRUE(resources::locales->GetLocale("en"));
  EXPECT_TRUE(resources::sounds->GetSound("click", nullptr));
  EXPECT_TRUE(resources::musics->GetMusic("theme"));
  EXPECT_EQ("dot", resources::cursors->GetCursor("trail").emitter);
  EXPECT_NE(nullptr, resources::gui->GetPanelKind("frame"));
  // The default language is current.
  EXPECT_EQ("Hello", engine::locale->GetString("hello"));
  EXPECT_EQ(0xFFFFFFFFu, engine::locale->GetStyle("fps").color);
}

TEST_F(EngineStartupTest, ScriptsGoToTheirOwnCachesOnly) {
  // Each script given to another cache: none of them knows the other's elements.
  desc.resources.gui.script = "Settings/cursors.xml";
  desc.resources.cursors.script = "Settings/controls.xml";
  InitEngine(desc);
  // An unknown panel kind is answered with null, while an unknown cursor is answered with a record
  // whose emitter is empty. The mismatched scripts don't stop the start-up.
  EXPECT_EQ(nullptr, resources::gui->GetPanelKind("frame"));
  EXPECT_TRUE(resources::cursors->GetCursor("trail").emitter.empty());
}

TEST_F(EngineStartupTest, StartUpRecordGroupsMapToTheSystemsRecords) {
  EngineDesc::Magic magic;
  magic.script = "Settings/particles.xml";
  magic.atlas_width = 512;
  magic.atlas_height = 256;
  magic.loop_mode = 1;
  magic.position_mode = 1;
  const MagicDesc mapped = engine_impl::MakeMagicDesc(magic);
  EXPECT_EQ("Settings/particles.xml", mapped.script);
  // The atlas size isn't handed through: 512 by 256 in the start-up record becomes 1024 by 1024,
  // while the script and both modes arrive unchanged.
  EXPECT_EQ(1024, mapped.atlas_size.x);
  EXPECT_EQ(1024, mapped.atlas_size.y);
  EXPECT_EQ(0, mapped.interpolation);
  EXPECT_EQ(1, mapped.loop_mode);
  EXPECT_EQ(1, mapped.position_mode);

  EXPECT_EQ(7, engine_impl::MakeParticlesDesc(7).option);

  EngineDesc::Cursor cursor;
  cursor.default_cursor = "hand";
  cursor.custom_cursor = true;
  const CursorSystemDesc cursor_desc = engine_impl::MakeCursorSystemDesc(cursor);
  EXPECT_EQ("hand", cursor_desc.default_cursor);
  EXPECT_TRUE(cursor_desc.custom_cursor);
  // The back end defaults to the real one, so a headless start has to pass its own, as the next
  // line does.
  EXPECT_EQ(Backend::Real, cursor_desc.backend);
  EXPECT_EQ(Backend::Headless, engine_impl::MakeCursorSystemDesc(cursor, Backend::Headless).backend);

  // The loop's group is handed over as it stands, and the caches take theirs.
  desc.loop.fps = 30.0f;
  desc.loop.show_debug_info = true;
  // Frame lengths in the script are ticks, divided by this base to give seconds. It must be set
  // before InitEngine, because the sprites are read during the start-up.
  desc.resources.sprite_time_base = 30.0f;
  InitEngine(desc);
  const SpriteDesc& blink = resources::sprites->GetSprite("blink");
  ASSERT_EQ(2u, blink.frames.size());
  EXPECT_FLOAT_EQ(0.1f, blink.frames[0].duration);  // 3 ticks at 30 a second
  EXPECT_FLOAT_EQ(30.0f, engine::loop->GetFps());
  EXPECT_TRUE(engine::loop->IsDebugInfoShown());
}

TEST_F(EngineStartupTest, WithoutADefaultLocaleTheEmptyOneIsCurrent) {
  // Replaces the fixture's script with one whose only language isn't marked as default. The stream
  // is a temporary, so the file is written and closed at the end of this statement, before
  // InitEngine reads it.
  std::ofstream(Data() + "/Settings/locales.xml")
      << R"(<ResourceScript><Locale alias="en"><Strings><String alias="hello">Hello</String></Strings></Locale>
      </ResourceScript>)";
  InitEngine(desc);
  // The language "en" does hold the string, so the empty answer shows that it was loaded without
  // becoming current.
  EXPECT_EQ("", engine::locale->GetString("hello"));
}

TEST_F(EngineStartupTest, EveryScriptEmptyStartsTenEmptyCaches) {
  // A fresh record clears all the script paths at once. The default cursor is cleared as well,
  // since no script is left to define it. The ten caches are the nine that trace plus the XML
  // cache.
  desc.resources = ResourcesDesc();
  desc.cursor.default_cursor.clear();
  InitEngine(desc);
  EXPECT_EQ(13, engine_impl::systems_stage);
  EXPECT_FALSE(resources::textures->GetTexture("white", 0));
  EXPECT_EQ(nullptr, resources::gui->GetPanelKind("0"));
}

TEST_F(EngineStartupTest, TheDefaultCursorsEmitterIsMissingUntilTheParticlesAreLoaded) {
  const std::string failed = "Particles: fail to create emitter";
  // This cursor names the emitter "dot". The cursor system is created after the particle systems,
  // so the emitter is found only if their script was loaded in the same start-up.
  desc.cursor.default_cursor = "trail";
  InitEngine(desc);
  ShutdownEngine();
  EXPECT_EQ(1u, Occurrences(ReadLog(), failed));

  // With the first run's log gone, the count of 0 at the end can't be upset by that run's failure
  // line.
  std::remove((SaveFolder() + "log.html").c_str());
  kernel_impl::kernel_stage = 0;
  desc.magic.script = "Settings/particles.xml";
  InitEngine(desc);
  ShutdownEngine();
  EXPECT_EQ(0u, Occurrences(ReadLog(), failed));
}

// Takes away one script per pass and puts it back at the end, so each start-up lacks exactly one
// file and a failure points to the script named in the trace.
TEST_F(EngineStartupTest, EachMissingScriptIsWarnedAndTheStartUpCompletes) {
  const Strings scripts = {"graphics", "samples", "musics", "fonts", "locales", "controls", "cursors"};
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    std::filesystem::rename(Data() + "/Settings/" + script + ".xml", Data() + "/Settings/" + script + ".gone");
    // Removes the previous pass's log; otherwise its closing lines could satisfy the checks for
    // this one.
    std::remove((SaveFolder() + "log.html").c_str());
    InitEngine(desc);
    EXPECT_EQ(13, engine_impl::systems_stage);
    ShutdownEngine();
    EXPECT_TRUE(LiveAccessors().empty());
    const std::string log = ReadLog();
    // The log gives the path in lower case, "settings/", although the folder on disk is
    // "Settings/".
    EXPECT_NE(std::string::npos, log.find("settings/" + script + ".xml")) << log;
    ExpectInOrder(log, {"Engine systems initialized in ", "All seems ok. Bye."});
    std::filesystem::rename(Data() + "/Settings/" + script + ".gone", Data() + "/Settings/" + script + ".xml");
  }
}

TEST_F(EngineStartupTest, AGlyphWithoutSpriteInTheGuiScriptEndsTheStartUpInTheGuiCache) {
  std::ofstream(Data() + "/Settings/controls.xml")
      << R"(<ResourceScript><Glyphs><Glyph kind="broken"/></Glyphs></ResourceScript>)";
  // The exception leaves InitEngine, so the caller learns of the failure and the kernel is still
  // up at this point.
  EXPECT_THROW(InitEngine(desc), core::crush_exception);
  // The counters of a start-up that stopped among the caches: 1 for the systems instead of 13, and
  // 0 for the resources instead of 1.
  EXPECT_EQ(1, engine_impl::systems_stage);
  EXPECT_EQ(0, engine_impl::resources_stage);
  // Still needed after a failed start-up: it takes down the kernel and writes the closing lines
  // that are checked below.
  ShutdownEngine();
  EXPECT_TRUE(LiveAccessors().empty());
  const std::string log = ReadLog();
  // The GUI cache's report, then the caches made before it destroyed, then no systems.
  ExpectInOrder(log,
                Concat({{"Gui control types cache creating...", "sprite_node.IsValid()"},
                        {kCachesDestroying.begin() + 2, kCachesDestroying.end()},
                        {"Destroying engine systems...", "Destroying resource manager...", "All seems ok. Bye."}}));
  EXPECT_EQ(std::string::npos, log.find("Cursor cache creating..."));
  EXPECT_EQ(std::string::npos, log.find("Locale system creating..."));
}

}  // namespace
}  // namespace zant::test
