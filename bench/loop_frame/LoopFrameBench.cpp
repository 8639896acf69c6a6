// Unpaced frames of the frame loop with a runnable that does nothing, over the graphics
// device on the null device, a window whose queue is always empty and input, 3D and
// media doubles that do nothing; against a hand-written loop making the same calls on
// the same parts. Reports the frame-rate ratio, loop over hand-written (target at least
// 0.8), and each one's allocations per frame after a warm-up (target 0), counted by
// replacing the global allocator.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "kernel/IGraphics3d.h"
#include "kernel/IInputInternal.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/os/headless/CSteppingClock.h"
#include "platform/window/IPlatformWindow.h"
#include "systems/IMediaInternal.h"
#include "systems/IRunnable.h"
#include "systems/engine.h"
#include "systems/loop/impl/CLoopSystem.h"

namespace {

using namespace zant;

constexpr int64_t kWarmUpFrames = 100;

// A platform window whose device is the null device.
class NullPlatformWindow final : public platform::IPlatformWindow {
public:
  bool PollMessage(platform::WindowMessage&) override { return false; }
  bool PollEvent(platform::WindowEvent&) override { return false; }
  void SetMode(bool, int, int, int, int) override {}
  bool IsFullscreen() const override { return false; }
  void Destroy() override {}
  bool IsDestroyed() const override { return false; }
  platform::WindowSize DrawableSize() const override { return {1024, 768}; }
  void SetBackBufferSize(platform::WindowSize) override {}
  platform::Presentation GetPresentation() const override { return {}; }
  std::unique_ptr<platform::IGraphicsDevice> CreateGraphicsDevice(std::string*) override {
    auto made = std::make_unique<platform::CRecordingGraphicsDevice>(DrawableSize());
    made->SetRecording(false);
    return made;
  }
  platform::CursorPosition GetCursorPosition() override { return {}; }
  void SetCursorPosition(int, int) override {}
};

// The engine window with an empty queue; a close is accepted and posts the quit.
class BenchWindow final : public IWindow, public IWindowInternal {
public:
  NullPlatformWindow platform;

  window_handle GetParentHandle() const override { return nullptr; }
  window_handle GetHandle() const override { return const_cast<NullPlatformWindow*>(&platform); }
  const std::string& GetTitle() const override { return _title; }
  bool IsActive() const override { return true; }
  bool IsWindowed() const override { return true; }
  void SetWindowed(bool) override {}
  int GetWidth(int) const override { return 1024; }
  int GetHeight(int) const override { return 768; }
  void SetSize(int, int, int) override {}
  void SetModeAvailable(int, bool) override {}
  bool IsModeAvailable(int) const override { return true; }
  void AddKeyboardListener(WindowKeyListener) override {}
  void AddMouseListener(WindowMouseListener) override {}
  void SetCallback(int, WindowCallback) override {}
  void RemoveKeyboardListener(WindowKeyListener) override {}
  void RemoveMouseListener(WindowMouseListener) override {}
  void OffCallback(int, WindowCallback) override {}
  pump_result PumpOne() override { return quit ? pump_result::quit : pump_result::none; }
  void SendClose() override { quit = true; }
  bool IsQuitPosted() const override { return quit; }
  bool GetWorkArea(core::int_rect*) const override { return false; }

  bool quit = false;

private:
  std::string _title = "bench";
};

class NullInput final : public IInputInternal {
public:
  void Reacquire() override {}
  void BeginFrame() override { benchmark::ClobberMemory(); }
  void EndFrame() override { benchmark::ClobberMemory(); }
};

class NullDevice3d final : public IGraphics3d {
public:
  void RunDevice() override { benchmark::ClobberMemory(); }
};

class NullMedia final : public IMediaInternal {
public:
  void Update() override { benchmark::ClobberMemory(); }
};

// Does nothing; Update keeps the benchmark's count and marks the end of the warm-up.
class BenchApp final : public IRunnable {
public:
  explicit BenchApp(benchmark::State& state) : _state(state) {}
  void ProcessInput(float) override { benchmark::ClobberMemory(); }
  bool Update(float) override {
    if (++frames == kWarmUpFrames) allocations_at_warm_up = zant::bench::AllocationCount();
    return _state.KeepRunning();
  }
  void Render() override { benchmark::ClobberMemory(); }
  void Start() override {}
  void Stop() override {}
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }

