// The start-up failing at every point where something is made, with each kind of
// exception, and the shutdown that follows: it takes down exactly what was made.
#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine.h"
#include "EngineFixture.h"
#include "core/crush_exception.h"
#include "core/failure.h"
#include "kernel/KernelFactory.h"
#include "kernel/kernel.h"
#include "resources/ILocaleCache.h"
#include "resources/caches/impl/CResourceCachesProvider.h"
#include "resources/resources.h"
#include "support/TempFolder.h"
#include "systems/EngineState.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

using Strings = std::vector<std::string>;

// What a probe can throw. The test runs every point with each of the three, since the start-up
// reports them differently when a cache fails.
enum class Throw { crush, bad_alloc, runtime_error };

// Holds the one point that fails and how. Hit returns at every other point, so a start-up runs
// normally up to the chosen one; an empty fail_at matches none of the named points.
struct Probe {
  std::string fail_at;
  Throw kind = Throw::crush;

  void Hit(const std::string& point) const {
    if (point != fail_at) return;
    switch (kind) {
      case Throw::crush:
        // Expected to arrive as core::crush_exception; at cache points the test also looks for
        // this text in the log.
        ZANT_CRASH("injected failure");
        break;
      case Throw::bad_alloc:
        throw std::bad_alloc();
      case Throw::runtime_error:
        throw std::runtime_error("injected failure");
    }
  }
};

// Global, because the wrapped creators read it when they are called, not when they are wrapped.
// SetUp arms it and TearDown disarms it.
Probe g_probe;

// Wraps a creator so that it hits the probe before making anything: a failure at a point means its
// object was never made. The old creator is captured by value, so assigning the result back over
// the same field, as the factories below do, doesn't make it call itself.
template <class Creator>
Creator Probed(const std::string& point, Creator make) {
  return [point, make](auto&&... args) {
    g_probe.Hit(point);
    return make(args...);
  };
}

// Forwards to the real locale cache; the start-up's default-locale step hits the probe.
class ProbedLocaleCache final : public ILocaleCache {
public:
  explicit ProbedLocaleCache(std::unique_ptr<ILocaleCache> inner) : _inner(std::move(inner)) {}
  unsigned LoadScript(const char* file) override { return _inner->LoadScript(file); }
  bool UnloadScript(unsigned index) override { return _inner->UnloadScript(index); }
  bool UnloadScript(const char* file) override { return _inner->UnloadScript(file); }
  void Clear() override { _inner->Clear(); }
  bool Precache(const char* file) override { return _inner->Precache(file); }
  bool PurgeUnused(const char* file) override { return _inner->PurgeUnused(file); }
  locale_ptr GetLocale(const char* name) override { return _inner->GetLocale(name); }
  locale_ptr GetDefaultLocale() override {
    // Throws before the real cache is asked. Only this method is probed, so loading scripts or
    // fetching a locale by name never triggers the point.
    g_probe.Hit("system:3:after-publish");
    return _inner->GetDefaultLocale();
  }

private:
  std::unique_ptr<ILocaleCache> _inner;
};

// The default kernel parts, each behind a probe. The names must match those in kKernelPoints: a
// listed point that nothing hits lets the start-up succeed, and the test then fails for lack of an
// exception.
kernel_impl::KernelFactory ProbedKernelFactory() {
  kernel_impl::KernelFactory parts = kernel_impl::DefaultKernelFactory();
  parts.create_os_services = Probed("kernel:os", parts.create_os_services);
  parts.create_store = Probed("kernel:store", parts.create_store);
  parts.create_html_log = Probed("kernel:log", parts.create_html_log);
  parts.create_file_system = Probed("kernel:fs", parts.create_file_system);
  parts.create_window = Probed("kernel:window", parts.create_window);
  parts.create_graphics = Probed("kernel:graphics", parts.create_graphics);
  parts.create_audio = Probed("kernel:audio", parts.create_audio);
  parts.create_input = Probed("kernel:input", parts.create_input);
  return parts;
}

