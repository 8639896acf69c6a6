// The display a window lives on: the desktop's facts, and the windows made on it.
// Created by CreateDisplay (platform/Backends.h); the caller owns it and keeps it alive
// while its windows live. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/window/DesktopFacts.h"
#include "platform/window/IPlatformWindow.h"
#include "platform/window/WindowDesc.h"

namespace zant::platform {

class IPlatformDisplay {
public:
  virtual ~IPlatformDisplay() = default;

  // False when the video system cannot start, with the reason in *why when given.
  [[nodiscard]] virtual bool Start(std::string* why = nullptr) = 0;
  virtual DesktopFacts GetDesktop() = 0;
  // Null on failure, with the reason in *why when given.
  [[nodiscard]] virtual std::unique_ptr<IPlatformWindow> CreateWindow(const WindowDesc& desc,
                                                                      std::string* why = nullptr) = 0;
};

}  // namespace zant::platform
