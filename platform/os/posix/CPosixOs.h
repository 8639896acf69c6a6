// The real OS primitives: CLOCK_MONOTONIC, nanosleep and SDL's message box.
#pragma once

#include <cstdint>

#include "platform/os/IPlatformOs.h"

namespace zant::platform {

class CPosixOs final : public IPlatformOs {
public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  void ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) override;

  // A monotonic time as wrapping milliseconds: the low 32 bits of the whole count.
  static uint32_t WrappingMs(int64_t seconds, int64_t nanoseconds);
};

}  // namespace zant::platform
