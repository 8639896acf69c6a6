// The engine window's two interfaces with harmless answers: a 1024×768 window that is
// active, windowed, has every mode available and never closes. Test doubles derive from
// it and override only what their test looks at.
#pragma once

#include <string>

#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"

namespace zant::test {

class StubEngineWindow : public IWindow, public IWindowInternal {
public:
  window_handle GetParentHandle() const override { return nullptr; }
  window_handle GetHandle() const override { return nullptr; }
  const std::string& GetTitle() const override { return _title; }
  bool IsActive() const override { return true; }
  bool IsWindowed() const override { return true; }
  void SetWindowed(bool) override {}
  int GetWidth(int) const override { return 1024; }
  int GetHeight(int) const override { return 768; }
  void SetSize(int, int, int) override {}
  void SetModeAvailable(int, bool) override {}
  bool IsModeAvailable(int) const override { return true; }
  void AddKeyboardListener(WindowKeyListener) override {}
  void AddMouseListener(WindowMouseListener) override {}
  void SetCallback(int, WindowCallback) override {}
  void RemoveKeyboardListener(WindowKeyListener) override {}
  void RemoveMouseListener(WindowMouseListener) override {}
  void OffCallback(int, WindowCallback) override {}
  pump_result PumpOne() override { return pump_result::none; }
  void SendClose() override {}
  bool IsQuitPosted() const override { return false; }
  bool GetWorkArea(core::int_rect*) const override { return false; }

private:
  std::string _title = "Test";
};

}  // namespace zant::test
