/*
 * Shows a set of sprite effects side by side, replays them on a timer, and runs two screen faders
 * from keys. Prepare reads the layout, collects the swatches, builds the faders and starts the
 * first round; after that ReadKeys turns keys into requests and Update moves the timers on.
 * RestartEffects replaces the effect of each swatch, asking MakeEffect for a new one by the
 * swatch's id. The plain fader's round is a small state machine kept in _hold_left and its
 * FaderWatch. TearDown undoes Prepare, taking effects and faders off the widgets before dropping
 * the pointers.
 */
#include "GameEffectsPage.h"

#include "controls/screen_fader.h"
#include "controls/screen_fader_ex.h"
#include "core/rect.h"
#include "core/vec2.h"
#include "effects/CChariotEffect.h"
#include "effects/CMouseInOutEffect.h"
#include "effects/COffsetEffect.h"
#include "effects/CPulseEffect.h"
#include "effects/CPulseOnceEffect.h"
#include "effects/CRotateEffect.h"
#include "effects/CScaleEffect.h"
#include "effects/CSpriteColorEffect.h"
#include "effects/CSpriteGradientDisappearEffect.h"
#include "effects/CTransparencyEffect.h"
#include "effects/CTransparencyPulseEffect.h"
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

// Longer than the largest delay plus duration set in MakeEffect, which is 1.5, so those effects
// reach their end before a new round.
constexpr float kRestartSeconds = 2.0f;
constexpr float kFaderSpeed = 250.0f;
constexpr int kFaderTop = 255;
constexpr float kFaderHoldSeconds = 1.0f;
constexpr int kApertureAlpha = 135;
constexpr float kGroundSize = 208.0f;
constexpr uint32_t kGroundTint = 0xFF707070u;
// The swatches with an effect, in the order of the page; fx_still keeps none.
const char* const kEffectSwatches[] = {
    "fx_transparency", "fx_rotate",  "fx_offset", "fx_scale",   "fx_transparency_pulse", "fx_pulse", "fx_pulse_once",
    "fx_mouse_in_out", "fx_chariot", "fx_color",  "fx_gradient"};

}  // namespace

GameEffectsPage::GameEffectsPage() = default;

GameEffectsPage::~GameEffectsPage() = default;

void GameEffectsPage::Prepare(CGuiDialog& dialog, const EchoLineFn& echo) {
  _echo = echo;
  _layout_file = resources::xml.IsAlive() ? resources::xml->GetFile(kLayout) : xml_file_ptr();
  // Without a file this is an empty node: the lookups below then come out invalid and are warned
  // about, and the page still opens.
  const CXmlNode layout = _layout_file ? _layout_file->GetNode("/*") : CXmlNode();
  _color_node = layout.GetNode("Effects").GetNode("SwatchColor");
  if (!_color_node.IsValid())
    log::Warning("Gallery: the layout %s has no Effects/SwatchColor; fx_color keeps its colour.", kLayout);
  // The swatches and _color_node have to be ready before RestartEffects, which walks the first and
  // hands the second to the colour effect.
  BuildSwatches(dialog);
  BuildFaders(dialog, layout.GetNode("Faders"));
  _controls.Prepare(dialog, layout, echo);
  RestartEffects();
}

void GameEffectsPage::BuildFaders(CGuiDialog& dialog, const CXmlNode& faders) {
  // Negative means that no hold is running. Zero would not do: the next StepFaders would take it
  // for a hold just over and order a fade.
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
    // The aperture's centre is the middle of the still swatch: edges at 100 and 164 give 132. It
    // is set once here and does not follow the swatch later.
    _fader_ex->SetAperture(core::vec2((bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f), 0.0f,
                           0.0f);
  }
}

void GameEffectsPage::BuildSwatches(CGuiDialog& dialog) {
  _swatches.clear();
  for (const char* id : kEffectSwatches) {
    auto image = dialog.FindWidget<CGuiImage>(id);
    // A swatch without a sprite is left out here, which is why RestartEffects can use the sprite
    // without a test.
    if (!image || !image->GetSprite()) {
      log::Warning("Gallery: the game page has no swatch '%s'.", id);
      continue;
    }
    // The turning swatch turns about its centre rather than its corner, in the same place.
    if (std::string(id) == "fx_rotate") {
      CSprite& sprite = *image->GetSprite();
      const core::vec2 half(sprite.GetWidth() / 2.0f, sprite.GetHeight() / 2.0f);
      sprite.SetHotSpot(half);
      // The position moves by as much as the hot spot: a sprite 64 wide at x 100 gets hot spot 32
      // and x 132. This must happen once per sprite, as a repeat would shift it again.
      sprite.SetPosition(sprite.GetX() + half.x, sprite.GetY() + half.y);
    }
    // The effect stays null until RestartEffects makes it.
    _swatches.push_back({id, image, nullptr});
  }
  if (!dialog.FindWidget<CGuiImage>("fx_still")) log::Warning("Gallery: the game page has no swatch 'fx_still'.");
  // The ground: the swatch's sprite, wider and dimmed.
  if (auto ground = dialog.FindWidget<CGuiImage>("fx_ground"); ground && ground->GetSprite()) {
    ground->GetSprite()->SetSize(kGroundSize, kGroundSize);
    // The ground is not in _swatches, so RestartEffects never resets this tint to white.
    ground->GetSprite()->SetColor(kGroundTint);
  }
}

