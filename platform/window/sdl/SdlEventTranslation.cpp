/*
 * Turns one SDL event into either a single WindowEvent or a run of WindowMessages appended to the
 * caller's vector. Both entry points switch on the event type and compare window ids before a
 * helper reads the matching union member; a quit names no window and passes for any id. Key and
 * text messages go through SdlMessageState, which has to live on from one event to the next. Mouse
 * messages depend on the view, which scales their positions to drawable pixels and then to the
 * back buffer.
 */
#include "platform/window/sdl/SdlEventTranslation.h"

#include <SDL.h>

#include <cmath>

#include "platform/input/sdl/SdlScanCodes.h"

namespace zant::platform {
namespace {

// Delta of one SDL wheel step: two steps up give 240, one down gives -120.
constexpr int kWheelStep = 120;

WindowEvent Typed(WindowEventType type) {
  WindowEvent result;
  result.type = type;
  return result;
}

WindowEvent TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return Typed(WindowEventType::Close);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return Typed(WindowEventType::FocusGained);
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return Typed(WindowEventType::FocusLost);
    default:
      return {};
  }
}

// The shift and control masks cover both sides of the keyboard, while the two Alts stay apart. SDL
// reports AltGr as right Alt or as the mode key depending on the layout, so either sets kModAltGr:
// right Shift with the mode key gives kModShift | kModAltGr.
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
  // Returns before the type is set, so a key the table lacks gives the same default event as one
  // that is not translated.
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
      // Alt state must not span a focus change: Alt+Tab, for one, can move the focus while Alt is
      // still down. The loss below forgets it too.
      state.characters.ForgetAlt();
      out.push_back(ActivateApp(true));
      out.push_back(Activate(true, false));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      state.characters.ForgetAlt();
      // Mirrors the gain: there the application is activated before its window, here the window is
      // deactivated before the application.
      out.push_back(Activate(false, false));
      out.push_back(ActivateApp(false));
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      out.push_back(Activate(false, true));
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // A window restored without the keyboard still reports that it is no longer minimized, but
      // with active false; a focus gain then activates it.
      out.push_back(Activate(view.has_focus, false));
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      out.push_back(Message(MessageType::Paint));
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out.push_back(Message(MessageType::Close));
      break;
    default:
      break;
  }
}

// Takes key-downs, key-ups and typed text. A key-up becomes at most one message, built from the
// scan-code table with its character left at the default. The others become one message for each
// record the translator leaves in state.typed, and none when it leaves none.
void KeyMessages(const SDL_Event& event, SdlMessageState& state, std::vector<WindowMessage>& out) {
  if (event.type == SDL_KEYUP) {
    Set1Key key;
    if (!SdlScancodeToSet1(event.key.keysym.scancode, key)) return;
    WindowMessage message =
        Message(CSdlCharacterTranslator::IsSystemKey(event) ? MessageType::SysKeyUp : MessageType::KeyUp);
    message.scan_code = key.code;
    message.extended = key.extended;
    message.repeated = event.key.repeat != 0;
    out.push_back(message);
    return;
  }
  // Key-downs and typed text: the characters come from the translator only.
  state.typed.clear();
  // Every record in the vector becomes a message below, so it is emptied before each event; being
  // kept in the state, it can reuse its memory.
  state.characters.Translate(event, state.typed);
  const bool is_return = event.type == SDL_KEYDOWN && (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                                       event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER);
  for (const TypedKey& typed : state.typed) {
    WindowMessage message = Message(typed.system ? MessageType::SysKeyDown : MessageType::KeyDown);
    message.scan_code = typed.scan_code;
    message.extended = typed.extended;
    message.repeated = typed.repeated;
    message.character = typed.character;
    // Stays false for a Return that is not a system key, and for text events, which carry no scan
    // code to compare.
    message.is_return = typed.system && is_return;
    out.push_back(message);
  }
}

WindowMessage MouseAt(MessageType type, const SdlWindowView& view, int x, int y) {
  WindowMessage message = Message(type);
  WindowToBackBuffer(view, x, y, &message.x, &message.y);
  return message;
}

