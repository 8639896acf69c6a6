/*
 * Runs the engine for benchmarks on a clock that moves by fixed steps instead of real time.
 * BenchEngine::Start enters the archive's folder, points the data folder at a temporary one,
 * installs a loop with that clock and draws one idle frame to settle the device. After that a
 * benchmark calls Step for each frame, and Stop undoes the set-up in reverse. The clock's time is
 * one value for the whole process, so it carries on from one engine to the next. EnterBenchArchive
 * does only the folder and description part, for callers that start no engine here.
 */
#include "BenchEngine.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "Engine.h"
#include "EngineDesc.h"
#include "ProgramDesc.h"
#include "core/crush_exception.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/kernel.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/graphics/gl/IGlFrameSkip.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/os/IPlatformClock.h"
#include "platform/window/IPlatformWindow.h"
#include "systems/EngineFactory.h"
#include "systems/ICursor.h"
#include "systems/ILoop.h"
#include "systems/IMagic.h"
#include "systems/IRunnable.h"
#include "systems/engine.h"
#include "systems/loop/impl/CLoopSystem.h"
#include "tests/support/BuildTreePath.h"

#ifndef ZANT_BENCH_RESOURCES_PAK
#define ZANT_BENCH_RESOURCES_PAK "resources.pak"
#endif

namespace zant::bench {

namespace {

// Integer division gives 16666. From 1000000 three steps lead to 1016666, 1033332 and 1049998,
// which NowMs reports as 1016, 1033 and 1049: steps of 16, 17 and 16.
constexpr uint64_t kBenchFrameUs = 1000000 / 60;

// The time every frame of a benchmark sees: moved by Step alone, a sixtieth of a second
// at a time (in microseconds, so the millisecond steps are 16 or 17 and average 1/60 s).
uint64_t g_bench_now_us = 1000000;

class BenchFrameClock final : public platform::IPlatformClock {
public:
  uint32_t NowMs() override { return static_cast<uint32_t>(g_bench_now_us / 1000u); }
  // Sleeping costs no real time: the clock just jumps ahead, 5000 microseconds for 5 ms, so a loop
  // that waits between frames does not slow the measurement.
  void SleepMs(uint32_t ms) override { g_bench_now_us += uint64_t{ms} * 1000u; }
  uint64_t NowUs() override { return g_bench_now_us; }
  bool SleepUntilUs(uint64_t deadline_us) override {
    // A deadline already past leaves the time alone, so the clock never runs backwards.
    if (deadline_us > g_bench_now_us) g_bench_now_us = deadline_us;
    return true;
  }
};

// Does nothing: the frame that sets the device up before anything is measured.
class IdleRunnable final : public IRunnable {
public:
  void ProcessInput(float) override {}
  bool Update(float) override { return true; }
  void Render() override {}
  void Start() override {}
  void Stop() override {}
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }
};

}  // namespace

std::string DefaultPakPath() { return zant::test::InBuildTree(ZANT_BENCH_RESOURCES_PAK); }

// Takes out "--pak file" and keeps the rest in order, with the program's name first. "bench --pak
// a.pak --real" gives the pak "a.pak" and the rest "bench --real". A "--pak" with nothing after it
// stays in the rest, and a second one overrides the first.
BenchArgs ParseBenchArgs(int argc, char** argv) {
  BenchArgs args{DefaultPakPath(), {argv[0]}};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pak") == 0 && i + 1 < argc)
      args.pak = argv[++i];
    else
      args.rest.push_back(argv[i]);
  }
  return args;
}

bool BenchArgs::TakeFlag(const char* flag) {
  bool found = false;
  // Starts after the program's name, so rest must hold at least that, as ParseBenchArgs ensures.
  // Repeated flags are all removed; erase returns the next element, so only the other branch steps
  // forward.
  for (auto it = rest.begin() + 1; it != rest.end();) {
    if (std::strcmp(*it, flag) == 0) {
      found = true;
      it = rest.erase(it);
    } else {
      ++it;
    }
  }
  return found;
}

void FillBenchDesc(EngineDesc& desc, const std::string& pak_name, bool real) {
  // The program's own settings come first, and the lines below replace some of them. In the other
  // order they could be overwritten.
  tools::FillProgramDesc(desc);
  desc.title = "zant bench";
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  desc.window.windowed = true;
  desc.graphics.mode = 4;
  desc.backend = real ? Backend::Real : Backend::Headless;
  desc.log.enabled = false;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "zant_bench";
  desc.pak.use_pak = true;
  desc.pak.pak_name = pak_name;
  desc.pak.folder_mode = 2;
  // The frames measure the scene; the overlay has its own benchmark (loop_frame).
  desc.loop.show_debug_info = false;
  desc.loop.fps = -1.0f;
}

BenchEngine::~BenchEngine() { Stop(); }

bool BenchEngine::StartOrReport(const std::string& pak, bool real, const char* program) {
  std::string why;
  if (Start(pak, real, &why)) return true;
  std::cerr << program << ": " << why << "\n";
  return false;
}

