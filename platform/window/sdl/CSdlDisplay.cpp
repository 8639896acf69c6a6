#include "platform/window/sdl/CSdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "platform/window/sdl/CSdlWindow.h"
#include "platform/window/sdl/SdlVideo.h"

namespace zant::platform {
namespace {

constexpr int kPrimaryDisplay = 0;

// SDL names a 24-bit colour in 32-bit pixels 24 bits per pixel; the engine asks for the
// pixel size, as a desktop's colour depth is counted.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Without a display SDL would fall back to a driver that shows nothing (offscreen), and
// the program would run unseen. A driver asked for by name is the caller's choice.
bool HasDisplay() { return IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

bool IsThirtyTwoBit(Uint32 format) { return SDL_BYTESPERPIXEL(format) == 4; }

std::vector<DisplayMode> ReadModes() {
  std::vector<DisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(kPrimaryDisplay);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(kPrimaryDisplay, i, &mode) != 0 || !IsThirtyTwoBit(mode.format)) continue;
    modes.push_back(DisplayMode{mode.w, mode.h, mode.refresh_rate, kFormatX8R8G8B8});
  }
  // SDL lists one entry per pixel format; with the format fixed, those are duplicates.
  auto key = [](const DisplayMode& m) { return std::make_tuple(m.width, m.height, m.refresh_rate); };
  std::sort(modes.begin(), modes.end(), [&key](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
  modes.erase(std::unique(modes.begin(), modes.end(),
                          [&key](const DisplayMode& a, const DisplayMode& b) { return key(a) == key(b); }),
              modes.end());
  return modes;
}

}  // namespace

CSdlDisplay::~CSdlDisplay() {
  if (_started) StopSdlVideo();
}

bool CSdlDisplay::Start(std::string* why) {
  if (_started) return true;
  if (!HasDisplay()) {
    if (why != nullptr) *why = "No display: set DISPLAY or run under Xvfb.";
    return false;
  }
  _started = StartSdlVideo(why);
  return _started;
}

DesktopFacts CSdlDisplay::GetDesktop() {
  DesktopFacts facts;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(kPrimaryDisplay, &desktop) == 0) {
    facts.screen_width = desktop.w;
    facts.screen_height = desktop.h;
    facts.bits_per_pixel = static_cast<int>(SDL_BYTESPERPIXEL(desktop.format)) * 8;
    facts.refresh_rate = desktop.refresh_rate;
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(kPrimaryDisplay, &usable) == 0) {
    facts.work_left = usable.x;
    facts.work_top = usable.y;
    facts.work_right = usable.x + usable.w;
    facts.work_bottom = usable.y + usable.h;
  } else {
    facts.work_right = facts.screen_width;
    facts.work_bottom = facts.screen_height;
  }
  facts.monitors = std::max(0, SDL_GetNumVideoDisplays());
  float dpi_x = 0.0f;
  float dpi_y = 0.0f;
  facts.has_dpi = SDL_GetDisplayDPI(kPrimaryDisplay, nullptr, &dpi_x, &dpi_y) == 0;
  if (facts.has_dpi) {
    facts.dpi_x = static_cast<int>(std::lround(dpi_x));
    facts.dpi_y = static_cast<int>(std::lround(dpi_y));
  }
  facts.modes = ReadModes();
  return facts;
}

std::unique_ptr<IPlatformWindow> CSdlDisplay::CreateWindow(const WindowDesc& desc, std::string* why) {
  const std::string bad_desc = CheckWindowDesc(desc);
  if (!bad_desc.empty()) {
    if (why != nullptr) *why = bad_desc;
    return nullptr;
  }
  return CSdlWindow::Create(desc, why);
}

}  // namespace zant::platform
