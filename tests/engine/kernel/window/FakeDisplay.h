// A scripted display and window for the engine window's tests: injected desktop facts,
// queued messages, recorded mode switches and destruction, and failures on demand.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/IPlatformDisplay.h"

namespace zant::test {

struct SetModeCall {
  bool fullscreen;
  int x, y, width, height;
};

// Shared by the display, its windows and the test, which owns it.
struct FakeDisplayState {
  bool start_ok = true;
  std::string start_why = "video: no driver";
  bool create_ok = true;
  std::string create_why = "window: refused";
  platform::DesktopFacts desktop;
  std::vector<platform::WindowDesc> created;
  std::deque<platform::WindowMessage> messages;
  std::vector<SetModeCall> set_modes;
  int destroys = 0;
};

class FakeDisplay : public platform::IPlatformDisplay {
public:
  explicit FakeDisplay(FakeDisplayState* state) : _state(state) {}

  bool Start(std::string* why) override;
  platform::DesktopFacts GetDesktop() override { return _state->desktop; }
  std::unique_ptr<platform::IPlatformWindow> CreateWindow(const platform::WindowDesc& desc, std::string* why) override;

private:
  FakeDisplayState* _state;
};

}  // namespace zant::test
