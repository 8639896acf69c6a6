// The start-up screen: fades in from black with an optional looped sound, runs the game's
// start-up steps one a frame under an optional progress bar, then closes itself and fades
// out to black. Its owner opens it once and waits until it is closed again.
#pragma once

#include <memory>
#include <string>

#include "gui/CGuiDialog.h"
#include "kernel/IChannel.h"

class CScreenFader;
class IGameInit;

namespace zant {
class CGuiProgressBar;
}

class CInitDialog : public zant::CGuiDialog {
public:
  static constexpr float kDefaultFadeTime = 0.1f;

  // `init` is not owned and must outlive the dialog.
  CInitDialog(const zant::CXmlNode& node, IGameInit* init, zant::IGuiEventReceiver* outer_receiver);
  ~CInitDialog() override;

  const std::string& GetSound() const { return _sound; }
  float GetFadeTime() const { return _fade_time; }
  // The index of the last step run; -1 from the opening until the first one.
  int GetStep() const { return _step; }
  const std::shared_ptr<CScreenFader>& GetFader() const { return _fader; }
  const zant::channel_ptr& GetSoundChannel() const { return _channel; }

protected:
  bool BeginOpening() override { return true; }
  void DoOpen() override;
  bool BeginClosing() override { return true; }
  void DoClose() override;
  bool PostUpdate(float dt) override;

private:
  std::shared_ptr<CScreenFader> _fader;
  std::string _sound;
  float _fade_time = kDefaultFadeTime;
  zant::channel_ptr _channel;
  IGameInit* _init;
  int _step = -1;
  std::shared_ptr<zant::CGuiProgressBar> _bar;
};
