// SDL events into our window events and window messages. Pure: no SDL call is made, so
// tests feed synthetic events (platform/window/sdl/SyntheticSdlEvent.h) without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/sdl/CSdlCharacterTranslator.h"
#include "platform/window/Presentation.h"
#include "platform/window/WindowEvent.h"
#include "platform/window/WindowMessage.h"

union SDL_Event;

namespace zant::platform {

// Events of other windows (SDL window ids other than `window_id`) translate to None.
WindowEvent TranslateSdlEvent(const SDL_Event& event, uint32_t window_id);

// What translating an event into messages needs to know of its window.
struct SdlWindowView {
  uint32_t window_id = 0;
  WindowSize window_size;     // SDL's window coordinates, in which mouse events come
  WindowSize drawable;        // pixels
  Presentation presentation;  // where the back buffer lands in the drawable
  bool has_focus = true;      // the window has the keyboard now (a restore activates only then)
};

// Carried from one event to the next, per window.
struct SdlMessageState {
  CSdlCharacterTranslator characters;
  std::vector<TypedKey> typed;  // the translator's records of one event
};

// Appends the messages one event becomes to `out`: none for events that are not
// translated or belong to another window, two for a move over the client area
// (SetCursor, then MouseMove), one per UTF-16 unit for typed text.
void TranslateSdlMessages(const SDL_Event& event, const SdlWindowView& view, SdlMessageState& state,
                          std::vector<WindowMessage>& out);

// SDL window coordinates ↔ back-buffer pixels, through the drawable and the presentation.
void WindowToBackBuffer(const SdlWindowView& view, int x, int y, int* out_x, int* out_y);
void BackBufferToWindow(const SdlWindowView& view, int x, int y, int* out_x, int* out_y);

}  // namespace zant::platform