void MotionMessages(const SDL_MouseMotionEvent& event, const SdlWindowView& view, std::vector<WindowMessage>& out) {
  // The far edges are exclusive: in a window 800 wide, x from 0 to 799 is inside and 800 is not.
  const bool in_client =
      event.x >= 0 && event.y >= 0 && event.x < view.window_size.width && event.y < view.window_size.height;
  // Outside the client area only a held button (SDL's implicit grab) brings moves.
  if (in_client) {
    WindowMessage cursor = MouseAt(MessageType::SetCursor, view, event.x, event.y);
    cursor.in_client = true;
    out.push_back(cursor);
  }
  // Sent inside and outside alike, so a drag that leaves the window goes on reporting its
  // position.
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
    case SDL_BUTTON_LEFT:
      kind = down ? kMouseLeftDown : kMouseLeftUp;
      break;
    case SDL_BUTTON_MIDDLE:
      kind = down ? kMouseMiddleDown : kMouseMiddleUp;
      break;
    case SDL_BUTTON_RIGHT:
      kind = down ? kMouseRightDown : kMouseRightUp;
      break;
    default:
      return;  // side buttons have no message
  }
  WindowMessage message = MouseAt(MessageType::MouseButton, view, event.x, event.y);
  message.mouse_kind = kind;
  out.push_back(message);
}

// Counts whole steps: y is read and preciseY is not. The position comes from the event itself, not
// from the last motion seen.
void WheelMessages(const SDL_MouseWheelEvent& event, const SdlWindowView& view, std::vector<WindowMessage>& out) {
  if (event.y == 0) return;  // a sideways scroll has no message
  WindowMessage message = MouseAt(MessageType::MouseWheel, view, event.mouseX, event.mouseY);
  message.mouse_kind = kMouseWheel;
  message.wheel_delta = event.y * kWheelStep;
  // SDL has already negated a flipped scroll, so negating again restores the user's direction: y =
  // -1 gives -120, then 120.
  if (event.direction == SDL_MOUSEWHEEL_FLIPPED) message.wheel_delta = -message.wheel_delta;
  out.push_back(message);
}

// Window coordinates and drawable pixels differ only on high-density screens.
double Ratio(int pixels, int points) { return points > 0 && pixels > 0 ? static_cast<double>(pixels) / points : 1.0; }

}  // namespace

WindowEvent TranslateSdlEvent(const SDL_Event& event, uint32_t window_id) {
  switch (event.type) {
    // SDL turns SIGINT and SIGTERM into this, so a terminated program closes cleanly.
    case SDL_QUIT:
      return Typed(WindowEventType::Close);
    case SDL_WINDOWEVENT:
      return event.window.windowID == window_id ? TranslateWindowEvent(event.window) : WindowEvent{};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID == window_id ? TranslateKey(event.key) : WindowEvent{};
    default:
      return {};
  }
}

void TranslateSdlMessages(const SDL_Event& event, const SdlWindowView& view, SdlMessageState& state,
                          std::vector<WindowMessage>& out) {
  switch (event.type) {
    case SDL_QUIT:
      // No window id to compare: a quit concerns the whole program, so it asks this window to
      // close whichever one it is.
      out.push_back(Message(MessageType::Close));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == view.window_id) WindowMessages(event.window, view, state, out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.windowID == view.window_id) KeyMessages(event, state, out);
      break;
    case SDL_TEXTINPUT:
      // Text takes the same path as key-downs, so one translator sees both in the order they
      // arrive.
      if (event.text.windowID == view.window_id) KeyMessages(event, state, out);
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
    default:
      break;
  }
}

// Scales to drawable pixels first, then lets the presentation place the result in the back buffer.
// With a window 800 wide and a drawable of 1600 the ratio is 2, and x = 10 becomes pixel 20. Floor
// rather than a plain cast keeps rounding one way across zero: at a ratio of 1.5, x = -1 gives -2,
// not -1. A size of zero makes the ratio 1, so nothing divides by zero.
void WindowToBackBuffer(const SdlWindowView& view, int x, int y, int* out_x, int* out_y) {
  const double ratio_x = Ratio(view.drawable.width, view.window_size.width);
  const double ratio_y = Ratio(view.drawable.height, view.window_size.height);
  DrawableToBackBuffer(view.presentation, static_cast<int>(std::floor(x * ratio_x)),
                       static_cast<int>(std::floor(y * ratio_y)), out_x, out_y);
}

// Undoes the two steps in reverse order: presentation first, then the ratio. The division is sound
// because Ratio cannot return zero. Flooring can merge neighbours: at a ratio of 1.5, drawable
// pixels 0 and 1 both give window coordinate 0.
void BackBufferToWindow(const SdlWindowView& view, int x, int y, int* out_x, int* out_y) {
  int drawable_x = 0;
  int drawable_y = 0;
  BackBufferToDrawable(view.presentation, x, y, &drawable_x, &drawable_y);
  *out_x = static_cast<int>(std::floor(drawable_x / Ratio(view.drawable.width, view.window_size.width)));
  *out_y = static_cast<int>(std::floor(drawable_y / Ratio(view.drawable.height, view.window_size.height)));
}

}  // namespace zant::platform