  int64_t frames = 0;
  long allocations_at_warm_up = 0;

private:
  benchmark::State& _state;
};

// The kernel parts the frame touches, published for one benchmark.
class BenchWorld {
public:
  BenchWorld() {
    kernel::window.Set(core::singleton_ptr<IWindow>(&window, &_alive));
    kernel::window_internal.Set(core::singleton_ptr<IWindowInternal>(&window, &_alive));
    _graphics = kernel_impl::CreateGraphicsSystem(GraphicsDesc());
    kernel::graphics.Set(_graphics->GetGraphics());
    kernel::graphics_internal.Set(_graphics->GetGraphicsInternal());
    kernel::graphics3d.Set(core::singleton_ptr<IGraphics3d>(&device3d, &_alive));
    kernel::input_internal.Set(core::singleton_ptr<IInputInternal>(&input, &_alive));
    engine::media_internal.Set(core::singleton_ptr<IMediaInternal>(&media, &_alive));
  }
  ~BenchWorld() {
    engine::media_internal.Reset();
    kernel::input_internal.Reset();
    kernel::graphics3d.Reset();
    kernel::graphics_internal.Reset();
    kernel::graphics.Reset();
    _graphics->Destroy();
    kernel::window_internal.Reset();
    kernel::window.Reset();
  }

  BenchWindow window;
  NullInput input;
  NullDevice3d device3d;
  NullMedia media;

private:
  bool _alive = true;
  core::singleton_ptr<kernel_impl::IGraphicsManager> _graphics;
};

void ReportAllocations(benchmark::State& state, const BenchApp& app) {
  const int64_t measured = app.frames - kWarmUpFrames;
  state.counters["allocs_per_frame"] =
      measured > 0 ? static_cast<double>(zant::bench::AllocationCount() - app.allocations_at_warm_up) / static_cast<double>(measured)
                   : 0.0;
}

void BM_LoopFrames(benchmark::State& state) {
  BenchWorld world;
  LoopDesc desc;
  desc.fps = -1.0f;
  auto provider = engine_impl::CreateLoopSystem(desc, std::make_unique<platform::CSteppingClock>());
  BenchApp app(state);
  provider->GetLoop()->Run(&app);
  ReportAllocations(state, app);
  provider->Destroy();
}

// The same calls in the same order, with the clock read and the step taken, by hand.
void BM_HandWrittenFrames(benchmark::State& state) {
  BenchWorld world;
  platform::CSteppingClock clock;
  BenchApp app(state);
  IGraphics& graphics = *kernel::graphics.Get();
  uint32_t previous = clock.NowMs();
  for (;;) {
    if (kernel::window_internal->PumpOne() == pump_result::quit) break;
    const uint32_t now = clock.NowMs();
    const float dt = static_cast<float>(now - previous) / 1000.0f;
    previous = now;
    kernel::input_internal->BeginFrame();
    app.ProcessInput(dt);
    kernel::graphics3d->RunDevice();
    if (!app.Update(dt)) {
      kernel::window_internal->SendClose();
      continue;
    }
    engine::media_internal->Update();
    graphics.BeginScene(nullptr);
    graphics.Clear(0, 3);
    app.Render();
    graphics.EndScene();
    kernel::input_internal->EndFrame();
  }
  ReportAllocations(state, app);
}

BENCHMARK(BM_LoopFrames);
BENCHMARK(BM_HandWrittenFrames);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(argc, argv,
                                         {{"loop frames / hand-written frames", "BM_LoopFrames",
                                           "BM_HandWrittenFrames", 0.8}});
}