resources_impl::ResourceCacheCreators ProbedCacheCreators() {
  resources_impl::ResourceCacheCreators caches = resources_impl::DefaultResourceCacheCreators();
  caches.xml = Probed("cache:1", caches.xml);
  caches.render_states = Probed("cache:2", caches.render_states);
  caches.textures = Probed("cache:3", caches.textures);
  caches.sounds = Probed("cache:4", caches.sounds);
  caches.musics = Probed("cache:5", caches.musics);
  caches.sprites = Probed("cache:6", caches.sprites);
  caches.fonts = Probed("cache:7", caches.fonts);
  // The locale cache carries two points. "cache:8" fails its creation; if that passes, the
  // finished cache is put into ProbedLocaleCache, which can fail later at
  // "system:3:after-publish".
  const auto make_locales = Probed("cache:8", caches.locales);
  caches.locales = [make_locales](const ResourcesDesc& desc, const resources_impl::ResourceCacheLinks& links) {
    return std::unique_ptr<ILocaleCache>(new ProbedLocaleCache(make_locales(desc, links)));
  };
  caches.gui = Probed("cache:9", caches.gui);
  caches.cursors = Probed("cache:10", caches.cursors);
  return caches;
}

// Takes the factory by value and returns the changed copy. The creator of the resource caches is
// replaced, not wrapped, so that the failure comes from inside the provider, at one of its ten
// caches.
engine_impl::EngineFactory ProbedEngineFactory(engine_impl::EngineFactory systems) {
  systems.create_resource_caches = [](const ResourcesDesc& desc) {
    return resources_impl::CreateResourceCaches(desc, ProbedCacheCreators());
  };
  systems.create_locale = Probed("system:3", systems.create_locale);
  systems.create_text = Probed("system:4", systems.create_text);
  systems.create_values = Probed("system:5", systems.create_values);
  systems.create_media = Probed("system:6", systems.create_media);
  systems.create_pyro = Probed("system:7", systems.create_pyro);
  systems.create_magic = Probed("system:7:magic", systems.create_magic);
  systems.create_particles = Probed("system:8", systems.create_particles);
  systems.create_controls = Probed("system:9", systems.create_controls);
  systems.create_observers = Probed("system:10", systems.create_observers);
  systems.create_cursor = Probed("system:11", systems.create_cursor);
  systems.create_loop = Probed("system:12", systems.create_loop);
  return systems;
}

// Every point, in the order the start-up reaches them.
const Strings kKernelPoints = {"kernel:os",     "kernel:store",    "kernel:log",   "kernel:fs",
                               "kernel:window", "kernel:graphics", "kernel:audio", "kernel:input"};
// Entry i belongs to cache i + 2. Cache 1, the XML cache, has no line here, hence the k - 2 in the
// test.
const Strings kCacheDestroying = {
    "Render state cache destroying...", "Texture cache destroying...",           "Sample cache destroying...",
    "Music cache destroying...",        "Sprite kind cache destroying...",       "Font cache destroying...",
    "Locales cache destroying...",      "Gui control types cache destroying...", "Cursor cache destroying...",
};  // caches 2..10
// A null destroying marks a point that adds no system of its own; it is skipped just like the
// empty string.
struct SystemPoint {
  const char* point;
  const char* destroying;  // what its system writes when destroyed; "" for none
};
// Row order matters: SystemsDestroyedAfter takes every row above the failing one as already made.
const SystemPoint kSystemPoints[] = {
    {"system:3", "Locale system destroying..."},
    {"system:3:after-publish", nullptr},
    {"system:4", ""},
    {"system:5", "Values system destroying..."},
    {"system:6", "Media system destroying..."},
    {"system:7", "Empty pyro particles system destroying..."},
    {"system:7:magic", "Magic particles system destroying..."},
    {"system:8", "Particles system destroying..."},
    {"system:9", "Control system destroying..."},
    {"system:10", "Observers system destroying..."},
    {"system:11", "Cursor system destroying..."},
    {"system:12", "Loop system destroying..."},
};

