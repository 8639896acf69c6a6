#include "platform/window/sdl/SdlEventTranslation.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/window/sdl/SdlScanCodes.h"

namespace zant::platform {
namespace {

constexpr int kWheelStep = 120;

WindowEvent Typed(WindowEventType type) {
  WindowEvent result;
  result.type = type;
  return result;
}

WindowEvent TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: return Typed(WindowEventType::Close);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return Typed(WindowEventType::FocusGained);
    case SDL_WINDOWEVENT_FOCUS_LOST: return Typed(WindowEventType::FocusLost);
    default: return {};
  }
}

// Alt means the left Alt key: the right one is AltGr on the layouts that type with it.
bool AltHeld(const SDL_Keysym& keysym) { return (keysym.mod & KMOD_LALT) != 0 || keysym.scancode == SDL_SCANCODE_LALT; }

uint8_t Modifiers(uint16_t mod) {
  uint8_t result = 0;
  if ((mod & KMOD_SHIFT) != 0) result |= kModShift;
  if ((mod & KMOD_CTRL) != 0) result |= kModCtrl;
  if ((mod & KMOD_LALT) != 0) result |= kModAlt;
  if ((mod & (KMOD_RALT | KMOD_MODE)) != 0) result |= kModAltGr;
  return result;
}

WindowEvent TranslateKey(const SDL_KeyboardEvent& event) {
  WindowEvent result;
  Set1Key key;
  if (!SdlScancodeToSet1(event.keysym.scancode, key)) return result;
  result.type = event.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
  result.scan_code = key.code;
  result.extended = key.extended;
  result.repeated = event.repeat != 0;
  result.modifiers = Modifiers(event.keysym.mod);
  return result;
}

WindowMessage Message(MessageType type) {
  WindowMessage message;
  message.type = type;
  return message;
}

WindowMessage Activate(bool active, bool minimized) {
  WindowMessage message = Message(MessageType::Activate);
  message.active = active;
  message.minimized = minimized;
  return message;
}

WindowMessage ActivateApp(bool active) {
  WindowMessage message = Message(MessageType::ActivateApp);
  message.active = active;
  return message;
}

void WindowMessages(const SDL_WindowEvent& event, const SdlWindowView& view, SdlMessageState& state,
                    std::vector<WindowMessage>& out) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      state.alt_key_down = false;
      out.push_back(ActivateApp(true));
      out.push_back(Activate(true, false));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      state.alt_key_down = false;
      out.push_back(Activate(false, false));
      out.push_back(ActivateApp(false));
      break;
    case SDL_WINDOWEVENT_MINIMIZED: out.push_back(Activate(false, true)); break;
    case SDL_WINDOWEVENT_RESTORED: out.push_back(Activate(view.has_focus, false)); break;
    case SDL_WINDOWEVENT_EXPOSED: out.push_back(Message(MessageType::Paint)); break;
    case SDL_WINDOWEVENT_CLOSE: out.push_back(Message(MessageType::Close)); break;
    default: break;
  }
}

// The characters a key gives by itself, on key-down and with each repeat; printable
// text comes from text events instead.
int KeyCharacter(const SDL_Keysym& keysym) {
  switch (keysym.scancode) {
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    default: break;
  }
  // The letter of the layout, not of the position: Ctrl+A is 1 on every board.
  if ((keysym.mod & KMOD_CTRL) != 0 && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return static_cast<int>(keysym.sym - SDLK_a) + 1;
  }
  return 0;
}

void KeyMessages(const SDL_KeyboardEvent& event, SdlMessageState& state, std::vector<WindowMessage>& out) {
  const bool down = event.type == SDL_KEYDOWN;
  const bool alt = AltHeld(event.keysym);
  if (down) state.alt_key_down = alt;
  Set1Key key;
  if (!SdlScancodeToSet1(event.keysym.scancode, key)) return;
  WindowMessage message =
      Message(down ? (alt ? MessageType::SysKeyDown : MessageType::KeyDown) : (alt ? MessageType::SysKeyUp : MessageType::KeyUp));
  message.scan_code = key.code;
  message.extended = key.extended;
  message.repeated = event.repeat != 0;
  if (down && !alt) message.character = KeyCharacter(event.keysym);
  message.is_return = down && alt &&
                      (event.keysym.scancode == SDL_SCANCODE_RETURN || event.keysym.scancode == SDL_SCANCODE_KP_ENTER);
  out.push_back(message);
}

// Decodes UTF-8 leniently: a malformed sequence loses its first byte and decoding goes
// on. Calls `emit` with each code point.
template <typename Emit>
void DecodeUtf8(const char* text, size_t length, Emit emit) {
  size_t i = 0;
  while (i < length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    uint32_t code_point = 0;
    size_t count = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
      code_point = lead;
      count = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      code_point = lead & 0x1F;
      count = 2;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      code_point = lead & 0x0F;
      count = 3;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      code_point = lead & 0x07;
      count = 4;
      minimum = 0x10000;
    } else {
      ++i;
      continue;
    }
    bool valid = i + count <= length;
    for (size_t k = 1; valid && k < count; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      else code_point = (code_point << 6) | (next & 0x3F);
    }
    if (valid && count > 1 && code_point < minimum) valid = false;  // overlong
    if (valid && ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF)) valid = false;
    if (!valid) {
      ++i;
      continue;
    }
    emit(code_point);
    i += count;
  }
}

