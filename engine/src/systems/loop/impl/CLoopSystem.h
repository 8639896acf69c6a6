// The engine's main loop: pumps the window's messages, paces frames to the fps limit on
// the platform clock, keeps the frame clock and drives one frame of input, update and
// render through the kernel, the engine systems and the application.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "platform/os/IPlatformClock.h"
#include "systems/ILoop.h"
#include "systems/IRunnable.h"
#include "systems/LoopDesc.h"
#include "systems/loop/ILoopProvider.h"
#include "systems/loop/impl/LoopDebugOverlay.h"
#include "systems/loop/impl/SleepSlackMeter.h"
#include "systems/loop/impl/TimingCounter.h"

namespace zant::engine_impl {

class CLoopSystem : public ILoop,
                    public core::singleton_provider<CLoopSystem, ILoopProvider>,
                    public core::singleton<CLoopSystem> {
public:
  // Run states.
  enum : int { state_running = 0, state_stopped = 1, state_quit = 2, state_failed = 3 };

  CLoopSystem(const LoopDesc& desc, std::unique_ptr<platform::IPlatformClock> clock);
  ~CLoopSystem() override;

  // ILoop
  int Run(std::shared_ptr<IRunnable> app) override;
  int Run(IRunnable* app) override;
  int RunFrame(IRunnable* app) override;
  void SetFps(float fps) override;
  float GetFps() const override { return _fps; }
  float GetRealFps() const override { return _counter.GetFps(); }
  unsigned GetFrameNumber() const override { return _counter.GetFrames(); }
  int GetTimeMs() const override { return _time_ms; }
  float GetTime() const override { return _time; }
  float GetFrameTime() const override { return _frame_time; }
  float GetLastFrameDuration() const override;
  // Makes the overlay's labels, or releases them.
  void ShowDebugInfo(bool show) override;
  bool IsDebugInfoShown() const override { return _overlay.IsShown(); }
  // Slots nothing calls.
  void Reserved14(int) override {}
  bool Reserved15() override { return false; }
  void SetRunInBackground(bool run) override { _run_in_background = run; }
  bool IsRunInBackground() const override { return _run_in_background; }

  // ILoopProvider
  core::singleton_ptr<ILoop> GetLoop() override;

  // The window and graphics callbacks of a run; each answers true outside one.
  static bool ForwardActivated();
  static bool ForwardDeactivated();
  static bool ForwardClose();
  static bool ForwardDeviceRestored();

  // The exact period, for tests of the creation rule.
  float GetFramePeriod() const { return _frame_period; }
  unsigned GetRingCapacity() const { return _counter.GetCapacity(); }
  // How early before a frame is due the loop wakes from a sleep, in microseconds.
  uint32_t GetSleepSlackUs() const { return _slack.SlackUs(); }
  // True once the first hundred sleeps have measured it.
  bool IsSleepSlackMeasured() const { return _slack.IsMeasured(); }
  const LoopDebugOverlay& GetOverlay() const { return _overlay; }

private:
  void BeginRun(IRunnable* app);
  // Removes the callbacks and forgets the runnable (no Stop).
  void EndRun();
  void Sleep() { _clock->SleepMs(1); }
  // Milliseconds since the newest frame stamp.
  float MeasureElapsed();
  // Between frames of a paced run: sleeps until the slack before the next frame is due;
  // within the slack, waits on the window's events until it is due, or returns at once
  // to poll the queue where the window cannot wait.
  void WaitForFrame(float elapsed);
  // Notes how late a sleep to `target_us` woke, for the slack.
  void NoteSleepLateness(uint64_t target_us);
  // Steps 1..3: stamp, time step, clock.
  void AdvanceClock();
  void RunDevice();
  void UpdateMedia();
  void UpdateCursor();
  void RenderCursor();
  void RenderDebugInfo();
  // The fps the overlay shows: the measure taken at a reader's pace.
  float FpsReadout();
  // Steps 9..14.
  void Draw(IRunnable* app);
  // Steps 4..15 of a frame of Run; false (the rest skipped) when Update asked to stop.
  bool RunSteps(IRunnable* app, bool with_input);

  std::unique_ptr<platform::IPlatformClock> _clock;
  IRunnable* _app = nullptr;  // the current run's; not owned
  int _state = state_running;
  bool _clear;
  float _fps = 0.0f;
  bool _unpaced = false;
  float _frame_period = 0.0f;  // ms; 0: no limit
  SleepSlackMeter _slack;
  unsigned _half_slept_frame = 0;  // the frame whose wait, all within the slack, slept half
  // False once the clock failed a deadline sleep: pacing falls back to 1 ms sleeps.
  bool _deadline_sleeps = true;
  int _time_ms = 0;
  float _time = 0.0f;
  float _time_hundreds = 0.0f;  // whole hundreds of seconds, so the rest keeps its precision
  float _time_rest = 0.0f;
  float _frame_time = 0.0f;
  TimingCounter _counter;
  std::string _debug_style;
  LoopDebugOverlay _overlay;
  float _fps_readout = 0.0f;
  uint32_t _fps_readout_ms = 0;  // the frame stamp it was taken at
  bool _run_in_background = false;
  // The picture's version when a frame was last drawn (none yet: never a version).
  uint64_t _drawn_picture = UINT64_MAX;
};

// The loop on the platform's real clock.
core::singleton_ptr<ILoopProvider> CreateLoopSystem(const LoopDesc& desc);
// On the given clock (tests, benchmarks).
core::singleton_ptr<ILoopProvider> CreateLoopSystem(const LoopDesc& desc,
                                                    std::unique_ptr<platform::IPlatformClock> clock);

}  // namespace zant::engine_impl
