// Unpaced frames of the frame loop with a runnable that does nothing, over the graphics
// device on the null device, a window whose queue is always empty and input, 3D and
// media doubles that do nothing; against a hand-written loop making the same calls on
// the same parts. Reports the frame-rate ratio, loop over hand-written (target at least
// 0.8), and each one's allocations per frame after a warm-up (target 0), counted by
// replacing the global allocator. The same again with the debug overlay shown, on a
// clock whose steps alternate so the fps figure changes every frame, a moving mouse and
// a log whose counts rise: against a hand-written loop updating and drawing five labels
// with the same parameter changes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "GridFontLocale.h"
#include "RatioReporter.h"
#include "core/color.h"
#include "kernel/IGraphics3d.h"
#include "kernel/IInputInternal.h"
#include "kernel/ILog.h"
#include "kernel/IMouse.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "objects/FontData.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/os/headless/CSteppingClock.h"
#include "support/FakeGraphicsWindow.h"
#include "systems/ILocale.h"
#include "systems/IMediaInternal.h"
#include "systems/IRunnable.h"
#include "systems/engine.h"
#include "systems/loop/impl/CLoopSystem.h"

namespace {

using namespace zant;

constexpr int64_t kWarmUpFrames = 100;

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

// A clock stepping 3 ms and 5 ms in turn: the measured fps changes every frame.
class AlternatingClock final : public platform::IPlatformClock {
public:
  uint32_t NowMs() override {
    _now += (++_reads % 2) ? 3 : 5;
    return _now;
  }
  void SleepMs(uint32_t ms) override { _now += ms; }

private:
  uint32_t _now = 1000;
  uint32_t _reads = 0;
};

// Counts that rise now and then, as a running game's log does.
class OverlayLog final : public ILog {
public:
  void SetLevel(int) override {}
  int GetLevel() const override { return 5; }
  unsigned GetCount(int index) const override { return index == 2 || index == 3 || index == 5 ? ticks / 64 : 0; }
  void Error(int, const char*, const char*, ...) override {}
  void Error(const char*, ...) override {}
  void Warning(int, const char*, const char*, ...) override {}
  void Warning(const char*, ...) override {}
  void Debug(int, const char*, const char*, ...) override {}
  void Debug(const char*, ...) override {}
  void Message(const char*, ...) override {}
  void Header(const char*, ...) override {}
  void Custom(int, bool, const char*, ...) override {}
  void Separator() override {}
  void Trace(const char*, ...) override {}

  unsigned ticks = 0;
};

// A pointer that moves one pixel a frame.
class OverlayMouse final : public IMouse {
public:
  void SetSpeed(int) override {}
  int GetSpeed() const override { return 0; }
  bool IsInWindow() const override { return true; }
  void SetButtonsSwapped(bool) override {}
  void SetPosition(int, int) override {}
  core::vec2 GetPosition() const override { return {static_cast<float>(GetX()), static_cast<float>(GetY())}; }
  void GetPosition(int* x, int* y) const override { *x = GetX(), *y = GetY(); }
  int GetX() const override { return static_cast<int>(ticks % 1024); }
  int GetY() const override { return static_cast<int>(ticks % 768); }
  void GetMovement(int* dx, int* dy) const override { *dx = *dy = 1; }
  int GetDeltaX() const override { return 1; }
  int GetDeltaY() const override { return 1; }
  int GetWheel() const override { return 0; }
  bool IsButtonPressed(int) const override { return false; }
  bool IsAnyButtonPressed() const override { return false; }
  bool IsButtonReleased(int) const override { return false; }
  bool IsAnyButtonReleased() const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }

  unsigned ticks = 0;
};

