/*
 * Keeps two snapshots of 256 key states, this frame's and the last one's, and answers pressed,
 * released and down by comparing them. Typed characters take another path: the window calls OnKey,
 * which queues them, and Update publishes the queue for PopChar. Update must therefore run once a
 * frame, before the queries.
 */
#include "kernel/input/impl/CDx8Keyboard.h"

#include "core/picture.h"
#include "kernel/input/impl/InputLog.h"
#include "kernel/input/impl/InputPoll.h"
#include "kernel/kernel.h"

namespace zant::kernel_impl {

namespace {

using platform::InputResult;

constexpr int kKeys = 256;

bool Down(const platform::KeyboardState& state, int key) {
  return (state[static_cast<size_t>(key)] & platform::kInputDown) != 0;
}

// The two scan codes of a pseudo key; false for other keys.
bool PseudoKeys(int key, int* first, int* second) {
  // A pseudo key stands for the left and right keys of a pair; its number lies outside the 256
  // real codes.
  switch (key) {
    case key_any_shift:
      *first = 42;
      *second = 54;
      return true;
    case key_any_alt:
      *first = 56;
      *second = 184;
      return true;
    case key_any_control:
      *first = 29;
      *second = 157;
      return true;
    case key_any_windows:
      *first = 219;
      *second = 220;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Adding and removing both build the listener here, so that the two bind the same method and
// object.
WindowKeyListener CDx8Keyboard::Listener() { return WindowKeyListener::bind<&CDx8Keyboard::OnKey>(this); }

CDx8Keyboard::CDx8Keyboard() {
  if (kernel::window_internal.IsAlive()) kernel::window_internal->AddKeyboardListener(Listener());
}

CDx8Keyboard::~CDx8Keyboard() {
  // The window may already be gone at shutdown, hence the check.
  if (kernel::window_internal.IsAlive()) kernel::window_internal->RemoveKeyboardListener(Listener());
  if (_device) _device->Unacquire();
  _device.reset();
}

bool CDx8Keyboard::OnKey(const WindowKeyEvent& event) {
  // Goes to _typed, not _chars, so the characters readable in a frame don't change while it runs.
  if (event.kind == 0 && event.character != 0) _typed.push_back(static_cast<uint32_t>(event.character));
  return true;
}

void CDx8Keyboard::CreateDevice(platform::IPlatformInput& input, window_handle cooperation_window) {
  InputResult result = input.CreateDevice(platform::InputDevice::Keyboard, _device);
  if (result != InputResult::Ok) {
    WarnInput("Error: failed to create keyboard (error code %X).", result);
    // Without a device the object stays usable; Update then passes null to PollDevice.
    _device.reset();
    return;
  }
  result = _device->SetDataFormat(platform::InputDevice::Keyboard);
  if (result != InputResult::Ok) {
    WarnInput("Error: failed to set keyboard data format (error code %X).", result);
    _device.reset();
    return;
  }
  result = _device->SetCooperativeLevel(cooperation_window, platform::kInputForeground | platform::kInputNonExclusive);
  if (result != InputResult::Ok) {
    WarnInput("Error: failed to set keyboard cooperative level (error code %X).", result);
    _device.reset();
    return;
  }
  // Failure here is only traced and the device is kept, unlike in the steps above, so Update goes
  // on polling it.
  result = _device->Acquire();
  if (result != InputResult::Ok)
    TraceInput("Debug: failed to acquire keyboard (error code %X).", result);
  else
    _acquired = true;
}

void CDx8Keyboard::Update(bool reacquiring) {
  _previous = _current;
  // After a failed poll the old snapshot is cleared, so keys held before it don't report a
  // release. During the reacquiring window it is kept.
  if (!PollDevice(_device.get(), _current) && !reacquiring) _previous.fill(0);
  _chars.clear();
  // Characters nobody popped last frame are discarded by the clear, and the swap leaves _typed
  // empty for new ones.
  _chars.swap(_typed);
  if (_current != _previous || !_chars.empty()) core::picture::Changed();
}

uint32_t CDx8Keyboard::PopChar() {
  // 0 can mark the empty queue because OnKey never stores a zero character.
  if (_chars.empty()) return 0;
  const uint32_t character = _chars.front();
  _chars.pop_front();
  return character;
}

// Runs the test on one key, or on both keys of a pseudo key, where either is enough. Each is
// tested alone: with left shift held, pressing right shift makes key_any_shift pressed again.
// Unknown codes give false.
template <class Test>
bool CDx8Keyboard::Ask(int key, Test test) const {
  if (key >= 0 && key < kKeys) return test(key);
  int first = 0;
  int second = 0;
  return PseudoKeys(key, &first, &second) && (test(first) || test(second));
}

bool CDx8Keyboard::IsKeyPressed(int key) const {
  return Ask(key, [this](int k) { return !Down(_previous, k) && Down(_current, k); });
}

bool CDx8Keyboard::IsKeyReleased(int key) const {
  return Ask(key, [this](int k) { return Down(_previous, k) && !Down(_current, k); });
}

bool CDx8Keyboard::IsKeyDown(int key) const {
  return Ask(key, [this](int k) { return Down(_current, k); });
}

bool CDx8Keyboard::IsAnyKeyPressed() const {
  // Real codes suffice, since pseudo keys only combine them.
  for (int key = 0; key < kKeys; ++key)
    if (IsKeyPressed(key)) return true;
  return false;
}

bool CDx8Keyboard::IsAnyKeyReleased() const {
  for (int key = 0; key < kKeys; ++key)
    if (IsKeyReleased(key)) return true;
  return false;
}

bool CDx8Keyboard::IsAnyKeyDown() const {
  for (int key = 0; key < kKeys; ++key)
    if (IsKeyDown(key)) return true;
  return false;
}

}  // namespace zant::kernel_impl
