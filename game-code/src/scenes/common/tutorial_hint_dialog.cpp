/*
 * Drives a hint from its target to its answer. SetTarget must come before the opening, because it
 * stores the pictures that the opening animates and places the panel, the fader's opening, the
 * ring and the highlight. Update then steps the fader, completes the opening or closing when the
 * fade ends, and moves the pictures' animation through its phases. The pictures are shared with
 * the scene: this class adds effects to them and draws them, but does not update them itself.
 */
#include "scenes/common/tutorial_hint_dialog.h"

#include "controls/screen_fader_ex.h"
#include "core/zoom.h"
#include "effects/CPulseEffect.h"
#include "effects/CScaleEffect.h"
#include "gui/controls/CGuiCheckBox.h"
#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/CGuiPageControl.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/CGfxTransformer.h"
#include "scenes/common/hint_placement.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace {

constexpr float kFaderSpeed = 250.0f;
constexpr int kCoverAlpha = 170;
constexpr float kDefaultEmitterSize = 180.0f;
// The target pictures grow to this signed zoom, pulse round it and shrink back.
constexpr float kGrownZoom = 0.3f;
constexpr float kGrowSeconds = 0.8f;
// Added to the grown zoom of 0.3, the pulse swings the pictures between 0.27 and 0.33.
constexpr float kPulseAmplitude = 0.03f;
constexpr float kPulseSweepSeconds = 0.6f;
// The highlight blows away while the dialog closes.
constexpr float kHighlightVanishZoom = -5.0f;

std::shared_ptr<zant::AEffect> Scale(float from, float to) {
  CScaleEffect::Params params;
  params.duration = kGrowSeconds;
  params.from = from;
  params.to = to;
  return std::make_shared<CScaleEffect>(params);
}

std::shared_ptr<zant::AEffect> Pulse() {
  CPulseEffect::Params params;
  params.half_period = kPulseSweepSeconds;
  params.min = -kPulseAmplitude;
  params.max = kPulseAmplitude;
  params.rising = true;
  return std::make_shared<CPulseEffect>(params);
}

bool IsPlaying(const std::shared_ptr<zant::CGfxTransformer>& transformer) {
  return transformer && transformer->IsPlaying();
}

}  // namespace

CTutorialHintDialog::CTutorialHintDialog(const zant::CXmlNode& node)
    : CGuiDialogEx(node, nullptr, Closed), _fader(std::make_unique<CScreenFaderEx>(node, kFaderSpeed)) {
  const zant::CXmlNode settings = node.GetChild("Settings");
  _distance_to_target = settings.GetAttributeFloat("distance_to_target", 0.0f);
  _base_emitter_size = settings.GetAttributeFloat("base_emitter_size", kDefaultEmitterSize);
  // The size divides the target's width in PlaceRing, so zero or a negative value from the layout
  // falls back to the default.
  if (_base_emitter_size <= 0.0f) _base_emitter_size = kDefaultEmitterSize;
  // Without the particle system the emitter stays null, which is why each later use tests it
  // first.
  if (zant::engine::particles.IsAlive())
    _highlight_emitter =
        zant::engine::particles->CreateEmitter(settings.GetAttribute("highlight_emitter"), 0.0f, 0.0f, true);
}

CTutorialHintDialog::~CTutorialHintDialog() = default;

bool CTutorialHintDialog::SetTarget(const HintArrowData& target) {
  // Refused before anything is stored, so the previous target and its placement stay whole.
  if (target.kind == 1 && !target.has_position) return false;
  _target = target;

  const zant::core::vec2 screen = zant::kernel::graphics.IsAlive()
                                      ? zant::core::vec2(static_cast<float>(zant::kernel::graphics->GetWidth()),
                                                         static_cast<float>(zant::kernel::graphics->GetHeight()))
                                      : zant::core::vec2();
  // A dialog without its panel is left where it stands; the rest still applies.
  if (const std::shared_ptr<zant::AWidget> panel = FindWidgetLogged("ID_PANEL")) {
    HintPlacementQuery query;
    query.screen = screen;
    query.centre = {target.x, target.y};
    query.target_size = {target.width, target.height};
    query.panel_size = {panel->GetWidth(), panel->GetHeight()};
    query.distance = _distance_to_target;
    const HintPlacement placement = PlaceHintPanel(query);
    // The whole dialog moves by the panel's missing distance: a panel at x 120 that belongs at 300
    // shifts everything by 180. Candidate -1 means no place was found, and the dialog stays put.
    if (placement.candidate != -1) MoveBy({placement.panel.x - panel->GetX(), placement.panel.y - panel->GetY()});
  }

  _fader->SetAperture({target.x, target.y}, target.width, target.height);
  PlaceRing();
  ResetHighlight();
  return true;
}

void CTutorialHintDialog::PlaceRing() {
  const std::shared_ptr<zant::CGuiEmitter> ring = FindWidget<zant::CGuiEmitter>("ID_RING");
  if (!ring) return;
  // The ring is scaled by the ratio of target to base size: a target 90 wide with the default base
  // of 180 gives a factor of 0.5.
  const float factor = _target.width / _base_emitter_size;
  // A target that is not square, or has no size, gets no ring: a zero factor has no zoom.
  if (_target.width != _target.height || !(factor > 0.0f)) {
    ring->Kill();
    return;
  }
  ring->SetPosition(_target.x, _target.y);
  ring->SetScale(zant::core::scale_to_zoom(factor));
  ring->Start(false);
}

