// The real display: SDL2's video subsystem and its primary display's facts.
#pragma once

#include "platform/window/IPlatformDisplay.h"

namespace zant::platform {

class CSdlDisplay final : public IPlatformDisplay {
public:
  CSdlDisplay() = default;
  ~CSdlDisplay() override;
  CSdlDisplay(const CSdlDisplay&) = delete;
  CSdlDisplay& operator=(const CSdlDisplay&) = delete;

  bool Start(std::string* why) override;
  // Before Start, or when SDL cannot tell, the facts it could not read stay at their
  // defaults (a zero screen, no modes).
  DesktopFacts GetDesktop() override;
  // Refuses a host window: SDL cannot make a child of one.
  std::unique_ptr<IPlatformWindow> CreateWindow(const WindowDesc& desc, std::string* why) override;

private:
  bool _started = false;
};

}  // namespace zant::platform
