// The pause: one view per place it shows in, each with the music and sound volume bars
// and its own buttons. Answers by result (4 menu, 5 tourney, 6 blitz, 7 help, 8 restart,
// 9 back or Escape); a test sound plays once the sound volume has stood still 200 ms.
#pragma once

#include <memory>
#include <string>

#include "core/timer.h"
#include "gui/CGuiDialogEx.h"
#include "user/game_modes.h"

namespace zant {
class CGuiPageControl;
}

class CPauseDialog : public zant::CGuiDialogEx {
public:
  // How long the sound volume stands still before the test sound (loop clock, ms).
  static constexpr uint32_t kTestSoundDelayMs = 200;

  explicit CPauseDialog(const zant::CXmlNode& node);
  ~CPauseDialog() override;

  void SetModeView(GameMode mode);
  void SetShopView();

  const std::shared_ptr<zant::CGuiDialog>& GetCurrentView() const { return _current_view; }
  const std::string& GetTestSound() const { return _test_sound; }
  const zant::core::timer& GetTestSoundTimer() const { return _test_sound_timer; }

  void OnClick(zant::AWidget* control) override;
  void OnValueChanged(zant::CGuiTrackBar* control) override;

protected:
  void DoOpen() override;
  void OnKeyboard() override;
  // A dragged volume bar keeps the keyboard focus, so the dialog's own keyboard step would
  // never run: Escape is heard whichever child holds the focus.
  bool ProcessKeyboard() override;
  bool PostUpdate(float dt) override;

private:
  // Makes the named page current (an unknown name keeps the page) and notes the current one.
  void SelectView(const char* name);

  std::shared_ptr<zant::CGuiPageControl> _views;
  std::shared_ptr<zant::CGuiDialog> _current_view;
  std::string _test_sound;
  zant::core::timer _test_sound_timer;
  bool _keyboard_heard = false;  // OnKeyboard ran in this keyboard step
};