// Undoes what an earlier hint left behind: the closing adds a zoom to -5, so effects and scale are
// cleared before the emitter may start again for the new target.
void CTutorialHintDialog::ResetHighlight() {
  if (!_highlight_emitter) return;
  _highlight_emitter->Kill();
  _highlight_emitter->RemoveAllEffects(false);
  _highlight_emitter->SetScale(0.0f, 0.0f);
  // Several pictures have no one place to light.
  if (_target.objects.size() != 1) return;
  _highlight_emitter->Start(false);
  _highlight_emitter->SetPosition(_target.x, _target.y);
}

void CTutorialHintDialog::SetPage(int page) {
  if (const auto hints = FindWidgetLogged<zant::CGuiPageControl>("ID_HINTS")) hints->SetPage(page);
}

void CTutorialHintDialog::ResetSkip() {
  if (const auto skip = FindWidgetLogged<zant::CGuiCheckBox>("ID_SKIP")) skip->SetChecked(false);
}

bool CTutorialHintDialog::BeginOpening() {
  _fader->FadeTo(kCoverAlpha);
  // The growth starts from natural size and runs beside the fade; phase 0 then waits until both
  // are over.
  for (const auto& object : _target.objects)
    if (object) object->AddEffect(Scale(0.0f, kGrownZoom));
  _effects_phase = 0;
  CGuiDialogEx::BeginOpening();
  // The fade is a transition of its own, whether or not the layout has one.
  return true;
}

bool CTutorialHintDialog::IsOpeningDone() { return !_fader->IsFading() && !IsPlaying(GetOpeningTransformation()); }

bool CTutorialHintDialog::BeginClosing() {
  _fader->FadeTo(0);
  // The highlight emits only for a target with a single picture, so otherwise there is nothing to
  // blow away.
  if (_highlight_emitter && _highlight_emitter->IsEmitting())
    _highlight_emitter->AddEffect(Scale(0.0f, kHighlightVanishZoom));
  CGuiDialogEx::BeginClosing();
  return true;
}

bool CTutorialHintDialog::IsClosingDone() {
  // A reversible layout closes by playing its opening transformation back, so that is the one to
  // wait for.
  const auto& closing = IsReversibleTransformation() ? GetOpeningTransformation() : GetClosingTransformation();
  return !_fader->IsFading() && !IsPlaying(closing);
}

bool CTutorialHintDialog::Update(float dt) {
  // Stepped before the tests below, so the pass in which the fade ends also completes the opening
  // or closing.
  _fader->Update(dt);
  if (!_fader->IsFading()) {
    if (IsOpening()) CompleteOpening();
    if (IsClosing()) CompleteClosing();
  }
  if (_highlight_emitter) _highlight_emitter->Update(dt);
  StepEffectsPhase();
  return CGuiDialogEx::Update(dt);
}

// The first picture stands for all of them, since they get the same effects at the same time.
// Without pictures, or with a null first one, the phase never advances.
void CTutorialHintDialog::StepEffectsPhase() {
  const auto& objects = _target.objects;
  if (objects.empty() || !objects.front()) return;
  switch (_effects_phase) {
    case 0:
      // Any effect left on the first picture, not just the growth, holds the pulse back.
      if (IsOpening() || objects.front()->GetEffectCount() != 0) return;
      for (const auto& object : objects)
        if (object) object->AddEffect(Pulse());
      _effects_phase = 1;
      return;
    case 1:
      // The pulse has no end of its own here and runs until the closing begins. A closing that
      // begins during the growth still passes through phase 1, so the shrink always starts from
      // the grown zoom.
      if (!IsClosing()) return;
      for (const auto& object : objects) {
        if (!object) continue;
        // The pulse ends where it adds nothing, so the shrink starts without a jump.
        object->ForEachEffect(-1, &zant::AEffect::Finish);
        object->AddEffect(Scale(kGrownZoom, 0.0f));
      }
      _effects_phase = 2;
      return;
    case 2:
      if (objects.front()->GetEffectCount() != 0) return;
      // Leaves each picture without effects and at exactly natural size, whatever its own shrink
      // had reached when the first one finished.
      for (const auto& object : objects) {
        if (!object) continue;
        object->RemoveAllEffects(false);
        object->SetScale(0.0f, 0.0f);
      }
      _effects_phase = 3;
      return;
    // Phase 3 rests here until the next opening sets the phase back to 0.
    default:
      return;
  }
}

// The order is the layering: the darkness first, then the highlight and the target's pictures
// above it, and the dialog's own controls on top.
void CTutorialHintDialog::BeginRender() {
  _fader->Render();
  if (_highlight_emitter) _highlight_emitter->Render();
  for (const auto& object : _target.objects)
    if (object) object->Render();
  CGuiDialogEx::BeginRender();
}

void CTutorialHintDialog::OnClick(zant::AWidget* control) {
  if (!control || control->GetId() != "ID_CONTINUE") return;
  const auto skip = FindWidget<zant::CGuiCheckBox>("ID_SKIP");
  // A layout without the skip box answers 2, the same as an unticked one.
  SetResult(skip && skip->IsChecked() ? 3 : 2);
}
