#include "platform/window/sdl/CSdlCursor.h"

#include <SDL.h>

#include "platform/window/sdl/SdlCursorShapes.h"

namespace zant::platform {

static_assert(SDL_NUM_SYSTEM_CURSORS <= 16);

CSdlCursor::~CSdlCursor() {
  // SDL only frees cursors it still knows, so this is safe after its video has gone.
  for (SDL_Cursor* cursor : _cursors)
    if (cursor != nullptr) SDL_FreeCursor(cursor);
}

void CSdlCursor::ShowCursor(bool show) {
  _hidden = !show;
  ApplyVisibility();
}

void CSdlCursor::SetCursorShape(int shape) {
  const SdlCursor kind = SdlCursorForShape(shape);
  if (kind == SdlCursor::unchanged) return;
  _no_image = kind == SdlCursor::none;
  if (!_no_image) {
    SDL_Cursor*& cursor = _cursors[static_cast<size_t>(kind)];
    // Without video SDL makes no cursor; the next call tries again.
    if (cursor == nullptr) cursor = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(kind));
    // The window asks again on every move over it; SDL redraws the pointer on each set.
    if (cursor != nullptr && SDL_GetCursor() != cursor) SDL_SetCursor(cursor);
  }
  ApplyVisibility();
}

void CSdlCursor::ApplyVisibility() {
  const int wanted = _hidden || _no_image ? SDL_DISABLE : SDL_ENABLE;
  if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
}

}  // namespace zant::platform

namespace zant::platform {

bool CSdlCursor::IsShownBySdl() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

bool CSdlCursor::IsSdlCursorFor(int shape) const {
  const SdlCursor kind = SdlCursorForShape(shape);
  if (kind == SdlCursor::unchanged || kind == SdlCursor::none) return false;
  const SDL_Cursor* cursor = _cursors[static_cast<size_t>(kind)];
  return cursor != nullptr && SDL_GetCursor() == cursor;
}

int CSdlCursor::MadeCount() const {
  int count = 0;
  for (const SDL_Cursor* cursor : _cursors)
    if (cursor != nullptr) ++count;
  return count;
}

}  // namespace zant::platform
