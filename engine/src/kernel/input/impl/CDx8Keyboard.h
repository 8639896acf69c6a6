// Runs on platform::IPlatformInput: SDL2 input or the fake devices; no DirectInput is involved.
// The keyboard: 256 key bytes polled once a frame (a foreground device), and the
// characters the window's key messages queue between frames.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "kernel/IKeyboard.h"
#include "kernel/KernelDesc.h"
#include "kernel/WindowTypes.h"
#include "platform/input/IPlatformInput.h"

namespace zant::kernel_impl {

class CDx8Keyboard final : public IKeyboard {
public:
  // Registers the character listener with the window.
  CDx8Keyboard();
  ~CDx8Keyboard() override;
  CDx8Keyboard(const CDx8Keyboard&) = delete;
  CDx8Keyboard& operator=(const CDx8Keyboard&) = delete;

  // Makes, formats, sets up (foreground) and acquires the device; failures are logged
  // and leave it absent.
  void CreateDevice(platform::IPlatformInput& input, window_handle cooperation_window);
  // Once a frame. While `reacquiring`, a failed poll leaves the previous keys, so held
  // keys give released edges; otherwise it clears both. Takes the queued characters.
  void Update(bool reacquiring);

  bool IsKeyPressed(int key) const override;
  bool IsAnyKeyPressed() const override;
  bool IsKeyReleased(int key) const override;
  bool IsAnyKeyReleased() const override;
  bool IsKeyDown(int key) const override;
  bool IsAnyKeyDown() const override;
  bool HasChars() const override { return !_chars.empty(); }
  uint32_t PopChar() override;

  // The window's key listener: a key-down with a character queues it.
  bool OnKey(const WindowKeyEvent& event);

private:
  // The question `test` for a key or for either key of a pseudo key.
  template <class Test>
  bool Ask(int key, Test test) const;

  std::unique_ptr<platform::IPlatformInputDevice> _device;
  bool _acquired = false;
  // The listener registered with the window: OnKey on this keyboard.
  WindowKeyListener Listener();

  std::deque<uint32_t> _typed;  // typed since the last Update, on the main thread
  std::deque<uint32_t> _chars;  // typed before this frame, first typed first
  platform::KeyboardState _previous{};
  platform::KeyboardState _current{};
};

}  // namespace zant::kernel_impl
