/*
 * Drives one application window on a platform display: construction logs the machine, starts the
 * display, works out the mode sizes from the desktop and makes the window. After that PumpOne
 * takes one message at a time from the platform window, HandleMessage sorts it, and Dispatch
 * carries the result to callbacks or to key and mouse listeners. The size and mode setters change
 * the stored ModeInfo first and reach the platform window through ApplyMode. Closing clears
 * _handle and sets _quit_posted, which the pump and the wait test before they touch the window.
 */
#include "kernel/window/impl/CWinWindow.h"

#include <algorithm>
#include <cstdio>

#include "core/failure.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "kernel/window/impl/MachineFacts.h"
#include "kernel/window/impl/WindowGeometry.h"
#include "os/os.h"
#include "platform/Backends.h"
#include "platform/os/posix/SystemFacts.h"

namespace zant::kernel_impl {

namespace {

constexpr int kBlue = 4;
constexpr const char* kUnknownMode = "CWinWindow: unknown window state encountered.";
constexpr const char* kNoFullScreen = "Can't switch to full screen mode - no appropriate video mode.";
constexpr const char* kNoWindowed = "Can't switch to windowed mode - no appropriate video mode.";
// The platform reports reasons as text; there is no error number to show.
constexpr long kNoErrorCode = 0;

// Entries run in registration order until one answers true. A copy is walked, so an
// entry may add or remove entries while the pass runs.
template <class List, class... Args>
bool Dispatch(const List& list, const Args&... args) {
  // Because of the copy, an entry removed during the pass is still called in it, and one added
  // waits for the next pass.
  const List entries = list;
  for (const auto& entry : entries)
    if (entry(args...)) return true;
  return false;
}

template <class T>
void RemoveFirst(std::vector<T>& list, const T& entry) {
  // Takes out one match only, so an entry registered twice needs two removals. An entry that is
  // not in the list is ignored.
  const auto found = std::find(list.begin(), list.end(), entry);
  if (found != list.end()) list.erase(found);
}

// The format must hold exactly one %ld. Text beyond 127 characters is cut off by snprintf.
void CrashWithCode(const char* format, long code) {
  char text[128];
  std::snprintf(text, sizeof text, format, code);
  ZANT_CRASH(text);
}

// The reason is passed as an argument, not as the format, so a percent sign in the platform's text
// is printed as it stands.
void Warn(const std::string& why) { log::Warning("%s", why.c_str()); }

}  // namespace

// The steps build on each other: the display starts before the desktop is read, the mode sizes are
// set before they are fitted and centred, and the rectangles are ready before MakeWindow copies
// one into the window description.
CWinWindow::CWinWindow(const Desc& desc, std::unique_ptr<platform::IPlatformDisplay> display)
    : _display(std::move(display)), _parent(desc.parent), _title(desc.caption) {
  log::Trace("Window system (Windows common) creating...");
  LogMachine();

  // The video system starts here: the desktop facts below need it.
  std::string why;
  // The null test short-circuits, so a missing display takes the same failure path as one that
  // fails to start; only the reason text differs.
  const bool started = _display != nullptr && _display->Start(&why);
  if (!started) {
    if (_display == nullptr) why = "No display back end.";
    Warn(why);
    // The log is a file; whoever started the program reads why it cannot run here.
    core::WriteDebugLine((why + "\n").c_str());
    CrashWithCode("Can't register window class (error code %ld)", kNoErrorCode);
  }

  const platform::DesktopFacts desktop = _display->GetDesktop();
  log::Custom(kBlue, false, "Monitors: %d", desktop.monitors);
  if (desktop.has_dpi)
    log::Custom(kBlue, false, "Primary desktop display mode: %d x %d x %d, dpi (%d, %d)", desktop.screen_width,
                desktop.screen_height, desktop.bits_per_pixel, desktop.dpi_x, desktop.dpi_y);
  else
    log::Custom(kBlue, false, "Primary desktop display mode: %d x %d", desktop.screen_width, desktop.screen_height);

  SetModeSizes(desc.mode, desc.windowed);

  const core::int_rect work = WorkAreaOrScreen(desktop);
  if (_parent == nullptr) {
    // Only the windowed size is fitted to the work area. The full-screen size keeps the value of
    // its size mode unless desktop_fullscreen replaces it with the screen's size.
    const core::int_size fitted = FitWindowedSize({_windowed.width, _windowed.height}, work, desktop);
    _windowed.width = fitted.width;
    _windowed.height = fitted.height;
    if (desc.desktop_fullscreen) {
      _fullscreen.width = desktop.screen_width;
      _fullscreen.height = desktop.screen_height;
    }
    _windowed.rect = CenterWindowRect({_windowed.width, _windowed.height}, work, desktop);
    _fullscreen.rect = {0, 0, _fullscreen.width, _fullscreen.height};
  } else {
    // A child window lives inside its host: always windowed, at the host's origin.
    _is_windowed = true;
    // With this cleared, SetWindowed(false) refuses to switch, so Alt+Enter cannot pull a child
    // window out of its host.
    _fullscreen.available = false;
    _windowed.rect = {0, 0, _windowed.width, _windowed.height};
  }

  MakeWindow(desc);
}

CWinWindow::~CWinWindow() { log::Trace("Window system (Windows common) destroying..."); }

void CWinWindow::LogMachine() {
  // The log pointer is used directly below, so it has to be alive; without a log the system facts
  // are not read at all.
  if (!kernel::IsLogAlive()) return;
  const OsVersion os = ParseOsRelease(platform::ReadOsRelease());
  kernel::log->Custom(kBlue, true, "OS: Linux %ld.%ld.%ld", os.major, os.minor, os.build);
  const MemoryFacts memory = ParseMemInfo(platform::ReadMemInfo());
  kernel::log->Custom(kBlue, false, "Memory: %ld Mb total, %ld Mb free", memory.total_mb, memory.free_mb);
}

// Both modes start from the same client size; the constructor adjusts them separately afterwards.
void CWinWindow::SetModeSizes(int mode, bool windowed) {
  const core::int_size size = ModeSize(mode);
  _windowed.width = _fullscreen.width = size.width;
  _windowed.height = _fullscreen.height = size.height;
  _is_windowed = windowed;
}

void CWinWindow::MakeWindow(const Desc& desc) {
  platform::WindowDesc window;
  window.caption = desc.caption;
  window.icon = desc.icon;
  const ModeInfo& mode = _is_windowed ? _windowed : _fullscreen;
  window.size = {mode.width, mode.height};
  window.x = mode.rect.left;
  window.y = mode.rect.top;
  window.fullscreen = !_is_windowed;
  if (_is_windowed) window.parent = _parent;

  std::string why;
  _window = _display->CreateWindow(window, &why);
  if (!_window) {
    // The reason goes to the log before the crash, since the crash text itself carries only the
    // code 0.
    Warn(why);
    CrashWithCode("Can't create window (error code %ld)", kNoErrorCode);
  }
  // A plain pointer to the object _window owns. It doubles as the "window exists" flag, and
  // HandleClose nulls it while _window keeps the object.
  _handle = _window.get();
  _width = mode.width;
  _height = mode.height;
  // Set directly, without firing the activated callback. A first activation message that also says
  // active is then no change, and HandleActivation drops it.
  _is_active = true;
}

// Does nothing after a close or when the mode is already right. An unavailable target mode leaves
// the state untouched.
void CWinWindow::SetWindowed(bool windowed) {
  if (_handle == nullptr || windowed == _is_windowed) return;
  if (!windowed && !_fullscreen.available) {
    log::Warning("%s", kNoFullScreen);
    if (os::sys.IsAlive()) os::sys->ShowMessage(2, kNoFullScreen, "Error");
    return;
  }
  if (windowed && !_windowed.available) {
    log::Warning("%s", kNoWindowed);
    return;
  }
  // The flag and the current size change before ApplyMode and the callbacks, so a mode_changed
  // callback that asks IsWindowed or GetWidth sees the new mode.
  _is_windowed = windowed;
  const ModeInfo& mode = Mode(windowed ? window_mode_windowed : window_mode_fullscreen);
  _width = mode.width;
  _height = mode.height;
  log::Message("Application toggling to %s mode...", windowed ? "windowed" : "full screen");
  ApplyMode();
  FireCallbacks(window_callback_mode_changed);
}

void CWinWindow::ApplyMode() {
  if (_handle == nullptr) return;
  const ModeInfo& mode = _is_windowed ? _windowed : _fullscreen;
  _window->SetMode(!_is_windowed, mode.rect.left, mode.rect.top, mode.width, mode.height);
}

// The current width is kept in _width, apart from the two stored modes. SetSize and SetWindowed
// must update it together with the mode in use.
int CWinWindow::GetWidth(int mode) const {
  if (mode == window_mode_current) return _width;
  if (mode == window_mode_windowed || mode == window_mode_fullscreen) return Mode(mode).width;
  ZANT_CRASH(kUnknownMode);
  return 0;
}

int CWinWindow::GetHeight(int mode) const {
  if (mode == window_mode_current) return _height;
  if (mode == window_mode_windowed || mode == window_mode_fullscreen) return Mode(mode).height;
  ZANT_CRASH(kUnknownMode);
  return 0;
}

// Stores the size for the named mode and resizes the real window only if that mode is in use and
// available. For example, 1024 x 768 set for full screen while windowed waits in _fullscreen until
// SetWindowed(false) applies it. The current mode is not accepted as a target: such a call is
// ignored.
void CWinWindow::SetSize(int mode, int width, int height) {
  if (mode == window_mode_current) return;
  if (mode == window_mode_windowed) {
    _windowed.width = width;
    _windowed.height = height;
    if (_parent == nullptr) {
      // Centred on the whole screen, not the work area.
      const platform::DesktopFacts desktop = _display->GetDesktop();
      _windowed.rect = CenterWindowRect({width, height}, {0, 0, desktop.screen_width, desktop.screen_height}, desktop);
    } else {
      _windowed.rect = {0, 0, width, height};
    }
    if (_is_windowed && _windowed.available) {
      _width = width;
      _height = height;
      ApplyMode();
    }
    return;
  }
  if (mode == window_mode_fullscreen) {
    _fullscreen.width = width;
    _fullscreen.height = height;
    _fullscreen.rect = {0, 0, width, height};
    if (!_is_windowed && _fullscreen.available) {
      _width = width;
      _height = height;
      ApplyMode();
    }
    return;
  }
  ZANT_CRASH(kUnknownMode);
}

int CWinWindow::ResolveMode(int mode) const {
  if (mode == window_mode_current) return _is_windowed ? window_mode_windowed : window_mode_fullscreen;
  if (mode == window_mode_windowed || mode == window_mode_fullscreen) return mode;
  ZANT_CRASH(kUnknownMode);
  return 0;
}

// Changes only the flag that SetWindowed and SetSize consult. Making the mode in use unavailable
// does not switch away from it.
void CWinWindow::SetModeAvailable(int mode, bool available) { Mode(ResolveMode(mode)).available = available; }

bool CWinWindow::IsModeAvailable(int mode) const { return Mode(ResolveMode(mode)).available; }

// Empty listeners are dropped here because Dispatch calls its entries without testing them.
void CWinWindow::AddKeyboardListener(WindowKeyListener listener) {
  if (listener) _key_listeners.push_back(listener);
}

void CWinWindow::AddMouseListener(WindowMouseListener listener) {
  if (listener) _mouse_listeners.push_back(listener);
}

void CWinWindow::SetCallback(int kind, WindowCallback callback) {
  if (kind < 0 || kind >= kCallbackKinds) {
    log::Warning("CWinWindow: try set unrecognized callback.");
    return;
  }
  // Adds to the list for this kind instead of replacing what is there; earlier callbacks run first
  // and can end the pass by returning true.
  if (callback) _callbacks[kind].push_back(callback);
}

void CWinWindow::RemoveKeyboardListener(WindowKeyListener listener) { RemoveFirst(_key_listeners, listener); }

void CWinWindow::RemoveMouseListener(WindowMouseListener listener) { RemoveFirst(_mouse_listeners, listener); }

void CWinWindow::OffCallback(int kind, WindowCallback callback) {
  if (kind < 0 || kind >= kCallbackKinds) {
    log::Warning("CWinWindow: try off unrecognized callback.");
    return;
  }
  RemoveFirst(_callbacks[kind], callback);
}

// The kind indexes the array unchecked, so it must lie in 0 to kCallbackKinds - 1; callers here
// pass the named constants.
bool CWinWindow::FireCallbacks(int kind) { return Dispatch(_callbacks[kind]); }

// The quit test comes first, so after a close each call answers quit. Otherwise at most one
// message is handled per call, and dispatched is returned even when nobody listened to it.
pump_result CWinWindow::PumpOne() {
  if (_quit_posted) return pump_result::quit;
  if (_handle == nullptr) return pump_result::none;
  platform::WindowMessage message;
  if (!_window->PollMessage(message)) return pump_result::none;
  HandleMessage(message);
  return pump_result::dispatched;
}

// Does not block once the window is closed; false then returns at once and PumpOne reports the
// quit.
bool CWinWindow::WaitForMessage(uint32_t timeout_us) {
  if (_quit_posted || _handle == nullptr) return false;
  return _window->WaitMessage(timeout_us);
}

// Takes the same path as the platform's Close message, so the close callbacks can refuse this
// request too.
void CWinWindow::SendClose() { HandleClose(); }

bool CWinWindow::GetWorkArea(core::int_rect* area) const {
  return area != nullptr && ReadWorkArea(_display->GetDesktop(), area);
}

void CWinWindow::HandleMessage(const platform::WindowMessage& message) {
  using platform::MessageType;
  switch (message.type) {
    case MessageType::None:
      break;
    case MessageType::Activate:
      // A window activated while minimized counts as inactive.
      HandleActivation(message.active && !message.minimized);
      break;
    case MessageType::ActivateApp:
      HandleActivation(message.active);
      break;
    case MessageType::Close:
      HandleClose();
      break;
    case MessageType::Paint:
      // Paint callbacks are skipped while the window is inactive.
      if (_is_active) FireCallbacks(window_callback_paint);
      break;
    case MessageType::SetCursor:
      // Outside the client area the system's own cursor shows.
      if (message.in_client) FireCallbacks(window_callback_set_cursor);
      break;
    case MessageType::MouseMove:
      HandleMouse(message, platform::kMouseMove);
      break;
    case MessageType::MouseButton:
      HandleMouse(message, message.mouse_kind);
      break;
    case MessageType::MouseWheel:
      HandleMouse(message, platform::kMouseWheel);
      break;
    case MessageType::KeyDown:
      // The second argument becomes the event's kind, 0 for down and 1 for up; the third marks
      // system keys.
      HandleKey(message, 0, false);
      break;
    case MessageType::KeyUp:
      HandleKey(message, 1, false);
      break;
    case MessageType::SysKeyDown:
      // Alt+Enter toggles the mode and is nobody else's key.
      if (message.is_return)
        SetWindowed(!IsWindowed());
      else
        HandleKey(message, 0, true);
      break;
    case MessageType::SysKeyUp:
      HandleKey(message, 1, true);
      break;
  }
}

void CWinWindow::HandleActivation(bool active) {
  // Activate and ActivateApp may both report the same change; this test lets the callbacks fire
  // once per real change.
  if (active == _is_active) return;
  _is_active = active;
  FireCallbacks(active ? window_callback_activated : window_callback_deactivated);
}

void CWinWindow::HandleClose() {
  if (_handle == nullptr) return;
  const std::vector<WindowCallback>& close = _callbacks[window_callback_close];
  // With no close callbacks the window closes. With some, one of them must return true; if all
  // return false, the window stays open and no quit is posted.
  if (!close.empty() && !FireCallbacks(window_callback_close)) return;
  log::Message("Close application...");
  // The platform window is destroyed but its object stays in _window. Clearing _handle makes a
  // second close, a mode switch or ApplyMode do nothing.
  _window->Destroy();
  _quit_posted = true;
  _handle = nullptr;
  _is_active = false;
}

void CWinWindow::HandleMouse(const platform::WindowMessage& message, int kind) {
  if (_mouse_listeners.empty()) return;
  WindowMouseEvent event;
  event.kind = kind;
  event.x = static_cast<float>(message.x);
  event.y = static_cast<float>(message.y);
  // Integer division turns the delta into whole steps and truncates toward zero: 240 gives 2, -120
  // gives -1 and 60 gives 0. Other mouse events carry 0.
  event.wheel = kind == platform::kMouseWheel ? message.wheel_delta / 120 : 0;
  Dispatch(_mouse_listeners, event);
}

void CWinWindow::HandleKey(const platform::WindowMessage& message, int kind, bool system) {
  if (_key_listeners.empty()) return;
  WindowKeyEvent event;
  event.kind = kind;
  event.scan_code = message.scan_code;
  // System keys reach the listeners with character 0, so only the scan code identifies them.
  event.character = system ? 0 : message.character;
  event.repeated = message.repeated;
  Dispatch(_key_listeners, event);
}

// The handle carries the singleton's alive flag along with the pointer, here and in
// GetWindowInternal. The cast picks the right base of this multiply derived object.
core::singleton_ptr<IWindow> CWinWindow::GetWindow() { return {static_cast<IWindow*>(this), AliveFlag()}; }

core::singleton_ptr<IWindowInternal> CWinWindow::GetWindowInternal() {
  return {static_cast<IWindowInternal*>(this), AliveFlag()};
}

core::singleton_ptr<IWindowManager> CreateWindowSystem(const WindowPartDesc& desc) {
  return CreateWindowSystem(desc, platform::CreateDisplay(desc.backend));
}

core::singleton_ptr<IWindowManager> CreateWindowSystem(const WindowPartDesc& desc,
                                                       std::unique_ptr<platform::IPlatformDisplay> display) {
  // The display's ownership moves through Create into the window object.
  return core::singleton<CWinWindow>::Create<IWindowManager>(desc, std::move(display));
}

}  // namespace zant::kernel_impl