bool BenchEngine::Start(const std::string& pak, bool real, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Made absolute before the folder changes, because a relative path would mean something else
  // afterwards.
  const fs::path archive = fs::absolute(pak, error);
  if (!fs::is_regular_file(archive, error)) {
    *why = "no archive at '" + archive.string() + "' (build the zant_resources_pak target)";
    return false;
  }
  // Remembered before chdir, so that Stop can go back.
  _folder_before = fs::current_path(error).string();
  if (chdir(archive.parent_path().c_str()) != 0) {
    *why = "cannot enter '" + archive.parent_path().string() + "'";
    return false;
  }
  // A writable array, since mkdtemp puts the real name over the X's in place.
  char home[] = "/tmp/zant_bench-home-XXXXXX";
  if (mkdtemp(home) == nullptr) {
    *why = "cannot make a temporary folder";
    return false;
  }
  _home = home;
  setenv("XDG_DATA_HOME", home, 1);
  setenv("ZANT_NO_MESSAGE_BOX", "1", 1);

  engine_impl::EngineFactory factory = engine_impl::DefaultEngineFactory();
  // Only the loop's maker is replaced. This has to be set before InitEngine, which builds the
  // systems.
  factory.create_loop = [](const LoopDesc& desc) {
    return engine_impl::CreateLoopSystem(desc, std::make_unique<BenchFrameClock>());
  };
  engine_impl::SetEngineFactory(factory);

  EngineDesc desc;
  FillBenchDesc(desc, archive.filename().string(), real);
  // Set before InitEngine, so that Stop does its full work when the start fails halfway; with the
  // flag still false it would return at once.
  _started = true;
  _real = real;
  try {
    InitEngine(desc);
    // The program opens its particles itself, then gives the cursor its emitter back.
    engine::magic->Load("Settings/particles.xml");
    engine::cursor->RestoreDefaultCursor();
  } catch (const core::crush_exception& crash) {
    *why = std::string("the engine did not start: ") + crash.what();
    Stop();
    return false;
  }
  platform::IPlatformWindow* window = Window();
  if (window == nullptr) {
    *why = "the engine has no window";
    Stop();
    return false;
  }
  // The first frame sets the device up: the null device forgets what the start-up
  // recorded and records no more; a real one has its back buffer read once (llvmpipe
  // under Xvfb draws every frame about twice as slowly until then).
  window->SetPresentHook([](platform::IGraphicsDevice& device) {
    if (auto* recording = dynamic_cast<platform::CRecordingGraphicsDevice*>(&device)) {
      recording->SetRecording(false);
      recording->ClearCalls();
    } else {
      platform::PixelImage image;
      // Read for its effect on llvmpipe; the pixels are not wanted.
      [[maybe_unused]] const bool read = device.ReadBackBuffer(image);
    }
  });
  // One frame with nothing in it fires the hook above; the hook is then replaced or removed, so
  // its work is not repeated in measured frames.
  IdleRunnable idle;
  Step(idle);
  EndRun();
  if (real) {
    // Scenes that stand still would be skipped as unchanged; every frame is drawn here.
    window->SetPresentHook([](platform::IGraphicsDevice& device) {
      if (auto* skip = dynamic_cast<platform::IGlFrameSkip*>(&device)) skip->ForceNextFrame();
    });
  } else {
    window->SetPresentHook(nullptr);
  }
  return true;
}

void BenchEngine::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit Stop or a failed
  // Start.
  if (!_started) return;
  _started = false;
  // The hook comes off while the window still exists, and the temporary folder goes only after the
  // engine has shut down and can write there no more.
  if (platform::IPlatformWindow* window = Window()) window->SetPresentHook(nullptr);
  ShutdownEngine();
  engine_impl::SetEngineFactory(engine_impl::DefaultEngineFactory());
  std::error_code error;
  if (!_home.empty()) std::filesystem::remove_all(_home, error);
  _home.clear();
  if (!_folder_before.empty()) std::filesystem::current_path(_folder_before, error);
}

void BenchEngine::Step(IRunnable& app) {
  // Empties the queue of window messages before the frame, so input already waiting is handled
  // before the clock moves on.
  while (kernel::window_internal->PumpOne() == pump_result::dispatched) {}
  g_bench_now_us += kBenchFrameUs;
  engine::loop->RunFrame(&app);
}

void BenchEngine::EndRun() {
  if (engine::loop.IsAlive()) engine::loop->RunFrame(nullptr);
}

platform::IPlatformWindow* BenchEngine::Window() const {
  if (!kernel::window.IsAlive()) return nullptr;
  // The handle is untyped and the cast is unchecked, so this relies on the window's handle being
  // an IPlatformWindow.
  return static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());
}

// Leaves the process in the archive's folder and fills desc for the headless backend; starting the
// engine is up to the caller. On failure it returns false with the reason in why.
bool EnterBenchArchive(const std::string& pak, EngineDesc& desc, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path archive = fs::absolute(pak, error);
  if (!fs::is_regular_file(archive, error)) {
    *why = "no archive at '" + archive.string() + "' (build the zant_resources_pak target)";
    return false;
  }
  if (chdir(archive.parent_path().c_str()) != 0) {
    *why = "cannot enter '" + archive.parent_path().string() + "'";
    return false;
  }
  // Static, so mkdtemp's change to the name lasts. A second call would find no X's to replace and
  // fail, so call this once per process.
  static char home[] = "/tmp/zant_bench-home-XXXXXX";
  if (mkdtemp(home) == nullptr) {
    *why = "cannot make a temporary folder";
    return false;
  }
  setenv("XDG_DATA_HOME", home, 1);
  setenv("ZANT_NO_MESSAGE_BOX", "1", 1);
  FillBenchDesc(desc, archive.filename().string(), false);
  return true;
}

}  // namespace zant::bench