void TextMessages(const SDL_TextInputEvent& event, const SdlMessageState& state, std::vector<WindowMessage>& out) {
  if (state.alt_key_down) return;
  const size_t length = strnlen(event.text, sizeof(event.text));
  DecodeUtf8(event.text, length, [&out](uint32_t code_point) {
    // A key delivers one UTF-16 unit and cannot form a surrogate pair.
    if (code_point > 0xFFFF) return;
    WindowMessage message = Message(MessageType::KeyDown);
    message.character = static_cast<int>(code_point);
    out.push_back(message);
  });
}

WindowMessage MouseAt(MessageType type, const SdlWindowView& view, int x, int y) {
  WindowMessage message = Message(type);
  WindowToBackBuffer(view, x, y, &message.x, &message.y);
  return message;
}

void MotionMessages(const SDL_MouseMotionEvent& event, const SdlWindowView& view, std::vector<WindowMessage>& out) {
  const bool in_client =
      event.x >= 0 && event.y >= 0 && event.x < view.window_size.width && event.y < view.window_size.height;
  // Outside the client area only a held button (SDL's implicit grab) brings moves.
  if (in_client) {
    WindowMessage cursor = MouseAt(MessageType::SetCursor, view, event.x, event.y);
    cursor.in_client = true;
    out.push_back(cursor);
  }
  WindowMessage move = MouseAt(MessageType::MouseMove, view, event.x, event.y);
  move.mouse_kind = kMouseMove;
  out.push_back(move);
}

void ButtonMessages(const SDL_MouseButtonEvent& event, const SdlWindowView& view, std::vector<WindowMessage>& out) {
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  int kind = 0;
  // Every press is a down, double clicks included: the window never asked for
  // double-click messages.
  switch (event.button) {
    case SDL_BUTTON_LEFT: kind = down ? kMouseLeftDown : kMouseLeftUp; break;
    case SDL_BUTTON_MIDDLE: kind = down ? kMouseMiddleDown : kMouseMiddleUp; break;
    case SDL_BUTTON_RIGHT: kind = down ? kMouseRightDown : kMouseRightUp; break;
    default: return;  // side buttons have no message
  }
  WindowMessage message = MouseAt(MessageType::MouseButton, view, event.x, event.y);
  message.mouse_kind = kind;
  out.push_back(message);
}

void WheelMessages(const SDL_MouseWheelEvent& event, const SdlWindowView& view, std::vector<WindowMessage>& out) {
  if (event.y == 0) return;  // a sideways scroll has no message
  WindowMessage message = MouseAt(MessageType::MouseWheel, view, event.mouseX, event.mouseY);
  message.mouse_kind = kMouseWheel;
  message.wheel_delta = event.y * kWheelStep;
  if (event.direction == SDL_MOUSEWHEEL_FLIPPED) message.wheel_delta = -message.wheel_delta;
  out.push_back(message);
}

// Window coordinates and drawable pixels differ only on high-density screens.
double Ratio(int pixels, int points) { return points > 0 && pixels > 0 ? static_cast<double>(pixels) / points : 1.0; }

}  // namespace

WindowEvent TranslateSdlEvent(const SDL_Event& event, uint32_t window_id) {
  switch (event.type) {
    // SDL turns SIGINT and SIGTERM into this, so a terminated program closes cleanly.
    case SDL_QUIT: return Typed(WindowEventType::Close);
    case SDL_WINDOWEVENT:
      return event.window.windowID == window_id ? TranslateWindowEvent(event.window) : WindowEvent{};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID == window_id ? TranslateKey(event.key) : WindowEvent{};
    default: return {};
  }
}

void TranslateSdlMessages(const SDL_Event& event, const SdlWindowView& view, SdlMessageState& state,
                          std::vector<WindowMessage>& out) {
  switch (event.type) {
    case SDL_QUIT: out.push_back(Message(MessageType::Close)); break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == view.window_id) WindowMessages(event.window, view, state, out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.windowID == view.window_id) KeyMessages(event.key, state, out);
      break;
    case SDL_TEXTINPUT:
      if (event.text.windowID == view.window_id) TextMessages(event.text, state, out);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID == view.window_id) MotionMessages(event.motion, view, out);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID == view.window_id) ButtonMessages(event.button, view, out);
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.windowID == view.window_id) WheelMessages(event.wheel, view, out);
      break;
    default: break;
  }
}

void WindowToBackBuffer(const SdlWindowView& view, int x, int y, int* out_x, int* out_y) {
  const double ratio_x = Ratio(view.drawable.width, view.window_size.width);
  const double ratio_y = Ratio(view.drawable.height, view.window_size.height);
  DrawableToBackBuffer(view.presentation, static_cast<int>(std::floor(x * ratio_x)),
                       static_cast<int>(std::floor(y * ratio_y)), out_x, out_y);
}

void BackBufferToWindow(const SdlWindowView& view, int x, int y, int* out_x, int* out_y) {
  int drawable_x = 0;
  int drawable_y = 0;
  BackBufferToDrawable(view.presentation, x, y, &drawable_x, &drawable_y);
  *out_x = static_cast<int>(std::floor(drawable_x / Ratio(view.drawable.width, view.window_size.width)));
  *out_y = static_cast<int>(std::floor(drawable_y / Ratio(view.drawable.height, view.window_size.height)));
}

}  // namespace zant::platform
