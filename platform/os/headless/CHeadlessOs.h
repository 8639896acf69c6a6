// The OS primitives on data: a clock that moves only when told (SleepMs advances it at
// once), and message boxes recorded and written as one stderr line.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/IPlatformOs.h"

namespace zant::platform {

struct RecordedMessageBox {
  MessageBoxIcon icon;
  std::string caption;
  std::string text;
};

class CHeadlessOs final : public IPlatformOs {
public:
  explicit CHeadlessOs(uint32_t start_ms = 0) : _now_ms(start_ms) {}

  uint32_t NowMs() override { return _now_ms; }
  void SleepMs(uint32_t ms) override { Advance(ms); }
  void ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) override;

  void Advance(uint32_t ms) { _now_ms += ms; }  // wraps as the real clock does
  const std::vector<RecordedMessageBox>& MessageBoxes() const { return _boxes; }

private:
  uint32_t _now_ms;
  std::vector<RecordedMessageBox> _boxes;
};

}  // namespace zant::platform
