#include "GameEffectsPage.h"

#include "controls/screen_fader.h"
#include "controls/screen_fader_ex.h"
#include "core/rect.h"
#include "core/vec2.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/CGuiImage.h"
#include "kernel/IKeyboard.h"
#include "kernel/Keys.h"
#include "kernel/SafeLog.h"
#include "objects/AEffect.h"
#include "objects/CSprite.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::gallery {

namespace {

constexpr float kRestartSeconds = 2.0f;
constexpr float kFaderSpeed = 250.0f;
constexpr int kFaderTop = 255;
constexpr float kFaderHoldSeconds = 1.0f;
constexpr int kApertureAlpha = 135;
// The swatches with an effect, in the order of the page; fx_still keeps none.
const char* const kEffectSwatches[] = {
    "fx_transparency", "fx_rotate",  "fx_offset", "fx_scale",   "fx_transparency_pulse", "fx_pulse", "fx_pulse_once",
    "fx_mouse_in_out", "fx_chariot", "fx_color",  "fx_gradient"};

}  // namespace

GameEffectsPage::GameEffectsPage() = default;

GameEffectsPage::~GameEffectsPage() = default;

void GameEffectsPage::Prepare(CGuiDialog& dialog, const EchoLineFn& echo) {
  _echo = echo;
  const xml_file_ptr file = resources::xml.IsAlive() ? resources::xml->GetFile(kLayout) : xml_file_ptr();
  const CXmlNode layout = file ? file->GetNode("/*") : CXmlNode();
  BuildSwatches(dialog);
  BuildFaders(dialog, layout.GetNode("Faders"));
  RestartEffects();
}

void GameEffectsPage::BuildFaders(CGuiDialog& dialog, const CXmlNode& faders) {
  _hold_left = -1.0f;
  _fader_watch = FaderWatch();
  _fader_ex_watch = FaderWatch();
  if (!faders.IsValid()) log::Warning("Gallery: the layout %s has no Faders; keys A and Z fade defaults.", kLayout);
  // Built from whatever the nodes say: a missing node gives the widget's defaults.
  _fader = std::make_shared<CScreenFader>(faders.GetNode("Fader"), kFaderSpeed);
  _fader_ex = std::make_shared<CScreenFaderEx>(faders.GetNode("FaderEx"), kFaderSpeed);
  if (_fader->GetId().empty()) _fader->SetId("fader");
  if (_fader_ex->GetId().empty()) _fader_ex->SetId("fader_ex");
  dialog.AddChild(_fader);
  dialog.AddChild(_fader_ex);
  if (auto still = dialog.FindWidget<CGuiImage>("fx_still")) {
    const core::rect bounds = still->GetRect();
    _fader_ex->SetAperture(core::vec2((bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f), 0.0f,
                           0.0f);
  }
}

void GameEffectsPage::BuildSwatches(CGuiDialog& dialog) {
  _swatches.clear();
  for (const char* id : kEffectSwatches) {
    auto image = dialog.FindWidget<CGuiImage>(id);
    if (!image || !image->GetSprite()) {
      log::Warning("Gallery: the game page has no swatch '%s'.", id);
      continue;
    }
    _swatches.push_back({id, image, nullptr});
  }
  if (!dialog.FindWidget<CGuiImage>("fx_still")) log::Warning("Gallery: the game page has no swatch 'fx_still'.");
}

std::shared_ptr<AEffect> GameEffectsPage::MakeEffect(const std::string&) const { return nullptr; }

void GameEffectsPage::RestartEffects() {
  _since_restart = 0.0f;
  for (Swatch& swatch : _swatches) {
    CSprite& sprite = *swatch.image->GetSprite();
    if (swatch.effect) sprite.RemoveEffect(swatch.effect);
    // Effects that write a base leave the swatch changed: each round starts from its look.
    sprite.SetTransparency(0.0f);
    sprite.SetAngle(0.0f);
    sprite.SetScale(0.0f, 0.0f);
    sprite.SetColor(0xFFFFFFFFu);
    swatch.effect = MakeEffect(swatch.id);
    if (swatch.effect) sprite.AddEffect(swatch.effect);
  }
}

void GameEffectsPage::SeekEffectsToEnd() {
  _restarting = false;
  for (Swatch& swatch : _swatches)
    if (swatch.effect) swatch.effect->Seek(2, 0.0f);
}

void GameEffectsPage::ReadKeys(IKeyboard& keyboard) {
  if (keyboard.IsKeyPressed(keys::kE)) {
    _restarting = true;
    RestartEffects();
  }
  if (keyboard.IsKeyPressed(keys::kS)) SeekEffectsToEnd();
  if (keyboard.IsKeyPressed(keys::kA) && _fader_ex)
    _fader_ex->FadeTo(_fader_ex->GetTargetAlpha() == 0 ? kApertureAlpha : 0);
  if (keyboard.IsKeyPressed(keys::kZ) && _fader) {
    _hold_left = -1.0f;
    _fader->FadeTo(kFaderTop);
  }
}

void GameEffectsPage::Update(float dt) {
  StepFaders(dt);
  if (!_restarting) return;
  _since_restart += dt;
  if (_since_restart >= kRestartSeconds) RestartEffects();
}

void GameEffectsPage::StepFaders(float dt) {
  const auto watch = [this](FaderWatch& watch, const AWidget& fader, bool fading, int alpha) {
    const bool ended = watch.fading && !fading;
    watch.fading = fading;
    if (ended && _echo) _echo("fader_done id=" + fader.GetId() + " alpha=" + std::to_string(alpha));
    return ended;
  };
  if (_fader && watch(_fader_watch, *_fader, _fader->IsFading(), _fader->GetAlpha()) && _fader->GetAlpha() == kFaderTop)
    _hold_left = kFaderHoldSeconds;
  if (_fader_ex) watch(_fader_ex_watch, *_fader_ex, _fader_ex->IsFading(), _fader_ex->GetAlpha());
  if (_hold_left < 0.0f) return;
  _hold_left -= dt;
  if (_hold_left <= 0.0f) {
    _hold_left = -1.0f;
    if (_fader) _fader->FadeTo(0);
  }
}

void GameEffectsPage::TearDown() {
  for (Swatch& swatch : _swatches)
    if (swatch.effect && swatch.image->GetSprite()) swatch.image->GetSprite()->RemoveEffect(swatch.effect);
  _swatches.clear();
  if (_fader) _fader->DetachFromParent();
  if (_fader_ex) _fader_ex->DetachFromParent();
  _fader.reset();
  _fader_ex.reset();
  _hold_left = -1.0f;
}

}  // namespace zant::gallery
