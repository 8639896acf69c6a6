/*
 * Plays the window, graphics and runnable around a frame loop, writing calls into one shared list.
 * Scripted window events come out through PumpOne once the clock reaches them, and go on to the
 * callbacks registered for their kind. A close ends in a quit only if a callback accepts it or
 * none is registered.
 */
#include "LoopFakes.h"

#include <algorithm>

namespace zant::test {

namespace {

// Removes one registration, so a callback added twice stays once; an unknown one is ignored.
template <class Callback>
void RemoveFirst(std::vector<Callback>& list, const Callback& callback) {
  const auto found = std::find(list.begin(), list.end(), callback);
  if (found != list.end()) list.erase(found);
}

// As the window dispatches: in order until one answers true.
template <class Callback>
bool Dispatch(const std::vector<Callback>& list) {
  // Walks a copy, so a callback may register or remove callbacks while it runs. One removed
  // meanwhile is still called in this round.
  for (const Callback& callback : std::vector<Callback>(list))
    if (callback()) return true;
  return false;
}

}  // namespace

// --- LoopWindow

void LoopWindow::SetCallback(int kind, WindowCallback callback) {
  _calls.push_back("window.SetCallback " + std::to_string(kind));
  _callbacks[kind].push_back(callback);
}

void LoopWindow::OffCallback(int kind, WindowCallback callback) {
  _calls.push_back("window.OffCallback " + std::to_string(kind));
  RemoveFirst(_callbacks[kind], callback);
}

bool LoopWindow::Fire(int kind) { return Dispatch(_callbacks[kind]); }

pump_result LoopWindow::PumpOne() {
  if (_quit) return pump_result::quit;
  // The signed difference keeps the order across the clock's wrap: at 5 ms, an event set for
  // 0xFFFFFFFB gives 10 and is due. Only the front is looked at, so events must be scripted in
  // time order.
  if (_script.empty() || static_cast<int32_t>(_clock.Peek() - _script.front().at_ms) < 0) return pump_result::none;
  const Scripted what = _script.front().what;
  // Taken off before it is handled, so a handler that pumps again does not get it twice.
  _script.pop_front();
  switch (what) {
    case Scripted::user_close:
      HandleClose();
      break;
    case Scripted::activate:
      SetActive(true);
      break;
    case Scripted::deactivate:
      SetActive(false);
      break;
    case Scripted::device_restored:
      if (on_device_restored) on_device_restored();
      break;
  }
  return pump_result::dispatched;
}

void LoopWindow::SendClose() {
  _calls.push_back("window.SendClose");
  HandleClose();
}

void LoopWindow::HandleClose() {
  // Fire answers false for an empty list too, so that case is tested apart and closes unasked.
  if (!_callbacks[window_callback_close].empty() && !Fire(window_callback_close)) {
    _calls.push_back("window.close refused");
    return;
  }
  _calls.push_back("window.closed");
  _quit = true;
  // Set directly, not through SetActive, so closing fires no deactivated callback.
  active = false;
}

void LoopWindow::SetActive(bool value) {
  if (value == active) return;
  active = value;
  Fire(value ? window_callback_activated : window_callback_deactivated);
}

// --- LoopGraphics

void LoopGraphics::BeginScene(ITarget* target) {
  _calls.push_back(target == nullptr ? "graphics.BeginScene" : "graphics.BeginScene target");
}

void LoopGraphics::Clear(uint32_t colour, int flags) {
  _calls.push_back("graphics.Clear " + std::to_string(colour) + " " + std::to_string(flags));
}

void LoopGraphics::SetCallback(int kind, GraphicsCallback callback) {
  _calls.push_back("graphics.SetCallback " + std::to_string(kind));
  // One list serves all kinds; the kind is only recorded.
  _restored.push_back(callback);
}

void LoopGraphics::OffCallback(int kind, GraphicsCallback callback) {
  _calls.push_back("graphics.OffCallback " + std::to_string(kind));
  RemoveFirst(_restored, callback);
}

bool LoopGraphics::FireRestored() { return Dispatch(_restored); }

// --- LoopApp

bool LoopApp::Update(float dt) {
  _calls.push_back("app.Update");
  ++frames;
  steps.push_back(dt);
  if (on_update) on_update(frames);
  // With stop_at 12, frames 1 to 11 answer true and the 12th false. The hook runs first, so it can
  // still move stop_at for its own frame.
  return stop_at == 0 || frames < stop_at;
}

void LoopApp::Stop() {
  _calls.push_back("app.Stop");
  if (on_stop) on_stop();
}

bool LoopApp::OnActivate() {
  _calls.push_back("app.OnActivate");
  return true;
}

bool LoopApp::OnDeactivate() {
  _calls.push_back("app.OnDeactivate");
  if (on_deactivate) on_deactivate();
  return true;
}

bool LoopApp::OnClose() {
  _calls.push_back("app.OnClose");
  return close_answer;
}

bool LoopApp::OnDeviceRestored() {
  _calls.push_back("app.OnDeviceRestored");
  return true;
}

}  // namespace zant::test
