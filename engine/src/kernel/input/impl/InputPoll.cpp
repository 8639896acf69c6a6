/*
 * Reads a device's state for both mouse and keyboard through one template, reacquiring the device
 * when the first read fails.
 */
#include "kernel/input/impl/InputPoll.h"

namespace zant::kernel_impl {
namespace {

using platform::InputResult;

template <class State>
bool Poll(platform::IPlatformInputDevice* device, State& state) {
  state = State{};
  if (device == nullptr) return false;
  if (device->GetState(state) == InputResult::Ok) return true;
  // Starts as InputLost so that the first attempt runs; only that result is retried.
  InputResult acquired = InputResult::InputLost;
  for (int tries = 0; tries < kMaxReacquireTries && acquired == InputResult::InputLost; ++tries) {
    acquired = device->Acquire();
  }
  // Any result other than these three, not just Ok, goes on to the second read, which then
  // decides.
  if (acquired == InputResult::InputLost || acquired == InputResult::OtherApplicationHasPriority ||
      acquired == InputResult::NotAcquired) {
    state = State{};
    return false;
  }
  if (device->GetState(state) == InputResult::Ok) return true;
  state = State{};
  return false;
}

}  // namespace

bool PollDevice(platform::IPlatformInputDevice* device, platform::MouseState& state) { return Poll(device, state); }

bool PollDevice(platform::IPlatformInputDevice* device, platform::KeyboardState& state) { return Poll(device, state); }

}  // namespace zant::kernel_impl
