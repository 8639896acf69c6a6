#include "systems/loop/impl/CLoopSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/clock.h"
#include "core/crush_exception.h"
#include "core/picture.h"
#include "kernel/IGraphicsInternal.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "platform/Backends.h"
#include "systems/ICursorInternal.h"
#include "systems/IMediaInternal.h"
#include "systems/engine.h"

namespace zant::engine_impl {

namespace {

// Nearest int, ties to even.
int Nearest(float value) { return static_cast<int>(std::nearbyint(value)); }

// Without deadline sleeps the loop sleeps 1 ms at a time while more than this remains.
constexpr float kSleepMarginMs = 5.0f;

// How long the overlay's fps number stays before it takes the measure again.
constexpr uint32_t kFpsReadoutMs = 1000;

uint32_t LoopClockMs() {
  const CLoopSystem* loop = CLoopSystem::Instance();
  return loop ? static_cast<uint32_t>(loop->GetTimeMs()) : 0u;
}

}  // namespace

CLoopSystem::CLoopSystem(const LoopDesc& desc, std::unique_ptr<platform::IPlatformClock> clock)
    : _clock(std::move(clock)), _clear(desc.clear), _debug_style(desc.text_style) {
  log::Trace("Loop system creating...");
  _unpaced = desc.fps < 0.0f;
  _fps = _unpaced ? 0.0f : desc.fps;
  // The exact quotient here; SetFps rounds.
  _frame_period = _fps > 0.0f ? 1000.0f / _fps : 0.0f;
  _counter.SetCapacity(_fps > 0.0f ? static_cast<unsigned>(2.0f * _fps) : 1000u);
  core::loop_clock::SetSource(&LoopClockMs);
  if (desc.show_debug_info) _overlay.Show(_debug_style);
}

CLoopSystem::~CLoopSystem() {
  log::Trace("Loop system destroying...");
  // A host's run that was never ended must not leave callbacks behind.
  if (_app) EndRun();
  core::loop_clock::SetSource(nullptr);
}

core::singleton_ptr<ILoop> CLoopSystem::GetLoop() { return {static_cast<ILoop*>(this), AliveFlag()}; }

void CLoopSystem::SetFps(float fps) {
  _fps = fps;
  _frame_period = fps > 0.0f ? std::trunc(1000.0f / fps + 0.5f) : 0.0f;
  // An unpaced loop never measures, so a limit would never let a frame through: a limit
  // ends the unpaced mode.
  if (fps > 0.0f) _unpaced = false;
}

float CLoopSystem::GetLastFrameDuration() const {
  return static_cast<float>(_counter.GetNewest() - _counter.GetPrevious()) / 1000.0f;
}

// --- Runs

int CLoopSystem::Run(std::shared_ptr<IRunnable> app) { return Run(app.get()); }

int CLoopSystem::Run(IRunnable* app) {
  if (app == nullptr) return state_stopped;
  if (kernel::window->GetParentHandle() != nullptr) {
    log::Warning("For run in child window use RunFrame()");
    return state_stopped;
  }
  bool close_requested = false;
  float elapsed = 0.0f;  // unpaced runs never measure it
  try {
    BeginRun(app);
    for (;;) {
      const pump_result pumped = kernel::window_internal->PumpOne();
      if (pumped == pump_result::quit) {
        _state = close_requested ? state_stopped : state_quit;
        app->Stop();
        EndRun();
        return _state;
      }
      if (pumped == pump_result::dispatched) continue;

      if (close_requested || (!kernel::window->IsActive() && !_run_in_background)) {
        Sleep();
        continue;
      }
      if (!_unpaced) {
        elapsed = MeasureElapsed();
        // A frame at most once a millisecond, whatever the limit. A period of a
        // millisecond or more keeps frames that far apart already, and its wait sleeps.
        if (!_deadline_sleeps || _frame_period < 1.0f) {
          while (elapsed < 1.0f) elapsed = MeasureElapsed();
        }
      }
      if (elapsed < _frame_period) {
        if (!_unpaced && _frame_period > 0.0f) WaitForFrame(elapsed);
        continue;
      }
      if (!RunSteps(app, kernel::window->IsActive())) {
        if (kernel::window->GetParentHandle() == nullptr) {
          // Synchronous: the close callbacks run now, and an accepted close posts the quit
          // that the next pump answers.
          kernel::window_internal->SendClose();
          close_requested = true;
        }
      }
    }
  } catch (const core::crush_exception&) {
    _state = state_failed;
    EndRun();
    return _state;
  } catch (...) {
    // Not the engine's to handle, but the run is over all the same.
    EndRun();
    throw;
  }
}

int CLoopSystem::RunFrame(IRunnable* app) {
  if (_app != nullptr) {
    if (app == nullptr) {
      int result = state_stopped;
      try {
        _app->Stop();
      } catch (const core::crush_exception&) {
        // A fatal error is never answered as a plain stop.
        result = _state = state_failed;
      }
      EndRun();
      return result;
    }
    if (app != _app) return state_stopped;
  } else if (app == nullptr) {
    return state_stopped;
  }

  try {
    if (_app == nullptr) BeginRun(app);
    if (!kernel::window->IsActive()) return _state;
    if (MeasureElapsed() < _frame_period) return _state;

    AdvanceClock();
    if (_state == state_running) {
      kernel::input_internal->BeginFrame();
      app->ProcessInput(_frame_time);
      RunDevice();
      if (!app->Update(_frame_time)) _state = state_stopped;
      UpdateMedia();
      UpdateCursor();
    }
    if (_state != state_failed) Draw(app);
    kernel::input_internal->EndFrame();
  } catch (const core::crush_exception&) {
    // The run stays open; later frames only end the input frame.
    _state = state_failed;
  }
  return _state;
}

void CLoopSystem::BeginRun(IRunnable* app) {
  _state = state_running;
  _app = app;
  kernel::window_internal->SetCallback(window_callback_activated, &ForwardActivated);
  kernel::window_internal->SetCallback(window_callback_deactivated, &ForwardDeactivated);
  kernel::window_internal->SetCallback(window_callback_close, &ForwardClose);
  kernel::graphics_internal->SetCallback(graphics_callback_restored, &ForwardDeviceRestored);
  app->Start();
}

void CLoopSystem::EndRun() {
  _app = nullptr;
  if (kernel::window_internal.IsAlive()) {
    kernel::window_internal->OffCallback(window_callback_activated, &ForwardActivated);
    kernel::window_internal->OffCallback(window_callback_deactivated, &ForwardDeactivated);
    kernel::window_internal->OffCallback(window_callback_close, &ForwardClose);
  }
  if (kernel::graphics_internal.IsAlive())
    kernel::graphics_internal->OffCallback(graphics_callback_restored, &ForwardDeviceRestored);
}

float CLoopSystem::MeasureElapsed() {
  // Unsigned all the way, so the clock's wrap is harmless.
  const uint32_t elapsed = _clock->NowMs() - _counter.GetStart() - _counter.GetNewest();
  return static_cast<float>(elapsed);
}

void CLoopSystem::WaitForFrame(float elapsed) {
  if (_deadline_sleeps) {
    const uint64_t now_us = _clock->NowUs();
    // Frames are paced on whole milliseconds: the next is due when the reading has moved
    // the period, rounded up, past the newest stamp.
    const uint32_t due_ms =
        _counter.GetStart() + _counter.GetNewest() + static_cast<uint32_t>(std::ceil(_frame_period));
    const int32_t ahead_ms = static_cast<int32_t>(due_ms - static_cast<uint32_t>(now_us / 1000u));
    const int64_t remaining_us = int64_t{ahead_ms} * 1000 - static_cast<int64_t>(now_us % 1000u);
    const uint32_t slack_us = _slack.SlackUs();
    uint64_t target_us = 0;
    if (remaining_us > int64_t{slack_us}) {
      target_us = now_us + static_cast<uint64_t>(remaining_us - slack_us);
    } else {
      // The last stretch, where a sleep may wake that late, waits on the window's events
      // until the frame is due; a window that cannot wait leaves it to polling the queue.
      // When a busy spell has raised the slack to half the period or more, few sleeps
      // would measure the slack again: the first half of such a wait is slept, which
      // learns when the spell is over.
      const bool raised = 2.0f * static_cast<float>(slack_us) >= _frame_period * 1000.0f;
      if (!raised || remaining_us <= 2 * int64_t{SleepSlackMeter::kMinUs} ||
          _half_slept_frame == _counter.GetFrames()) {
        if (remaining_us > 0) kernel::window_internal->WaitForMessage(static_cast<uint32_t>(remaining_us));
        return;
      }
      _half_slept_frame = _counter.GetFrames();
      target_us = now_us + static_cast<uint64_t>(remaining_us / 2);
    }
    if (_clock->SleepUntilUs(target_us)) {
      NoteSleepLateness(target_us);
      return;
    }
    _deadline_sleeps = false;
    log::Warning("Clock can't sleep until a deadline; frames are paced by 1 ms sleeps");
  }
  if (_frame_period > elapsed + kSleepMarginMs) Sleep();
}

void CLoopSystem::NoteSleepLateness(uint64_t target_us) {
  // Measured on the frames' own sleeps: sleeping at creation only to measure would hold
  // up every start-up for a hundred sleeps.
  const uint64_t woke_us = _clock->NowUs();
  const uint64_t late_us = woke_us > target_us ? woke_us - target_us : 0u;
  const bool first = !_slack.IsMeasured();
  // Later measures only move the slack: a line for each would fill the log.
  if (!_slack.Note(static_cast<uint32_t>(std::min<uint64_t>(late_us, UINT32_MAX))) || !first) return;
  const uint32_t measured = _slack.MeasuredUs();
  const uint32_t used = _slack.SlackUs();
  if (measured > SleepSlackMeter::kMaxUs)
    log::Warning("Sleep slack measured %.2f ms; using %.2f ms", measured / 1000.0, used / 1000.0);
  log::Debug("Sleep slack: %.2f ms", used / 1000.0);
}

// --- One frame

void CLoopSystem::AdvanceClock() {
  _counter.Tick(_clock->NowMs());
  _frame_time = static_cast<float>(_counter.GetNewest() - _counter.GetPrevious()) / 1000.0f;
  // After a stall (a debugger, a dragged window) the game steps as if one frame passed.
  if (_frame_time > 0.2f) _frame_time = _frame_period > 0.0f ? _frame_period / 1000.0f : 0.01f;
  _time_rest += _frame_time;
  if (_time_rest > 100.0f) {
    _time_hundreds += 100.0f;
    _time_rest -= 100.0f;
  }
  _time = _time_hundreds + _time_rest;
  _time_ms = Nearest(_time_hundreds + 0.1f) * 1000 + Nearest(_time_rest * 1000.0f + 0.5f);
}

bool CLoopSystem::RunSteps(IRunnable* app, bool with_input) {
  AdvanceClock();
  if (with_input) {
    kernel::input_internal->BeginFrame();
    app->ProcessInput(_frame_time);
  }
  RunDevice();
  if (!app->Update(_frame_time)) return false;
  UpdateMedia();
  UpdateCursor();
  Draw(app);
  kernel::input_internal->EndFrame();
  return true;
}

void CLoopSystem::Draw(IRunnable* app) {
  // The overlay's texts follow their own clocks, whether or not this frame draws.
  _overlay.Refresh(FpsReadout());
  // Nothing drawn has changed since the frame the window shows, and it goes on showing
  // it: the frame would draw the same picture again.
  if (_drawn_picture == core::picture::Version() && kernel::graphics_internal->KeepsShownFrame()) return;
  kernel::graphics->BeginScene(nullptr);
  if (_clear) kernel::graphics->Clear(0, 3);  // colour and depth
  app->Render();
  RenderDebugInfo();
  RenderCursor();  // over everything
  kernel::graphics->EndScene();
  // What the drawing itself set is in the picture just presented.
  _drawn_picture = core::picture::Version();
}

void CLoopSystem::RunDevice() {
  if (kernel::graphics3d.IsAlive()) kernel::graphics3d->RunDevice();
}

void CLoopSystem::UpdateMedia() {
  if (engine::media_internal.IsAlive()) engine::media_internal->Update();
}

void CLoopSystem::UpdateCursor() {
  if (engine::cursor_internal.IsAlive()) engine::cursor_internal->Update(_frame_time);
}

void CLoopSystem::RenderCursor() {
  if (engine::cursor_internal.IsAlive()) engine::cursor_internal->Render();
}

void CLoopSystem::ShowDebugInfo(bool show) {
  if (show)
    _overlay.Show(_debug_style);
  else
    _overlay.Hide();
}

void CLoopSystem::RenderDebugInfo() { _overlay.Draw(); }

float CLoopSystem::FpsReadout() {
  // The measure moves by a fraction of a frame nearly every frame; a number that followed
  // it would flicker between two figures and keep a still screen drawing. A new reading
  // once a second is what a reader can follow, and the first measure shows at once.
  const uint32_t now_ms = _counter.GetNewest();
  if (_fps_readout == 0.0f || now_ms - _fps_readout_ms >= kFpsReadoutMs) {
    _fps_readout = GetRealFps();
    _fps_readout_ms = now_ms;
  }
  return _fps_readout;
}

// --- Callbacks of a run

bool CLoopSystem::ForwardActivated() {
  // The cursor is drawn only while the window is active.
  core::picture::Changed();
  CLoopSystem* loop = Instance();
  if (loop == nullptr || loop->_app == nullptr) return true;
  if (kernel::input_internal.IsAlive()) kernel::input_internal->Reacquire();
  return loop->_app->OnActivate();
}

bool CLoopSystem::ForwardDeactivated() {
  core::picture::Changed();
  CLoopSystem* loop = Instance();
  if (loop == nullptr || loop->_app == nullptr) return true;
  return loop->_app->OnDeactivate();
}

bool CLoopSystem::ForwardClose() {
  CLoopSystem* loop = Instance();
  if (loop == nullptr || loop->_app == nullptr) return true;
  return loop->_app->OnClose();
}

bool CLoopSystem::ForwardDeviceRestored() {
  core::picture::Changed();
  CLoopSystem* loop = Instance();
  if (loop == nullptr || loop->_app == nullptr) return true;
  return loop->_app->OnDeviceRestored();
}

// --- Creation

core::singleton_ptr<ILoopProvider> CreateLoopSystem(const LoopDesc& desc) {
  return CreateLoopSystem(desc, platform::CreateOs(platform::Backend::Real));
}

core::singleton_ptr<ILoopProvider> CreateLoopSystem(const LoopDesc& desc,
                                                    std::unique_ptr<platform::IPlatformClock> clock) {
  if (!clock) return {};
  return core::singleton<CLoopSystem>::Create<ILoopProvider>(desc, std::move(clock));
}

}  // namespace zant::engine_impl
