#include "platform/window/sdl/CSdlWindow.h"

#include <SDL.h>

#include "platform/graphics/gl/CGlGraphicsDevice.h"
#include "platform/input/sdl/SdlWheel.h"
#include "platform/window/DesktopFacts.h"
#include "platform/window/WindowIcons.h"
#include "platform/window/sdl/SdlVideo.h"

namespace zant::platform {
namespace {

void SetReason(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

// On X11 the window's visual fixes the default framebuffer, so the context the device
// makes later is asked for here, before the window exists.
void RequestGlFramebuffer() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Callers place the outer window; SDL places the client area, which sits inside the
// frame and below the caption every desktop reports.
int ClientX(int outer_x) { return outer_x < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : outer_x + kWindowFrameSize; }
int ClientY(int outer_y) {
  return outer_y < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : outer_y + kWindowFrameSize + kWindowCaptionHeight;
}

void SetIcon(SDL_Window* window, int id) {
  IconImage icon;
  if (!FindWindowIcon(id, icon)) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.argb.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  // A window without its icon still works.
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<CSdlWindow> CSdlWindow::Create(const WindowDesc& desc, std::string* why) {
  if (desc.parent != nullptr) {
    SetReason(why, "host windows are not supported");
    return nullptr;
  }
  // Counted by SDL: every window holds the video subsystem once.
  std::string video_why;
  if (!StartSdlVideo(&video_why)) {
    SetReason(why, "cannot start SDL video: " + video_why);
    return nullptr;
  }
  RequestGlFramebuffer();
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A full-screen window covers the display from its origin; the caption offset of a
  // windowed position would push it down.
  const int x = desc.fullscreen ? 0 : ClientX(desc.x);
  const int y = desc.fullscreen ? 0 : ClientY(desc.y);
  SDL_Window* window = SDL_CreateWindow(desc.caption.c_str(), x, y, desc.size.width, desc.size.height, flags);
  if (window == nullptr) {
    SetReason(why, std::string("cannot create a window: ") + SDL_GetError());
    StopSdlVideo();
    return nullptr;
  }
  SetIcon(window, desc.icon);
  SDL_StartTextInput();
  std::unique_ptr<CSdlWindow> created(new CSdlWindow(window, desc.fullscreen));
  created->_raise.Listen(desc.caption);
  return created;
}

CSdlWindow::CSdlWindow(SDL_Window* window, bool fullscreen)
    : _window(window), _id(SDL_GetWindowID(window)), _fullscreen(fullscreen), _events(window) {}

CSdlWindow::~CSdlWindow() {
  Destroy();
  StopSdlVideo();
}

bool CSdlWindow::PollMessage(WindowMessage& message) {
  if (_pending.empty()) {
    if (_window == nullptr) return false;
    // A quiet connection skips the pump. What a pump found is taken to its end before the
    // next check: SDL closes it with a marker that a poll answers as "none", and a marker
    // left behind would answer the poll that should pump next.
    if (!_emptying_queue && !_events.PumpDue()) return false;
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
      _emptying_queue = false;
      // Once a pump, when the queue is empty.
      if (_raise.PollRaise()) SDL_RaiseWindow(_window);
      return false;
    }
    _emptying_queue = true;
    CollectWheel(event);
    _translated.clear();
    TranslateSdlMessages(event, View(), _message_state, _translated);
    if (_translated.empty()) {
      message = WindowMessage{};
      return true;
    }
    _pending.insert(_pending.end(), _translated.begin(), _translated.end());
  }
  message = _pending.front();
  _pending.pop_front();
  return true;
}

bool CSdlWindow::WaitMessage(uint32_t timeout_us) {
  if (_window == nullptr || !_events.CanWait()) return false;
  if (_pending.empty()) _events.Wait(timeout_us);
  return true;
}

bool CSdlWindow::PollEvent(WindowEvent& event) {
  SDL_Event sdl_event;
  if (SDL_PollEvent(&sdl_event) == 0) return false;
  CollectWheel(sdl_event);
  event = TranslateSdlEvent(sdl_event, _id);
  return true;
}

void CSdlWindow::SetMode(bool fullscreen, int x, int y, int width, int height) {
  if (_window == nullptr) return;
  if (fullscreen) {
    // Without a window manager a window switched before it was first shown keeps its
    // windowed size; it takes its display's bounds itself first (a window manager then
    // does the same).
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowPosition(_window, bounds.x, bounds.y);
      SDL_SetWindowSize(_window, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) _fullscreen = true;
    return;
  }
  if (SDL_SetWindowFullscreen(_window, 0) == 0) _fullscreen = false;
  SDL_SetWindowSize(_window, width, height);
  SDL_SetWindowPosition(_window, ClientX(x), ClientY(y));
}

void CSdlWindow::Destroy() {
  if (_window == nullptr) return;
  SDL_StopTextInput();
  SDL_DestroyWindow(_window);
  _window = nullptr;
  _raise.Close();
  _pending.clear();
  _emptying_queue = false;
}

WindowSize CSdlWindow::DrawableSize() const {
  WindowSize size;
  if (_window != nullptr) SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
  return size;
}

Presentation CSdlWindow::GetPresentation() const {
  const WindowSize drawable = DrawableSize();
  return ComputePresentation(_back_buffer.width > 0 && _back_buffer.height > 0 ? _back_buffer : drawable, drawable);
}

std::unique_ptr<IGraphicsDevice> CSdlWindow::CreateGraphicsDevice(std::string* why) {
  if (_window == nullptr) {
    SetReason(why, "the window is destroyed");
    return nullptr;
  }
  return CGlGraphicsDevice::Create(_window, why, this);
}

// The input module's mouse reads the wheel as a sum per poll; only the pump sees it.
void CSdlWindow::CollectWheel(const SDL_Event& event) const {
  if (event.type == SDL_MOUSEWHEEL && event.wheel.windowID == _id) {
    AddSdlWheel(event.wheel.y, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
  }
}

SdlWindowView CSdlWindow::View() const {
  SdlWindowView view;
  view.window_id = _id;
  if (_window == nullptr) return view;
  SDL_GetWindowSize(_window, &view.window_size.width, &view.window_size.height);
  view.drawable = DrawableSize();
  view.presentation = GetPresentation();
  view.has_focus = (SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  return view;
}

CursorPosition CSdlWindow::GetCursorPosition() {
  CursorPosition cursor;
  if (_window == nullptr) return cursor;
  // The global state, not SDL's per-window one: it stays current outside the window.
  int global_x = 0;
  int global_y = 0;
  SDL_GetGlobalMouseState(&global_x, &global_y);
  int window_x = 0;
  int window_y = 0;
  SDL_GetWindowPosition(_window, &window_x, &window_y);
  const SdlWindowView view = View();
  int x = global_x - window_x;
  int y = global_y - window_y;
  // SDL refreshes its global state only on raw device motion, which a warped or
  // synthesised pointer (xdotool, a remote desktop) never makes; over the window its own
  // motion events keep the per-window state current.
  if (SDL_GetMouseFocus() == _window) SDL_GetMouseState(&x, &y);
  cursor.inside =
      SDL_GetMouseFocus() == _window && x >= 0 && y >= 0 && x < view.window_size.width && y < view.window_size.height;
  WindowToBackBuffer(view, x, y, &cursor.x, &cursor.y);
  return cursor;
}

void CSdlWindow::SetCursorPosition(int x, int y) {
  if (_window == nullptr) return;
  int window_x = 0;
  int window_y = 0;
  BackBufferToWindow(View(), x, y, &window_x, &window_y);
  SDL_WarpMouseInWindow(_window, window_x, window_y);
}

}  // namespace zant::platform
