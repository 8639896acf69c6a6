// Runs on a platform display: the SDL2 window or the scripted headless one; no Win32 is involved.
// The engine's one window over a platform display: logs the machine, keeps the sizes of
// the windowed and the full-screen mode, switches between them, and turns the platform's
// window messages into callback and listener calls. The frame loop pumps it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/KernelPartDescs.h"
#include "kernel/window/IWindowManager.h"
#include "platform/window/IPlatformDisplay.h"
#include "platform/window/IPlatformWindow.h"
#include "platform/window/WindowMessage.h"

namespace zant::kernel_impl {

class CWinWindow : public IWindow,
                   public IWindowInternal,
                   public core::singleton_provider<CWinWindow, IWindowManager>,
                   public core::singleton<CWinWindow> {
public:
  using Desc = WindowPartDesc;

  struct ModeInfo {
    bool available = true;
    core::int_rect rect;  // the outer window, in screen or host coordinates
    int width = 800;      // client size
    int height = 600;
  };

  // Fatal when the display cannot start or the window cannot be made.
  CWinWindow(const Desc& desc, std::unique_ptr<platform::IPlatformDisplay> display);
  ~CWinWindow() override;

  // IWindow. The handle is the platform::IPlatformWindow.
  window_handle GetParentHandle() const override { return _parent; }
  window_handle GetHandle() const override { return _handle; }
  const std::string& GetTitle() const override { return _title; }
  bool IsActive() const override { return _is_active; }
  bool IsWindowed() const override { return _is_windowed; }
  void SetWindowed(bool windowed) override;
  int GetWidth(int mode) const override;
  int GetHeight(int mode) const override;

  // IWindowInternal
  void SetSize(int mode, int width, int height) override;
  void SetModeAvailable(int mode, bool available) override;
  bool IsModeAvailable(int mode) const override;
  void AddKeyboardListener(WindowKeyListener listener) override;
  void AddMouseListener(WindowMouseListener listener) override;
  void SetCallback(int kind, WindowCallback callback) override;
  void RemoveKeyboardListener(WindowKeyListener listener) override;
  void RemoveMouseListener(WindowMouseListener listener) override;
  void OffCallback(int kind, WindowCallback callback) override;
  pump_result PumpOne() override;
  bool WaitForMessage(uint32_t timeout_us) override;
  void SendClose() override;
  bool IsQuitPosted() const override { return _quit_posted; }
  bool GetWorkArea(core::int_rect* area) const override;

  // IWindowManager
  core::singleton_ptr<IWindow> GetWindow() override;
  core::singleton_ptr<IWindowInternal> GetWindowInternal() override;

  // One message of the platform window, as the window procedure handled it.
  void HandleMessage(const platform::WindowMessage& message);

private:
  static constexpr int kCallbackKinds = 6;

  void LogMachine();
  void SetModeSizes(int mode, bool windowed);
  void MakeWindow(const Desc& desc);
  void ApplyMode();
  void HandleClose();
  void HandleActivation(bool active);
  void HandleMouse(const platform::WindowMessage& message, int kind);
  void HandleKey(const platform::WindowMessage& message, int kind, bool system);
  bool FireCallbacks(int kind);
  // The mode a size call means: 1 or 2, with 0 the current one; crashes on others.
  int ResolveMode(int mode) const;
  ModeInfo& Mode(int mode) { return mode == window_mode_windowed ? _windowed : _fullscreen; }
  const ModeInfo& Mode(int mode) const { return mode == window_mode_windowed ? _windowed : _fullscreen; }

  // The display outlives its window: members go in reverse order.
  std::unique_ptr<platform::IPlatformDisplay> _display;
  std::unique_ptr<platform::IPlatformWindow> _window;  // kept after a close, destroyed
  window_handle _parent = nullptr;
  window_handle _handle = nullptr;  // null once the window is destroyed
  std::string _title;
  ModeInfo _windowed;
  ModeInfo _fullscreen;
  int _width = 800;
  int _height = 600;
  bool _is_windowed = true;
  bool _is_active = false;
  bool _quit_posted = false;
  std::vector<WindowCallback> _callbacks[kCallbackKinds];
  std::vector<WindowMouseListener> _mouse_listeners;
  std::vector<WindowKeyListener> _key_listeners;
};

// Creates the window singleton over the display of desc.backend.
core::singleton_ptr<IWindowManager> CreateWindowSystem(const WindowPartDesc& desc);
// Creates it over the given display (tests, demos, a kernel that picks its back end).
core::singleton_ptr<IWindowManager> CreateWindowSystem(const WindowPartDesc& desc,
                                                       std::unique_ptr<platform::IPlatformDisplay> display);

}  // namespace zant::kernel_impl