// Each effect stays attached when it ends, so S can still send it to its end.
std::shared_ptr<AEffect> GameEffectsPage::MakeEffect(const std::string& id, CSprite& sprite) const {
  if (id == "fx_transparency") {
    CTransparencyEffect::Params p;
    p.duration = 1.5f;
    p.from = 0.0f;
    p.to = 1.0f;
    p.remove_at_end = false;
    return std::make_shared<CTransparencyEffect>(p);
  }
  if (id == "fx_rotate") {
    CRotateEffect::Params p;
    p.duration = 1.5f;
    p.from = 0.0f;
    p.to = 360.0f;
    p.remove_at_end = false;
    return std::make_shared<CRotateEffect>(p);
  }
  if (id == "fx_offset") {
    COffsetEffect::Params p;
    p.speed = 80.0f;
    p.from = core::vec2(0.0f, 0.0f);
    p.to = core::vec2(100.0f, 0.0f);
    p.remove_at_end = false;
    return std::make_shared<COffsetEffect>(p);
  }
  if (id == "fx_scale") {
    CScaleEffect::Params p;
    p.delay = 0.2f;
    p.duration = 1.2f;
    p.from = 0.0f;
    p.to = 0.5f;
    p.remove_at_end = false;
    return std::make_shared<CScaleEffect>(p);
  }
  if (id == "fx_transparency_pulse") {
    CTransparencyPulseEffect::Params p;
    p.delay = 0.0f;
    p.duration = 1.0f;
    p.from = 0.0f;
    p.to = 0.8f;
    p.remove_at_end = false;
    return std::make_shared<CTransparencyPulseEffect>(p);
  }
  if (id == "fx_pulse") {
    CPulseEffect::Params p;
    p.delay = 0.0f;
    p.half_period = 0.4f;
    p.min = -0.15f;
    p.max = 0.15f;
    p.rising = true;
    p.remove_at_end = false;
    return std::make_shared<CPulseEffect>(p);
  }
  if (id == "fx_pulse_once") {
    CPulseOnceEffect::Params p;
    p.delay = 0.1f;
    p.duration = 0.6f;
    p.from = 0.0f;
    p.to = 0.4f;
    p.rising = true;
    p.remove_at_end = false;
    return std::make_shared<CPulseOnceEffect>(p);
  }
  if (id == "fx_mouse_in_out") return std::make_shared<CMouseInOutEffect>(1.0f, true, 1.5f);
  if (id == "fx_chariot") {
    CChariotEffect::Params p;
    p.from = core::vec2(0.0f, 0.0f);
    p.to = core::vec2(120.0f, 0.0f);
    p.speed = 100.0f;
    p.ramp = 30.0f;
    p.remove_at_end = false;
    return std::make_shared<CChariotEffect>(p);
  }
  if (id == "fx_color") return std::make_shared<CSpriteColorEffect>(_color_node, &sprite);
  if (id == "fx_gradient") {
    CSpriteGradientDisappearEffect::Params p;
    p.duration = 1.5f;
    p.start_alpha[0] = 255.0f;
    p.start_alpha[1] = 255.0f;
    p.start_alpha[2] = 128.0f;
    p.start_alpha[3] = 128.0f;
    p.range = 255.0f;
    p.remove_at_end = false;
    return std::make_shared<CSpriteGradientDisappearEffect>(p, &sprite);
  }
  // An id listed in kEffectSwatches without a branch above ends here; RestartEffects then resets
  // that swatch's look and adds no effect.
  return nullptr;
}

void GameEffectsPage::RestartEffects() {
  // Cleared here, not in Update, so a restart by key E also gets a full interval before the next
  // one.
  _since_restart = 0.0f;
  for (Swatch& swatch : _swatches) {
    CSprite& sprite = *swatch.image->GetSprite();
    // The old effect would otherwise stay on the sprite beside the new one, since ending does not
    // remove it.
    if (swatch.effect) sprite.RemoveEffect(swatch.effect);
    // Effects that write a base leave the swatch changed: each round starts from its look.
    sprite.SetTransparency(0.0f);
    // Zero is the neutral value for transparency, angle and scale here, as white is for the
    // colour.
    sprite.SetAngle(0.0f);
    sprite.SetScale(0.0f, 0.0f);
    sprite.SetColor(0xFFFFFFFFu);
    swatch.effect = MakeEffect(swatch.id, sprite);
    if (!swatch.effect) continue;
    sprite.AddEffect(swatch.effect);
    // The colour's element may leave AUTOSTART out: every swatch plays.
    if (!swatch.effect->IsPlaying()) swatch.effect->Play();
  }
}