// 8 kernel points, 10 caches and 12 system rows give 30 points.
Strings AllPoints() {
  Strings points = kKernelPoints;
  for (int k = 1; k <= 10; ++k) points.push_back("cache:" + std::to_string(k));
  for (const SystemPoint& system : kSystemPoints) points.push_back(system.point);
  return points;
}

// The destroying lines the shutdown writes after failing at a system point, in order:
// every system made before it, reversed. The points inside a stage ("system:3:after-publish"
// after the locale was published, "system:7:magic" between Pyro and Magic) come after the
// row of the system already made.
Strings SystemsDestroyedAfter(const std::string& point) {
  // For "system:5" the rows above are the locale system and "system:4", which writes nothing, so
  // the result is just the locale line. For "system:7:magic" it is pyro, media, values, locale.
  Strings made;
  for (const SystemPoint& system : kSystemPoints) {
    // Stops before the failing row is added, since the probe fires before that system is made.
    if (point == system.point) break;
    if (system.destroying != nullptr && *system.destroying != '\0') made.push_back(system.destroying);
  }
  return Strings(made.rbegin(), made.rend());
}

class EngineFailureTest : public EngineFixture, public ::testing::WithParamInterface<std::tuple<std::string, Throw>> {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_probe.fail_at = std::get<0>(GetParam());
    g_probe.kind = std::get<1>(GetParam());
    kernel_impl::SetKernelFactory(ProbedKernelFactory());
    engine_impl::SetEngineFactory(ProbedEngineFactory(engine_impl::DefaultEngineFactory()));
  }
  void TearDown() override {
    // The probe outlives the test, so it is disarmed before the base class cleans up.
    g_probe.fail_at.clear();
    EngineFixture::TearDown();
  }
};

