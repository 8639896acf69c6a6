/*
 * Runs two independent things on the top panel: a repeating danger cycle while level time is
 * short, and markers that blink when a resource amount changes. SetLevelTime turns the percentages
 * from the settings into times, UpdateDanger starts or stops the cycle against them, and DoUpdate
 * renews it with a period that follows the time left. The derived panel supplies the visible part
 * through StartDanger and StopDanger. ShowMultipliers records the amounts that DoUpdate later
 * compares with the current ones, and HideMultipliers ends that watch.
 */
#include "scenes/common/game_top_panel.h"

#include <cmath>
#include <memory>

#include "effects/CPulseOnceEffect.h"
#include "effects/CTransparencyEffect.h"
#include "effects/CTransparencyPulseEffect.h"
#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiLabel.h"
#include "objects/CSprite.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/CGameValue.h"
#include "systems/IMedia.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/user.h"
#include "xml/CXmlNode.h"

namespace {

// Settings give seconds; the timers count whole milliseconds.
uint32_t Millis(float seconds) {
  const float ms = seconds * 1000.0f;
  // Written as a negation so that NaN gives 0 as well as zero and negative settings.
  if (!(ms > 0.0f)) return 0;
  // Converting a float beyond the range of the integer type is undefined, so large values are
  // capped first. An ordinary 1.5 s gives 1500, and fractions of a millisecond are cut off.
  if (ms >= 4294967295.0f) return UINT32_MAX;
  return static_cast<uint32_t>(ms);
}

std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

int CurrentResource(int slot) {
  const CUser* user = GetUser();
  return user ? user->GetResource(slot) : 0;
}

// Transparency runs from 0, fully visible, to 1, invisible: from 1 to 0 fades in, from 0 to 1
// fades out.
void Fade(const std::shared_ptr<zant::CGuiImage>& image, float from, float to, float seconds) {
  CTransparencyEffect::Params fade;
  fade.duration = seconds;
  fade.from = from;
  fade.to = to;
  image->AddEffect(std::make_shared<CTransparencyEffect>(fade));
}

}  // namespace