// Does nothing; Update keeps the benchmark's count and marks the end of the warm-up.
class BenchApp final : public IRunnable {
public:
  explicit BenchApp(benchmark::State& state) : _state(state) {}
  void ProcessInput(float) override { benchmark::ClobberMemory(); }
  bool Update(float) override {
    if (log) ++log->ticks;
    if (mouse) ++mouse->ticks;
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
  OverlayLog* log = nullptr;
  OverlayMouse* mouse = nullptr;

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
    window.platform.device->SetRecording(false);  // the device's own bookkeeping is not measured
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

  test::FakeWindow window;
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
      measured > 0 ? static_cast<double>(zant::bench::AllocationCount() - app.allocations_at_warm_up) /
                         static_cast<double>(measured)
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

// The frame loop's calls in its order, with the clock read and the step taken, by hand;
// `after_render` draws what the frame adds after the application.
template <class Clock, class AfterRender>
void RunHandWrittenFrames(Clock& clock, BenchApp& app, AfterRender after_render) {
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
    after_render(dt);
    graphics.EndScene();
    kernel::input_internal->EndFrame();
  }
}

// The same calls in the same order, with the clock read and the step taken, by hand.
void BM_HandWrittenFrames(benchmark::State& state) {
  BenchWorld world;
  platform::CSteppingClock clock;
  BenchApp app(state);
  RunHandWrittenFrames(clock, app, [](float) {});
  ReportAllocations(state, app);
}

// The locale, log and mouse the overlay reads, published for one benchmark.
class OverlayWorld {
public:
  OverlayWorld() {
    engine::locale.Set(core::singleton_ptr<ILocale>(&locale, &_alive));
    kernel::log.Set(core::singleton_ptr<ILog>(&log, &_alive));
    kernel::mouse.Set(core::singleton_ptr<IMouse>(&mouse, &_alive));
  }
  ~OverlayWorld() {
    kernel::mouse.Reset();
    kernel::log.Reset();
    engine::locale.Reset();
  }

  bench::GridFontLocale locale;
  OverlayLog log;
  OverlayMouse mouse;

private:
  bool _alive = true;
};

void BM_LoopFramesOverlay(benchmark::State& state) {
  BenchWorld world;
  OverlayWorld overlay;
  LoopDesc desc;
  desc.fps = -1.0f;
  desc.show_debug_info = true;
  desc.text_style = "fps";
  auto provider = engine_impl::CreateLoopSystem(desc, std::make_unique<AlternatingClock>());
  BenchApp app(state);
  app.log = &overlay.log;
  app.mouse = &overlay.mouse;
  provider->GetLoop()->Run(&app);
  ReportAllocations(state, app);
  provider->Destroy();
}

// The frame by hand, with five labels updated as the overlay updates them: the fps from
// the same clock, its colour, the mouse, and three counters shown when above zero.
void BM_HandWrittenFramesOverlay(benchmark::State& state) {
  BenchWorld world;
  OverlayWorld overlay;
  AlternatingClock clock;
  BenchApp app(state);
  app.log = &overlay.log;
  app.mouse = &overlay.mouse;
  const LabelStyle style = overlay.locale.GetStyle("fps");
  const auto make = [&style](const char* text, float x) {
    auto label = std::make_unique<CLabel>();
    label->SetStyle(style);
    label->SetPosition(x, 3.0f);
    label->SetText(text);
    return label;
  };
  auto fps = make("%d", 3.0f);
  auto mouse = make("(%d, %d)", 50.0f);
  std::unique_ptr<CLabel> counters[] = {make("[Errors %u]", 140.0f), make("[Warnings %u]", 230.0f),
                                        make("[Debug %u]", 340.0f)};
  const int indices[] = {2, 3, 5};
  unsigned seen[] = {0, 0, 0};
  RunHandWrittenFrames(clock, app, [&](float dt) {
    const float real_fps = dt > 0.0f ? 1.0f / dt : 0.0f;
    fps->SetIntParam(static_cast<int>(real_fps));
    const uint32_t colour = core::SetAlpha(real_fps <= 30.0f ? 0xFF0000u : 0x00FFFFu, 0xFF);
    if (colour != fps->GetStyle().color) fps->SetColor(colour);
    fps->Render();
    mouse->SetParams(core::variant(kernel::mouse->GetX()), core::variant(kernel::mouse->GetY()));
    mouse->Render();
    for (int i = 0; i < 3; ++i) {
      const unsigned count = kernel::log->GetCount(indices[i]);
      if (count > seen[i]) counters[i]->SetIntParam(static_cast<int>(count));
      seen[i] = count;
      if (count > 0) counters[i]->Render();
    }
  });
  ReportAllocations(state, app);
}

BENCHMARK(BM_LoopFrames);
BENCHMARK(BM_HandWrittenFrames);
BENCHMARK(BM_LoopFramesOverlay);
BENCHMARK(BM_HandWrittenFramesOverlay);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"loop frames / hand-written frames", "BM_LoopFrames", "BM_HandWrittenFrames", 0.8},
       {"loop frames with the overlay / hand-written with five labels", "BM_LoopFramesOverlay",
        "BM_HandWrittenFramesOverlay", 0.8}});
}
