/*
 * Checks the values read from the splash files and drives the dialogs' fades. A dialog calls
 * FadeSplashIn from DoOpen, FadeSplashOut from DoClose and StepSplashTransition at the start of
 * each PostUpdate. The fader links them: the first two set it going, the third waits for it to
 * stop.
 */
#include "scenes/splash/splash_times.h"

#include <cmath>

#include "controls/screen_fader.h"
#include "gui/AWidget.h"
#include "kernel/AudioMarkers.h"
#include "kernel/ContentPath.h"
#include "kernel/SafeLog.h"
#include "xml/CXmlNode.h"

float ReadSplashTime(const zant::CXmlNode& node, const char* attribute, float fallback, bool is_fade) {
  const float value = node.GetAttributeFloat(attribute, fallback);
  const bool finite = std::isfinite(value);
  if (finite && !(is_fade && value < 0.0f)) return value;
  // Only bad values get here, so a finite one is a negative fade: -2 gives 0, while a NaN gives
  // the fallback.
  const float used = finite ? 0.0f : fallback;
  const std::string text = node.GetAttribute(attribute);
  zant::log::Warning("Splash: bad time %s for %s; %g used.", text.c_str(), attribute, static_cast<double>(used));
  return used;
}

std::string ReadSplashFile(const zant::CXmlNode& node, const char* attribute) {
  const std::string name = node.GetAttribute(attribute);
  if (zant::kernel::IsSafeContentPath(name)) return name;
  zant::log::Warning("Splash: file name refused: %s.", name.c_str());
  return std::string();
}

void SlideSplashSound(const zant::channel_ptr& channel, float fade_time, int volume) {
  if (channel) channel->Slide(fade_time != 0.0f ? fade_time : 0.1f, volume, zant::kAudioKeepPan, zant::kAudioKeepSpeed);
}

void FadeSplashIn(CScreenFader& fader, float fade_time, bool opening) {
  if (opening && fade_time != 0.0f) {
    // The speed is alpha per second: a fade time of 0.5 gives 510, which covers the 255 levels in
    // half a second. The test for 0 above also guards this division.
    fader.SetSpeed(255.0f / fade_time);
    fader.FadeDown(255, 0);
  } else {
    fader.SetAlpha(0);
  }
}

void FadeSplashOut(CScreenFader& fader, const zant::channel_ptr& channel, float fade_time, bool closing) {
  if (!closing) {
    SlideSplashSound(channel, 0.0f, 0);
    return;
  }
  if (fade_time != 0.0f) {
    fader.SetSpeed(255.0f / fade_time);
    fader.FadeUp(0, 255);
  }
  SlideSplashSound(channel, fade_time, 0);
}

bool StepSplashTransition(zant::AWidget& dialog, const CScreenFader& fader) {
  if (dialog.IsOpening()) {
    // When no fade was started, as for a fade time of 0, the transition completes on the first
    // call.
    if (!fader.IsFading()) dialog.CompleteOpening();
    return true;
  }
  if (dialog.IsClosing()) {
    if (!fader.IsFading()) dialog.CompleteClosing();
    return true;
  }
  return false;
}
