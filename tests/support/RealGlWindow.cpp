/*
 * Tries each video driver in turn and returns the first window that also yields a graphics device,
 * collecting the reasons for the failures on the way.
 */
#include "support/RealGlWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "support/ScopedEnv.h"

namespace zant::test {

bool GlDisplayRequired() {
  const char* value = std::getenv("ZANT_REQUIRE_DISPLAY");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

std::unique_ptr<platform::IPlatformWindow> MakeRealGlWindow(const char* caption, std::string& why) {
  // The cast gives both entries one type; a bare nullptr would stop the list's type from being
  // deduced.
  for (const char* driver : {"offscreen", static_cast<const char*>(nullptr)}) {
    // Declared outside the `if` so that the setting lasts through both window and device creation.
    std::unique_ptr<ScopedEnv> chosen;
    if (driver) chosen = std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", driver);
    std::string reason;
    auto window = platform::CreatePlatformWindow(platform::Backend::Real,
                                                 platform::WindowDesc{{1024, 768}, caption, false}, &reason);
    if (window && window->CreateGraphicsDevice(&reason)) return window;
    why += std::string(driver ? driver : "display") + ": " + reason + "; ";
  }
  return nullptr;
}

std::string HexColour(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", colour);
  return text;
}

}  // namespace zant::test
