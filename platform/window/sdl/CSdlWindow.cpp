#include "platform/window/sdl/CSdlWindow.h"

#include <SDL.h>

#include "platform/graphics/gl/CGlGraphicsDevice.h"
#include "platform/window/sdl/SdlEventTranslation.h"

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

}  // namespace

std::unique_ptr<CSdlWindow> CSdlWindow::Create(const WindowDesc& desc, std::string* why) {
  // Counted by SDL: every window holds the video subsystem once.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetReason(why, std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  RequestGlFramebuffer();
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(desc.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        desc.size.width, desc.size.height, flags);
  if (window == nullptr) {
    SetReason(why, std::string("cannot create a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<CSdlWindow>(new CSdlWindow(window));
}

CSdlWindow::CSdlWindow(SDL_Window* window) : _window(window), _id(SDL_GetWindowID(window)) {}

CSdlWindow::~CSdlWindow() {
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CSdlWindow::PollEvent(WindowEvent& event) {
  SDL_Event sdl_event;
  if (SDL_PollEvent(&sdl_event) == 0) return false;
  event = TranslateSdlEvent(sdl_event, _id);
  return true;
}

WindowSize CSdlWindow::DrawableSize() const {
  WindowSize size;
  SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
  return size;
}

std::unique_ptr<IGraphicsDevice> CSdlWindow::CreateGraphicsDevice(std::string* why) {
  return CGlGraphicsDevice::Create(_window, why);
}

CursorPosition CSdlWindow::GetCursorPosition() {
  // The global state, not SDL's per-window one: it stays current outside the window.
  int global_x = 0;
  int global_y = 0;
  SDL_GetGlobalMouseState(&global_x, &global_y);
  int window_x = 0;
  int window_y = 0;
  SDL_GetWindowPosition(_window, &window_x, &window_y);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(_window, &width, &height);

  CursorPosition cursor;
  cursor.x = global_x - window_x;
  cursor.y = global_y - window_y;
  cursor.inside = SDL_GetMouseFocus() == _window && cursor.x >= 0 && cursor.y >= 0 && cursor.x < width &&
                  cursor.y < height;
  return cursor;
}

void CSdlWindow::SetCursorPosition(int x, int y) { SDL_WarpMouseInWindow(_window, x, y); }

}  // namespace zant::platform