AGameTopPanel::AGameTopPanel(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : CGuiDialogEx(node, receiver, Closed) {
  const zant::CXmlNode danger = node.GetNode("Settings/Danger");
  _start_time_percent = danger.GetAttributeFloat("start_time_percent", 0.0f);
  _end_time_percent = danger.GetAttributeFloat("end_time_percent", 0.0f);
  _start_period = Millis(danger.GetAttributeFloat("start_period", 0.0f));
  _end_period = Millis(danger.GetAttributeFloat("end_period", 0.0f));
  _danger_sound = danger.GetAttribute("sound");
  _delay_before_sound = Millis(danger.GetAttributeFloat("delay_before_sound", 0.0f));
  const zant::CXmlNode sounds = node.GetNode("Sounds");
  _multiplier_blink_sound = sounds.GetAttribute("multiplier_blink");
  _multiplier_hide_sound = sounds.GetAttribute("multiplier_hide");
  HideMultipliers(true);
}

AGameTopPanel::~AGameTopPanel() = default;

// Uses the percentages read by the constructor: 25 and 10 percent of a 120 s level give 30 s and
// 12 s. Until it is called both times are 0.
void AGameTopPanel::SetLevelTime(float level_time) {
  _danger_start_time = level_time * _start_time_percent / 100.0f;
  _danger_end_time = level_time * _end_time_percent / 100.0f;
}

// Meant to be called repeatedly: a cycle already running is left alone, so its timer is not reset
// by each call. Freezing the time stops the cycle even below the threshold.
void AGameTopPanel::UpdateDanger(float time_left, bool frozen) {
  if (!IsDangerEnabled()) return;
  if (_danger_start_time >= time_left && !frozen) {
    if (!_danger_timer.IsRunning()) StartDangerCycle(time_left);
  } else if (_danger_timer.IsRunning()) {
    StopDangerCycle();
  }
}

uint32_t AGameTopPanel::DangerPeriod(uint32_t start_period, uint32_t end_period, float start_time, float end_time,
                                     float time_left) {
  // Covers the time at and below the end, and NaN. StartDangerCycle is entered with no more time
  // left than the start time, so when start and end times are equal it gets its answer here,
  // before the division by their difference.
  if (!(time_left > end_time)) return end_period;
  // Signed, so that settings whose end period is the longer one grow towards it instead
  // of wrapping round to weeks.
  const int64_t span = static_cast<int64_t>(start_period) - static_cast<int64_t>(end_period);
  // With periods 3000 and 1000 ms at 30 s and 10 s, 20 s left gives 2000 * 10 / 20 = 1000, so the
  // period is 2000 ms.
  const float share = static_cast<float>(span) * (time_left - end_time) / (start_time - end_time);
  const int64_t period = static_cast<int64_t>(end_period) + static_cast<int64_t>(std::trunc(share));
  // A time above start_time extends the line beyond both periods, and with a longer end period it
  // can drop below zero; the result is held within the unsigned range.
  if (period < 0) return 0;
  return period > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(period);
}

// Called for the first cycle and for each renewal, so StartDanger runs once per cycle and not just
// when the danger begins. The sound delay is counted from the same moment.
void AGameTopPanel::StartDangerCycle(float time_left) {
  if (!IsDangerEnabled()) return;
  _danger_timer.Restart(DangerPeriod(_start_period, _end_period, _danger_start_time, _danger_end_time, time_left));
  _sound_timer.Restart(_delay_before_sound);
  StartDanger();
}

// The check keeps StopDanger from being called without a cycle to stop. Stopping the sound timer
// drops a sound still waiting for its delay.
void AGameTopPanel::StopDangerCycle() {
  if (!_danger_timer.IsRunning()) return;
  _danger_timer.Stop();
  _sound_timer.Stop();
  StopDanger();
}

bool AGameTopPanel::IsDangerRunning() const { return _danger_timer.IsRunning(); }

bool AGameTopPanel::WasDangerSoundStarted() {
  const bool started = _danger_sound_started;
  _danger_sound_started = false;
  return started;
}

bool AGameTopPanel::DoUpdate(float /*dt*/) {
  if (!IsOpened()) return true;
  // The time left is read again at each expiry, so every new cycle gets a period that fits the
  // present moment. A cycle whose time has risen back to the threshold or above ends here.
  if (_danger_timer.IsRunning() && _danger_timer.IsExpired()) {
    const float time_left = zant::engine::values->GetValue("GV_LEVEL_TIME_LEFT")->GetValueVariant().ToFloat();
    if (_danger_start_time > time_left) {
      StartDangerCycle(time_left);
    } else {
      StopDangerCycle();
    }
  }
  // Comes after the renewal, which restarts the delay: a delay as long as the period would be put
  // off each time and stay silent. The flag is set even without a media system, so
  // WasDangerSoundStarted still reports the moment.
  if (_sound_timer.IsExpired()) {
    if (zant::engine::media.IsAlive()) zant::engine::media->PlaySound(_danger_sound);
    _danger_sound_started = true;
    _sound_timer.Stop();
  }
  // Any difference blinks, a loss as well as a gain, and the new amount is stored first so that
  // one change blinks once. Resources count from 1, the array from 0.
  if (_multipliers_shown) {
    for (int n = 1; n <= 3; ++n) {
      const int amount = CurrentResource(n);
      if (amount == _shown_resources[static_cast<size_t>(n - 1)]) continue;
      _shown_resources[static_cast<size_t>(n - 1)] = amount;
      BlinkMultiplier(n);
    }
  }
  return true;
}

// Gives the icon's centre. An unknown resource or a missing icon gives a default vector, with
// nothing to tell the caller so.
zant::core::vec2 AGameTopPanel::GetResourceIconPosition(int resource) const {
  if (resource < 1 || resource > 3) return {};
  const std::shared_ptr<zant::AWidget> icon = FindWidget(Numbered("ID_RESOURCE_ICO_", resource));
  if (!icon) return {};
  return {icon->GetX() + icon->GetWidth() / 2.0f, icon->GetY() + icon->GetHeight() / 2.0f};
}

void AGameTopPanel::ShowMultipliers(int multiplier, float /*seconds*/) {
  _multipliers_shown = true;
  // Takes the present amounts as the baseline; otherwise the next update would blink for changes
  // made while the markers were hidden.
  for (int n = 1; n <= 3; ++n) _shown_resources[static_cast<size_t>(n - 1)] = CurrentResource(n);
  for (int n = 1; n <= 3; ++n) ShowMultiplier(n, multiplier);
}

void AGameTopPanel::ShowMultiplier(int n, int multiplier) {
  if (auto label = FindWidget<zant::CGuiLabel>(Numbered("ID_RESOURCE_MULTIPLIER_", n))) {
    label->GetLabel().SetParam(zant::core::variant(multiplier));
    label->Open();
  }
  if (auto image = FindWidget<zant::CGuiImage>(Numbered("ID_RESOURCE_MULTIPLIER_IMAGE_", n))) {
    image->Open();
    Fade(image, 1.0f, 0.0f, 0.1f);
  }
  if (auto emitter = FindWidget<zant::CGuiEmitter>(Numbered("ID_RESOURCE_MULTIPLIER_EM_", n))) emitter->Start(true);
  if (auto back = FindWidget<zant::CGuiEmitter>(Numbered("ID_RESOURCE_MULTIPLIER_EM_BACK_", n))) {
    back->Start(true);
    // Undoes the transparency of 1 that a gradual hide leaves on this emitter.
    back->SetTransparency(0.0f);
  }
  // The flare shows only while a blink flashes it.
  if (auto flare = FindWidget<zant::CGuiEmitter>(Numbered("ID_RESOURCE_MULTIPLIER_EM_FR_", n))) {
    flare->Start(true);
    flare->SetTransparency(1.0f);
  }
}

void AGameTopPanel::BlinkMultiplier(int n) {
  if (auto flare = FindWidget<zant::CGuiEmitter>(Numbered("ID_RESOURCE_MULTIPLIER_EM_FR_", n))) {
    // The two pulses are offsets to the flare's resting transparency of 1: the first brings it to
    // 1 - 1 = 0 within 0.2 s, the second returns it over 0.6 s. The delay of the second equals the
    // duration of the first; change them together.
    CTransparencyPulseEffect::Params rise;
    rise.duration = 0.2f;
    rise.from = 0.0f;
    rise.to = -1.0f;
    flare->AddEffect(std::make_shared<CTransparencyPulseEffect>(rise));
    CTransparencyPulseEffect::Params fall;
    fall.delay = 0.2f;
    fall.duration = 0.6f;
    fall.from = -1.0f;
    fall.to = 0.0f;
    flare->AddEffect(std::make_shared<CTransparencyPulseEffect>(fall));
  }
  if (auto image = FindWidget<zant::CGuiImage>(Numbered("ID_RESOURCE_MULTIPLIER_IMAGE_", n))) {
    CPulseOnceEffect::Params pop;
    pop.duration = 0.6f;
    pop.from = 0.0f;
    pop.to = 0.25f;
    pop.rising = true;
    image->AddEffect(std::make_shared<CPulseOnceEffect>(pop));
  }
  // Queued: markers blinking in one frame sound once.
  if (zant::engine::media.IsAlive()) zant::engine::media->QueueSound(_multiplier_blink_sound);
}

// Does nothing when the markers are already hidden, so the hide sound is not repeated. For the
// same reason an immediate hide after a gradual one does not cut the fade short.
void AGameTopPanel::HideMultipliers(bool at_once) {
  if (!_multipliers_shown) return;
  if (at_once) {
    for (int n = 1; n <= 3; ++n) HideMultiplierNow(n);
  } else {
    for (int n = 1; n <= 3; ++n) HideMultiplier(n);
    if (!_multiplier_hide_sound.empty() && zant::engine::media.IsAlive())
      zant::engine::media->PlaySound(_multiplier_hide_sound);
  }
  _multipliers_shown = false;
}

void AGameTopPanel::HideMultiplier(int n) {
  if (auto label = FindWidget(Numbered("ID_RESOURCE_MULTIPLIER_", n))) label->Close();
  // The image is faded but not closed; ShowMultiplier starts its own fade from transparency 1,
  // where this one ends.
  if (auto image = FindWidget<zant::CGuiImage>(Numbered("ID_RESOURCE_MULTIPLIER_IMAGE_", n)))
    Fade(image, 0.0f, 1.0f, 0.35f);
  if (auto back = FindWidget<zant::CGuiEmitter>(Numbered("ID_RESOURCE_MULTIPLIER_EM_BACK_", n))) {
    CTransparencyEffect::Params fade;
    fade.duration = 0.35f;
    fade.from = 0.0f;
    fade.to = 1.0f;
    back->AddEffect(std::make_shared<CTransparencyEffect>(fade));
  }
}

void AGameTopPanel::HideMultiplierNow(int n) {
  if (auto label = FindWidget(Numbered("ID_RESOURCE_MULTIPLIER_", n))) label->Close();
  if (auto image = FindWidget<zant::CGuiImage>(Numbered("ID_RESOURCE_MULTIPLIER_IMAGE_", n))) {
    // Effects still under way from a blink or fade are removed, so they do not carry on into the
    // next showing.
    if (image->GetSprite()) image->GetSprite()->RemoveAllEffects(false);
    image->Close();
  }
  for (const char* prefix :
       {"ID_RESOURCE_MULTIPLIER_EM_", "ID_RESOURCE_MULTIPLIER_EM_BACK_", "ID_RESOURCE_MULTIPLIER_EM_FR_"}) {
    if (auto emitter = FindWidget<zant::CGuiEmitter>(Numbered(prefix, n))) {
      emitter->RemoveAllEffects();
      emitter->Kill();
    }
  }
}
