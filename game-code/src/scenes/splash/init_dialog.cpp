#include "scenes/splash/init_dialog.h"

#include "IGameInit.h"
#include "controls/screen_fader.h"
#include "gui/controls/CGuiProgressBar.h"
#include "kernel/AudioMarkers.h"
#include "scenes/splash/splash_times.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

CInitDialog::CInitDialog(const zant::CXmlNode& node, IGameInit* init, zant::IGuiEventReceiver* outer_receiver)
    : CGuiDialog(node, outer_receiver, Closed), _init(init) {
  // A name the sound cache lacks is opened as a file: it must not leave the data folder.
  _sound = ReadSplashFile(node, "sound");
  _fade_time = ReadSplashTime(node, "fade_time", kDefaultFadeTime, true);
  // Attached last, on top of every control.
  _fader = std::make_shared<CScreenFader>(100, 255, 0.0f);
  AddChild(_fader);
  _bar = FindWidget<zant::CGuiProgressBar>("ID_PROGRESS");
  if (_bar && _init) {
    _bar->SetRange(0.0f, static_cast<float>(_init->GetInitStepCount() - 1));
    _bar->SetValue(0.0f, false);
  }
}

CInitDialog::~CInitDialog() = default;

void CInitDialog::DoOpen() {
  FadeSplashIn(*_fader, _fade_time, IsOpening());
  if (!_sound.empty() && zant::engine::media.IsAlive())
    _channel =
        zant::engine::media->PlaySound(_sound, 0, true, zant::kAudioOwnPan, zant::kAudioOwnSpeed, nullptr, false);
  if (IsOpening()) SlideSplashSound(_channel, _fade_time, 100);
  _step = -1;
}

// The sound fades to silence and keeps running until the dialog goes.
void CInitDialog::DoClose() { FadeSplashOut(*_fader, _channel, _fade_time, IsClosing()); }

bool CInitDialog::PostUpdate(float /*dt*/) {
  if (StepSplashTransition(*this, *_fader)) return true;
  ++_step;
  if (_init && _step < _init->GetInitStepCount()) {
    _init->InitStep(_step);
    if (_bar) _bar->SetValue(static_cast<float>(_step), false);
  } else {
    Close();
  }
  return true;
}
