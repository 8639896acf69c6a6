// An engine window for graphics tests: its platform window hands out a recording device
// with adapter facts the test sets, and it keeps mode sizes, the windowed flag, the work
// area and its callback lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "support/StubEngineWindow.h"

namespace zant::test {

// Hands out one recording device with the facts set beforehand; none when told so.
class FakePlatformWindow final : public platform::IPlatformWindow {
public:
  platform::AdapterFacts facts = platform::CRecordingGraphicsDevice::DefaultFacts();
  bool refuse_device = false;
  platform::CRecordingGraphicsDevice* device = nullptr;  // the last one made

  bool PollMessage(platform::WindowMessage&) override { return false; }
  bool PollEvent(platform::WindowEvent&) override { return false; }
  void SetMode(bool, int, int, int, int) override {}
  bool IsFullscreen() const override { return false; }
  void Destroy() override {}
  bool IsDestroyed() const override { return false; }
  platform::WindowSize DrawableSize() const override { return {1024, 768}; }
  void SetBackBufferSize(platform::WindowSize) override {}
  platform::Presentation GetPresentation() const override { return {}; }
  std::unique_ptr<platform::IGraphicsDevice> CreateGraphicsDevice(std::string* why) override;
  platform::CursorPosition GetCursorPosition() override { return {}; }
  void SetCursorPosition(int, int) override {}
};

// The engine window as the graphics device sees it: mode sizes and availability, the
// windowed flag, the work area, and callback lists dispatched in order until one answers
// true.
class FakeWindow final : public StubEngineWindow {
public:
  FakePlatformWindow platform;
  bool windowed = true;
  int sizes[3][2] = {{1024, 768}, {1024, 768}, {1024, 768}};  // [mode][width, height]
  bool available[3] = {true, true, true};
  bool has_work_area = true;
  core::int_rect work_area{0, 0, 1920, 1040};
  std::vector<WindowCallback> callbacks[6];
  bool closed = false;
  std::vector<std::string> events;  // "SetSize 2 800x600", "SetWindowed 0", ...

  window_handle GetHandle() const override { return const_cast<FakePlatformWindow*>(&platform); }
  bool IsWindowed() const override { return windowed; }
  void SetWindowed(bool value) override;
  int GetWidth(int mode) const override { return sizes[Mode(mode)][0]; }
  int GetHeight(int mode) const override { return sizes[Mode(mode)][1]; }

  void SetSize(int mode, int width, int height) override;
  void SetModeAvailable(int mode, bool value) override { available[Mode(mode)] = value; }
  bool IsModeAvailable(int mode) const override { return available[Mode(mode)]; }
  void SetCallback(int kind, WindowCallback callback) override { callbacks[kind].push_back(callback); }
  void OffCallback(int kind, WindowCallback callback) override;
  void SendClose() override;
  bool IsQuitPosted() const override { return closed; }
  // A close that was accepted posts the quit, as the real window's queue does.
  pump_result PumpOne() override { return closed ? pump_result::quit : pump_result::none; }
  bool GetWorkArea(core::int_rect* area) const override;

  // Sets both mode sizes.
  void SetSizes(int windowed_w, int windowed_h, int full_w, int full_h);
  bool Dispatch(int kind);

private:
  int Mode(int mode) const { return mode == window_mode_current ? (windowed ? 1 : 2) : mode; }
};

}  // namespace zant::test
