// What the fake input devices answer, set by the test frame by frame, and what they were
// asked. Shared by the fake input system, its devices and the test.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/input/InputTypes.h"

namespace zant::platform {

struct FakeDeviceScript {
  // Results of the set-up calls.
  InputResult create = InputResult::Ok;
  InputResult format = InputResult::Ok;
  InputResult cooperation = InputResult::Ok;
  // Acquire and GetState answer the queued results first, then the steady one.
  std::deque<InputResult> acquire_queue;
  InputResult acquire = InputResult::Ok;
  std::deque<InputResult> poll_queue;
  InputResult poll = InputResult::Ok;
  // The state a successful poll hands out (the format set picks which).
  MouseState mouse;
  KeyboardState keys{};

  // Calls, in order: "create", "format", "cooperation", "acquire", "unacquire",
  // "release". Polls come every frame, so they are only counted: a list of them would
  // grow for as long as a headless program runs.
  std::vector<std::string> calls;
  uint64_t polls = 0;
  uint8_t cooperation_flags = 0;
  void* cooperation_window = nullptr;
  bool acquired = false;
  bool alive = false;  // a device object exists
};

struct FakeInputScript {
  FakeDeviceScript mouse;
  FakeDeviceScript keyboard;

  FakeDeviceScript& Device(InputDevice kind) { return kind == InputDevice::Mouse ? mouse : keyboard; }
};

}  // namespace zant::platform
