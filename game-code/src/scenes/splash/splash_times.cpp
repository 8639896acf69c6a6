#include "scenes/splash/splash_times.h"

#include <cmath>

#include "controls/screen_fader.h"
#include "gui/AWidget.h"
#include "kernel/ContentPath.h"
#include "kernel/SafeLog.h"
#include "xml/CXmlNode.h"

float ReadSplashTime(const zant::CXmlNode& node, const char* attribute, float fallback, bool is_fade) {
  const float value = node.GetAttributeFloat(attribute, fallback);
  float used = value;
  if (!std::isfinite(value))
    used = fallback;
  else if (is_fade && value < 0.0f)
    used = 0.0f;
  else
    return value;
  const std::string text = node.GetAttribute(attribute);
  zant::log::Warning("Splash: bad time %s for %s; %g used.", text.c_str(), attribute, static_cast<double>(used));
  return used;
}

std::string ReadSplashFile(const zant::CXmlNode& node, const char* attribute) {
  return CheckSplashFile(node.GetAttribute(attribute));
}

std::string CheckSplashFile(const std::string& name) {
  if (zant::kernel::IsSafeContentPath(name)) return name;
  zant::log::Warning("Splash: file name refused: %s.", name.c_str());
  return std::string();
}

void SlideSplashSound(const zant::channel_ptr& channel, float fade_time, int volume) {
  if (channel) channel->Slide(fade_time != 0.0f ? fade_time : 0.1f, volume, kSlideKeepPan, kSlideKeepSpeed);
}

void FadeSplashIn(CScreenFader& fader, float fade_time, bool opening) {
  if (opening && fade_time != 0.0f) {
    fader.SetSpeed(255.0f / fade_time);
    fader.FadeDown(255, 0);
  } else {
    fader.SetAlpha(0);
  }
}

void FadeSplashOut(CScreenFader& fader, float fade_time) {
  if (fade_time == 0.0f) return;
  fader.SetSpeed(255.0f / fade_time);
  fader.FadeUp(0, 255);
}

bool StepSplashTransition(zant::AWidget& dialog, const CScreenFader& fader) {
  if (dialog.IsOpening()) {
    if (!fader.IsFading()) dialog.CompleteOpening();
    return true;
  }
  if (dialog.IsClosing()) {
    if (!fader.IsFading()) dialog.CompleteClosing();
    return true;
  }
  return false;
}
