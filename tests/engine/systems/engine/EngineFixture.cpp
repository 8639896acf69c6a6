/*
 * Runs a whole headless engine around a test case and supplies two checks: which service accessors
 * are still live, and whether log lines come in a given order. The constructor copies the built
 * fixture into a temporary folder; SetUp then demands that no accessor is live, zeroes the stage
 * counters, installs the default factories and makes the copy the working folder. Starting the
 * engine is left to the case, which can first change the start-up record, the files or the
 * factories. TearDown shuts the engine down before it puts the folder and the factories back.
 */
#include "EngineFixture.h"

#include <unistd.h>

#include <filesystem>

#include "Engine.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelState.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "resources/resources.h"
#include "systems/EngineState.h"
#include "systems/engine.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {

namespace {

template <class Accessor>
void NoteLive(std::vector<std::string>& live, const char* name, const Accessor& accessor) {
  // Either sign is enough: an accessor that reports itself dead but still holds a pointer is
  // listed too.
  if (accessor.IsAlive() || accessor.Get() != nullptr) live.push_back(name);
}

}  // namespace

// Returns names rather than a yes or no, so an empty list means all the accessors below are dead
// and front() can name a culprit in a failure message. The list is kept by hand: an accessor not
// added here can stay live unnoticed.
std::vector<std::string> LiveAccessors() {
  std::vector<std::string> live;
  NoteLive(live, "os::io", os::io);
  NoteLive(live, "os::run", os::run);
  NoteLive(live, "os::sys", os::sys);
  NoteLive(live, "os::mouse", os::mouse);
  NoteLive(live, "os::keyboard", os::keyboard);
  NoteLive(live, "kernel::store", kernel::store);
  NoteLive(live, "kernel::log", kernel::log);
  NoteLive(live, "kernel::fs", kernel::fs);
  NoteLive(live, "kernel::window", kernel::window);
  NoteLive(live, "kernel::window_internal", kernel::window_internal);
  NoteLive(live, "kernel::graphics", kernel::graphics);
  NoteLive(live, "kernel::graphics_internal", kernel::graphics_internal);
  NoteLive(live, "kernel::graphics3d", kernel::graphics3d);
  NoteLive(live, "kernel::audio", kernel::audio);
  NoteLive(live, "kernel::input", kernel::input);
  NoteLive(live, "kernel::input_internal", kernel::input_internal);
  NoteLive(live, "kernel::mouse", kernel::mouse);
  NoteLive(live, "kernel::keyboard", kernel::keyboard);
  NoteLive(live, "resources::xml", resources::xml);
  NoteLive(live, "resources::render_states", resources::render_states);
  NoteLive(live, "resources::textures", resources::textures);
  NoteLive(live, "resources::sounds", resources::sounds);
  NoteLive(live, "resources::musics", resources::musics);
  NoteLive(live, "resources::sprites", resources::sprites);
  NoteLive(live, "resources::fonts", resources::fonts);
  NoteLive(live, "resources::locales", resources::locales);
  NoteLive(live, "resources::gui", resources::gui);
  NoteLive(live, "resources::cursors", resources::cursors);
  NoteLive(live, "engine::locale", engine::locale);
  NoteLive(live, "engine::text", engine::text);
  NoteLive(live, "engine::values", engine::values);
  NoteLive(live, "engine::media", engine::media);
  NoteLive(live, "engine::media_internal", engine::media_internal);
  NoteLive(live, "engine::pyro", engine::pyro);
  NoteLive(live, "engine::magic", engine::magic);
  NoteLive(live, "engine::particles", engine::particles);
  NoteLive(live, "engine::controls", engine::controls);
  NoteLive(live, "engine::observers", engine::observers);
  NoteLive(live, "engine::cursor", engine::cursor);
  NoteLive(live, "engine::cursor_internal", engine::cursor_internal);
  NoteLive(live, "engine::loop", engine::loop);
  return live;
}

void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = log.find(line, at);
    // A fatal assertion returns from this helper only; the calling test carries on with its next
    // statement.
    ASSERT_NE(std::string::npos, found) << "\"" << line << "\" missing or out of order in\n" << log;
    // The next search starts behind this match, so a line listed twice must occur twice: {"A",
    // "A"} fails on a log with a single A.
    at = found + line.size();
  }
}

// Works on a copy because cases rename and overwrite scripts. The members are built before this
// body, so the data folder already exists and the environment variables are already set.
EngineFixture::EngineFixture() {
  std::filesystem::copy(zant::test::InBuildTree(ZANT_ENGINE_FIXTURE_DIR), data.Path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

EngineFixture::~EngineFixture() = default;

EngineDesc EngineFixture::FixtureDesc() {
  EngineDesc desc;
  desc.backend = Backend::Headless;
  desc.title = "Engine";
  desc.window.caption = "Engine window";
  desc.store.mode = 1;  // application data, under the temporary home
  // SaveFolder() spells out the same folder below the temporary home; change the two together, or
  // ReadLog() looks in the wrong place.
  desc.store.store_folder_in_work = "Maker/Engine";
  desc.pak.use_pak = false;
  desc.pak.folder_mode = 2;  // loose files in the working folder
  desc.sample_volume = 50;
  desc.music_volume = 10;
  ResourcesDesc& resources = desc.resources;
  // Textures and sprites share one script, so taking graphics.xml away affects both caches.
  resources.textures.script = "Settings/graphics.xml";
  resources.sprites.script = "Settings/graphics.xml";
  resources.sounds.script = "Settings/samples.xml";
  resources.musics.script = "Settings/musics.xml";
  resources.fonts.script = "Settings/fonts.xml";
  resources.locales.script = "Settings/locales.xml";
  resources.gui.script = "Settings/controls.xml";
  resources.cursors.script = "Settings/cursors.xml";
  desc.loop.fps = 240.0f;
  desc.loop.text_style = "fps";
  desc.cursor.default_cursor = "default";
  desc.cursor.custom_cursor = true;
  return desc;
}

void EngineFixture::SetUp() {
  const std::vector<std::string> live = LiveAccessors();
  // The message is built only on failure, when the list has an element, so front() is never called
  // on an empty list.
  ASSERT_TRUE(live.empty()) << "a leftover engine: " << live.front();
  kernel_impl::kernel_stage = 0;
  engine_impl::systems_stage = 0;
  engine_impl::resources_stage = 0;
  engine_impl::particle_engines_stage = 0;
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  engine_impl::SetEngineFactory(engine_impl::DefaultEngineFactory());
  _old_folder = std::filesystem::current_path().string();
  // The script paths in the record are relative and are looked up from here, so this has to come
  // before InitEngine.
  std::filesystem::current_path(data.Path());
}

void EngineFixture::TearDown() {
  // Also runs after cases that shut down themselves; a second shutdown does nothing. It comes
  // first so that the engine ends in its own working folder and with the factories that made it.
  ShutdownEngine();
  std::filesystem::current_path(_old_folder);
  // A case may have installed wrapped factories; the defaults go back so that its wrappers don't
  // reach later tests.
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  engine_impl::SetEngineFactory(engine_impl::DefaultEngineFactory());
}

}  // namespace zant::test
