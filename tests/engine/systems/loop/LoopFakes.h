// The frame loop's world for tests: a stepping clock, a window whose messages are
// scripted at clock times, and recording doubles of the graphics device, the input
// devices, the 3D device and the runnable. Every call the loop makes lands in one list,
// in order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/IGraphics3d.h"
#include "kernel/IGraphicsInternal.h"
#include "kernel/IInputInternal.h"
#include "platform/os/headless/CSteppingClock.h"
#include "support/StubEngineWindow.h"
#include "support/StubGraphics.h"
#include "systems/IMediaInternal.h"
#include "systems/IRunnable.h"

namespace zant::test {

using CallList = std::vector<std::string>;

// The stepping clock, remembering when each sleep began (and where a deadline sleep was
// to end).
class LoopClock final : public platform::IPlatformClock {
public:
  struct DeadlineSleep {
    uint64_t from_us;
    uint64_t until_us;
  };

  LoopClock(uint32_t start_ms, uint32_t step_us) : _clock(start_ms, step_us) {}
  uint32_t NowMs() override { return _clock.NowMs(); }
  void SleepMs(uint32_t ms) override {
    sleeps_at.push_back(_clock.Peek());
    _clock.SleepMs(ms);
  }
  uint64_t NowUs() override { return _clock.NowUs(); }
  bool SleepUntilUs(uint64_t deadline_us) override {
    const uint64_t from = _clock.PeekUs();
    if (!_clock.SleepUntilUs(deadline_us)) return false;
    deadline_sleeps.push_back({from, deadline_us});
    return true;
  }
  platform::CSteppingClock& Clock() { return _clock; }
  uint32_t Peek() const { return _clock.Peek(); }
  uint64_t PeekUs() const { return _clock.PeekUs(); }

  std::vector<uint32_t> sleeps_at;  // SleepMs
  std::vector<DeadlineSleep> deadline_sleeps;

private:
  platform::CSteppingClock _clock;
};

// What the window's pump delivers once the clock has reached `at_ms`.
enum class Scripted { user_close, activate, deactivate, device_restored };
struct ScriptedEvent {
  uint32_t at_ms;
  Scripted what;
};

class LoopWindow final : public StubEngineWindow {
public:
  LoopWindow(CallList& calls, const LoopClock& clock) : _calls(calls), _clock(clock) {}

  window_handle GetParentHandle() const override { return parent; }
  bool IsActive() const override { return active; }
  void SetCallback(int kind, WindowCallback callback) override;
  void OffCallback(int kind, WindowCallback callback) override;
  pump_result PumpOne() override;
  bool WaitForMessage(uint32_t timeout_us) override { return on_wait && on_wait(timeout_us); }
  void SendClose() override;
  bool IsQuitPosted() const override { return _quit; }

  void Script(uint32_t at_ms, Scripted what) { _script.push_back({at_ms, what}); }
  // Where the graphics device's restore arrives from (the pump, as a reset would).
  std::function<void()> on_device_restored;
  // A window that can wait for its messages; none: it cannot, and the loop polls.
  std::function<bool(uint32_t timeout_us)> on_wait;
  int CallbackCount(int kind) const { return static_cast<int>(_callbacks[kind].size()); }
  bool Fire(int kind);

  window_handle parent = nullptr;
  bool active = true;

private:
  void HandleClose();
  void SetActive(bool value);

  CallList& _calls;
  const LoopClock& _clock;
  std::deque<ScriptedEvent> _script;
  std::vector<WindowCallback> _callbacks[6];
  bool _quit = false;
};

class LoopGraphics final : public StubGraphics, public IGraphicsInternal {
public:
  explicit LoopGraphics(CallList& calls) : _calls(calls) {}
  void BeginScene(ITarget* target) override;
  void Clear(uint32_t colour, int flags) override;
  void EndScene() override { _calls.push_back("graphics.EndScene"); }
  void SetWindowSize(int, int, int) override {}
  void SetCallback(int kind, GraphicsCallback callback) override;
  void OffCallback(int kind, GraphicsCallback callback) override;
  bool FireRestored();
  int CallbackCount() const { return static_cast<int>(_restored.size()); }

private:
  CallList& _calls;
  std::vector<GraphicsCallback> _restored;
};

class LoopInput final : public IInputInternal {
public:
  explicit LoopInput(CallList& calls) : _calls(calls) {}
  void Reacquire() override { _calls.push_back("input.Reacquire"); }
  void BeginFrame() override { _calls.push_back("input.BeginFrame"); }
  void EndFrame() override { _calls.push_back("input.EndFrame"); }

private:
  CallList& _calls;
};

class Loop3d final : public IGraphics3d {
public:
  explicit Loop3d(CallList& calls) : _calls(calls) {}
  void RunDevice() override { _calls.push_back("3d.RunDevice"); }

private:
  CallList& _calls;
};

class LoopMedia final : public IMediaInternal {
public:
  explicit LoopMedia(CallList& calls) : _calls(calls) {}
  void Update() override { _calls.push_back("media.Update"); }

private:
  CallList& _calls;
};

// Records each call; Update answers false from frame `stop_at` on (0: never) and runs
// `on_update` first, with the frame's number counted from 1.
class LoopApp final : public IRunnable {
public:
  explicit LoopApp(CallList& calls) : _calls(calls) {}
  void ProcessInput(float) override { _calls.push_back("app.ProcessInput"); }
  bool Update(float dt) override;
  void Render() override { _calls.push_back("app.Render"); }
  void Start() override { _calls.push_back("app.Start"); }
  void Stop() override;
  bool OnActivate() override;
  bool OnDeactivate() override;
  bool OnClose() override;
  bool OnDeviceRestored() override;

  unsigned stop_at = 0;
  std::function<void(unsigned frame)> on_update;
  std::function<void()> on_deactivate;
  std::function<void()> on_stop;
  bool close_answer = true;
  unsigned frames = 0;
  std::vector<float> steps;  // dt of each Update

private:
  CallList& _calls;
};

}  // namespace zant::test
