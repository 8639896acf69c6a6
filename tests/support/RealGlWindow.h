// The real SDL/GL window for pixel tests: SDL's offscreen driver first (no display
// needed), else the environment's display, each kept only when it can make a GL device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/IPlatformWindow.h"
#include "support/StubEngineWindow.h"

namespace zant::test {

// True when ZANT_REQUIRE_DISPLAY=1: a missing display then fails the test instead of
// skipping it.
bool GlDisplayRequired();

// Null, with every driver's reason appended to why, when no driver gives a GL device.
std::unique_ptr<platform::IPlatformWindow> MakeRealGlWindow(const char* caption, std::string& why);

// The engine window over a real platform window.
class RealEngineWindow final : public StubEngineWindow {
public:
  explicit RealEngineWindow(platform::IPlatformWindow* window) : _window(window) {}
  window_handle GetHandle() const override { return _window; }

private:
  platform::IPlatformWindow* _window;
};

// "AARRGGBB", for messages that compare colours.
std::string HexColour(uint32_t colour);

}  // namespace zant::test