void GameEffectsPage::SeekEffectsToEnd() {
  // Stops the timer in Update, which would otherwise replace the end state with a new round. Key E
  // sets it going again.
  _restarting = false;
  // An effect that ended stopped: it plays again from its end, for one last step.
  for (Swatch& swatch : _swatches)
    if (swatch.effect) {
      if (!swatch.effect->IsPlaying()) swatch.effect->Play();
      swatch.effect->Seek(2, 0.0f);
    }
}

void GameEffectsPage::ReadKeys(IKeyboard& keyboard) {
  if (keyboard.IsKeyPressed(keys::kE)) {
    _restarting = true;
    RestartEffects();
  }
  if (keyboard.IsKeyPressed(keys::kS)) SeekEffectsToEnd();
  // The choice goes by the target, not the current alpha, so a press in the middle of a fade turns
  // it round.
  if (keyboard.IsKeyPressed(keys::kA) && _fader_ex)
    _fader_ex->FadeTo(_fader_ex->GetTargetAlpha() == 0 ? kApertureAlpha : 0);
  // Z again while a round runs changes nothing: the round ends back at 0.
  if (keyboard.IsKeyPressed(keys::kZ) && _fader && _hold_left < 0.0f && !_fader->IsFading() && _fader->GetAlpha() == 0)
    _fader->FadeTo(kFaderTop);
  // StepFaders has no keyboard and reads this flag, so ReadKeys has to run before Update for the
  // hold to see the key's current state.
  _z_held = keyboard.IsKeyDown(keys::kZ);
  _controls.ReadKeys(keyboard);
}

void GameEffectsPage::Update(float dt) {
  // Comes before the early return below, so the faders and controls keep working after S has
  // stopped the restarts.
  StepFaders(dt);
  _controls.Update();
  if (!_restarting) return;
  _since_restart += dt;
  // Time past the limit is not carried over: with steps of 0.3 the restart comes at 2.1 and
  // counting begins again from 0.
  if (_since_restart >= kRestartSeconds) RestartEffects();
}

void GameEffectsPage::StepFaders(float dt) {
  // Detects the end of a fade by comparing with the last call, and returns it so that the caller
  // can act even with echo off.
  const auto watch = [this](FaderWatch& watch, const AWidget& fader, bool fading, int alpha) {
    const bool ended = watch.fading && !fading;
    watch.fading = fading;
    if (ended && _echo) _echo("fader_done id=" + fader.GetId() + " alpha=" + std::to_string(alpha));
    return ended;
  };
  // Only a fade that ended at the top starts the hold. The fall ends at 0, so the round does not
  // repeat itself.
  if (_fader && watch(_fader_watch, *_fader, _fader->IsFading(), _fader->GetAlpha()) && _fader->GetAlpha() == kFaderTop)
    _hold_left = kFaderHoldSeconds;
  if (_fader_ex) watch(_fader_ex_watch, *_fader_ex, _fader_ex->IsFading(), _fader_ex->GetAlpha());
  if (_hold_left < 0.0f) return;
  // The screen stays covered while Z is held, so a look at it need not race the second.
  if (!_z_held) _hold_left -= dt;
  // Counting starts in the same call that ends the rise: with steps of 0.4 the hold goes 0.6, 0.2,
  // -0.2 and the fall is ordered. Z held down pauses the count, so what was left of the second
  // still follows its release.
  if (_hold_left <= 0.0f) {
    // Back to idle, so the fall is ordered once.
    _hold_left = -1.0f;
    if (_fader) _fader->FadeTo(0);
  }
}

void GameEffectsPage::TearDown() {
  _controls.TearDown();
  // Effects stay attached after they end, so they are taken off the sprites here, while the
  // swatches still hold both pointers.
  for (Swatch& swatch : _swatches)
    if (swatch.effect && swatch.image->GetSprite()) swatch.image->GetSprite()->RemoveEffect(swatch.effect);
  _swatches.clear();
  if (_fader) _fader->DetachFromParent();
  if (_fader_ex) _fader_ex->DetachFromParent();
  _fader.reset();
  _fader_ex.reset();
  _hold_left = -1.0f;
  // The node is dropped before the file it belongs to.
  _color_node = CXmlNode();
  _layout_file = xml_file_ptr();
}

}  // namespace zant::gallery