// Starts the engine with one armed point, shuts it down and reads the log. What must be in the log
// depends on where the failure came: kernel and cache points are checked in their own branches and
// return early, and the rest of the body deals with the system points.
TEST_P(EngineFailureTest, ShutdownTakesDownExactlyWhatWasMade) {
  const std::string point = std::get<0>(GetParam());
  const Throw kind = std::get<1>(GetParam());
  const bool at_cache = point.rfind("cache:", 0) == 0;
  const bool at_kernel = point.rfind("kernel:", 0) == 0;

  bool thrown = false;
  try {
    InitEngine(desc);
  } catch (const core::crush_exception&) {
    thrown = true;
    // A cache failure surfaces as crush_exception whatever was injected; at other points the
    // injected type must come through unchanged.
    EXPECT_TRUE(kind == Throw::crush || at_cache);
  } catch (const std::bad_alloc&) {
    thrown = true;
    EXPECT_TRUE(kind == Throw::bad_alloc && !at_cache);
  } catch (const std::runtime_error&) {
    thrown = true;
    EXPECT_TRUE(kind == Throw::runtime_error && !at_cache);
  }
  // Everything below presumes a failed start, so a point that was never reached ends the test
  // here.
  ASSERT_TRUE(thrown);
  // Copies taken before the shutdown read dead after it.
  const core::singleton_ptr<ILog> log_copy = kernel::log.Slot();
  const core::singleton_ptr<IXmlCache> xml_copy = resources::xml.Slot();
  const core::singleton_ptr<ILocale> locale_copy = engine::locale.Slot();
  const core::singleton_ptr<IPyro> pyro_copy = engine::pyro.Slot();
  const core::singleton_ptr<ICursorInternal> cursor_copy = engine::cursor_internal.Slot();
  ShutdownEngine();
  const Strings live = LiveAccessors();
  // front() is evaluated only when the check fails, so an empty list is never read.
  EXPECT_TRUE(live.empty()) << live.front();
  for (bool alive :
       {log_copy.IsAlive(), xml_copy.IsAlive(), locale_copy.IsAlive(), pyro_copy.IsAlive(), cursor_copy.IsAlive()})
    EXPECT_FALSE(alive);

  // No system stage is reached when the kernel fails. The log file may not exist either, for
  // instance when the failure comes before the log is created, so it is read only if present.
  if (at_kernel) {
    EXPECT_EQ(0, engine_impl::systems_stage);
    if (home.Has(".local/share/Maker/Engine/log.html")) {
      EXPECT_EQ(std::string::npos, ReadLog().find("Destroying engine systems..."));
    }
    return;
  }
  const std::string log = ReadLog();
  if (at_cache) {
    // Skips the six characters of "cache:", so "cache:10" gives 10.
    const int k = std::stoi(point.substr(6));
    EXPECT_EQ(1, engine_impl::systems_stage);
    // The caches made before k went before the provider's report ...
    const Strings made(kCacheDestroying.begin(), kCacheDestroying.begin() + std::max(0, k - 2));
    // For k = 5, caches 2 to 4 were made, so the first three lines are expected reversed: sample,
    // texture, render state. For k = 1 the max above turns -1 into 0, and nothing is expected.
    Strings before(made.rbegin(), made.rend());
    // The position differs by kind. A crush writes its text when thrown, ahead of the caches'
    // destruction; the other two show up only in the provider's report, after the caches are gone.
    if (kind == Throw::crush) before.insert(before.begin(), "injected failure");
    if (kind == Throw::bad_alloc) before.push_back("Resource caches creation fails - no memory");
    if (kind == Throw::runtime_error) before.push_back("Resource caches creation fails - unknown exception.");
    before.insert(before.end(),
                  {"Destroying engine systems...", "Destroying resource manager...", "All seems ok. Bye."});
    ExpectInOrder(log, before);
    // ... and none after.
    const std::string after = log.substr(log.find("Destroying resource manager..."));
    // The caches were already destroyed while the creation failed, so a line here would mean one
    // of them was destroyed later than that.
    for (const std::string& line : kCacheDestroying) EXPECT_EQ(std::string::npos, after.find(line)) << line;
    return;
  }
  // At a system point all caches exist, so the systems made so far go first, newest first,
  // followed by the resource manager with all nine cache lines in reverse.
  Strings expected = {"Destroying engine systems..."};
  const Strings systems = SystemsDestroyedAfter(point);
  expected.insert(expected.end(), systems.begin(), systems.end());
  expected.push_back("Destroying resource manager...");
  expected.insert(expected.end(), kCacheDestroying.rbegin(), kCacheDestroying.rend());
  expected.push_back("All seems ok. Bye.");
  ExpectInOrder(log, expected);
  // No system beyond those.
  const std::string shutdown = log.substr(log.find("Destroying engine systems..."));
  // Checks both directions: a system's line appears in the shutdown part of the log exactly when
  // that system was made before the failure.
  for (const SystemPoint& system : kSystemPoints) {
    // Rows without a line can't be searched for: an empty string would be found in any text.
    if (system.destroying == nullptr || *system.destroying == '\0') continue;
    const bool made = std::find(systems.begin(), systems.end(), system.destroying) != systems.end();
    EXPECT_EQ(made, shutdown.find(system.destroying) != std::string::npos) << system.destroying;
  }
}

// Test names can't contain ':' or '-', so "system:3:after-publish" with bad_alloc becomes
// "system_3_after_publish_bad_alloc".
std::string PointName(const ::testing::TestParamInfo<std::tuple<std::string, Throw>>& info) {
  std::string name = std::get<0>(info.param);
  for (char& c : name)
    if (c == ':' || c == '-') c = '_';
  const Throw kind = std::get<1>(info.param);
  return name + (kind == Throw::crush ? "_crush" : kind == Throw::bad_alloc ? "_bad_alloc" : "_runtime_error");
}

// 30 points with 3 kinds of exception make 90 tests.
INSTANTIATE_TEST_SUITE_P(EveryPoint, EngineFailureTest,
                         ::testing::Combine(::testing::ValuesIn(AllPoints()),
                                            ::testing::Values(Throw::crush, Throw::bad_alloc, Throw::runtime_error)),
                         PointName);

}  // namespace
}  // namespace zant::test
