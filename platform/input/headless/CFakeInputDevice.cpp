/*
 * Plays a mouse or keyboard from a shared script, logging set-up calls by name and only counting
 * polls. A poll reads the scripted state once a matching format is set and the acquired flag is
 * up. That flag lives in the script, not the device, so a test can watch it.
 */
#include "platform/input/headless/CFakeInputDevice.h"

namespace zant::platform {
namespace {

// Uses up one queued result per call: with InputLost queued and a steady Ok, the first call
// answers InputLost and later ones Ok.
InputResult Next(std::deque<InputResult>& queue, InputResult steady) {
  if (queue.empty()) return steady;
  const InputResult result = queue.front();
  queue.pop_front();
  return result;
}

}  // namespace

CFakeInputDevice::CFakeInputDevice(std::shared_ptr<FakeInputScript> script, InputDevice kind)
    : _script(std::move(script)), _kind(kind) {
  Script().alive = true;
}

CFakeInputDevice::~CFakeInputDevice() {
  FakeDeviceScript& script = Script();
  script.calls.push_back("release");
  script.alive = false;
  script.acquired = false;
}

InputResult CFakeInputDevice::SetDataFormat(InputDevice format) {
  FakeDeviceScript& script = Script();
  script.calls.push_back("format");
  if (script.format != InputResult::Ok) return script.format;
  if (format != _kind) return InputResult::InvalidArgument;
  _format = format;
  _format_set = true;
  return InputResult::Ok;
}

InputResult CFakeInputDevice::SetCooperativeLevel(void* window, uint8_t flags) {
  FakeDeviceScript& script = Script();
  script.calls.push_back("cooperation");
  script.cooperation_window = window;
  script.cooperation_flags = flags;
  return script.cooperation;
}

InputResult CFakeInputDevice::Acquire() {
  FakeDeviceScript& script = Script();
  script.calls.push_back("acquire");
  const InputResult result = Next(script.acquire_queue, script.acquire);
  // A failed attempt leaves the flag as it was; only Unacquire, a lost poll or destruction clears
  // it.
  if (result == InputResult::Ok) script.acquired = true;
  return result;
}

void CFakeInputDevice::Unacquire() {
  FakeDeviceScript& script = Script();
  script.calls.push_back("unacquire");
  script.acquired = false;
}

InputResult CFakeInputDevice::Poll(InputDevice format) {
  FakeDeviceScript& script = Script();
  ++script.polls;
  // Checked before the queue is touched, so a poll in the wrong format is counted but uses up no
  // scripted result.
  if (!_format_set || _format != format) return InputResult::InvalidArgument;
  const InputResult result = Next(script.poll_queue, script.poll);
  // Loss lasts: after one queued InputLost, a steady Ok still answers NotAcquired until Acquire
  // succeeds.
  if (result == InputResult::InputLost || result == InputResult::NotAcquired) script.acquired = false;
  if (result != InputResult::Ok) return result;
  return script.acquired ? InputResult::Ok : InputResult::NotAcquired;
}

InputResult CFakeInputDevice::GetState(MouseState& state) {
  const InputResult result = Poll(InputDevice::Mouse);
  state = result == InputResult::Ok ? Script().mouse : MouseState{};
  return result;
}

InputResult CFakeInputDevice::GetState(KeyboardState& state) {
  const InputResult result = Poll(InputDevice::Keyboard);
  if (result == InputResult::Ok)
    state = Script().keys;
  else
    state.fill(0);
  return result;
}

}  // namespace zant::platform
