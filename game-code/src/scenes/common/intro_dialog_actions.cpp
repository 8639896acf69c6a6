// The intro dialog's pass over its timeline and the action of every event type.
#include <cmath>
#include <cstdlib>

#include "controls/screen_fader.h"
#include "effects/CIntroTransformEffect.h"
#include "effects/CSoundEffect.h"
#include "gui/CPicture.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiLabel.h"
#include "kernel/IGraphics.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AEffect.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "objects/EffectState.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/timeline.h"
#include "scenes/common/timeline_event.h"

namespace {

using zant::core::vec2;

void WarnState() { zant::log::Warning("CIntroDialog: incorrect event execution state."); }

bool Starting(const CTimelineEvent& event) { return event.GetState() == TS_STARTING; }

// Only the start step acts; running and ending are quiet for these types.
bool StartsOnly(const CTimelineEvent& event) {
  const TimelineEventState state = event.GetState();
  if (state == TS_STARTING) return true;
  if (state != TS_RUNNING && state != TS_ENDING) WarnState();
  return false;
}

// Absolute and linear from `from` to `to` over the event's duration.
std::shared_ptr<CIntroTransformEffect> NewTransform(float duration) {
  auto transform = std::make_shared<CIntroTransformEffect>();
  transform->SetDuration(duration);
  return transform;
}

void SetPath(CIntroTransformEffect& transform, const vec2& from, const vec2& to) {
  transform.SetPath(zant::CTransformEffect::mode_absolute, {from, to}, true);
  transform.SetWalk({0.0f, 1.0f}, {0.0f, 1.0f}, true);
}

void SetZoom(CIntroTransformEffect& transform, const vec2& from, const vec2& to) {
  transform.SetScaleCurve(zant::CTransformEffect::mode_absolute, {0.0f, 1.0f}, {from.x, to.x}, {from.y, to.y}, true);
}

void SetFade(CIntroTransformEffect& transform, float from, float to) {
  transform.SetTransparencyCurve(zant::CTransformEffect::mode_absolute, {0.0f, 1.0f}, {from, to}, true);
}

// The fader's alpha for a transparency of the script; the current one where the script
// gives none or a value that is no number.
int FaderAlpha(bool given, float transparency, int current) {
  const double alpha = (1.0 - static_cast<double>(transparency)) * 255.0;
  if (!given || !std::isfinite(alpha)) return current;
  if (alpha <= 0.0) return 0;
  if (alpha >= 255.0) return 255;
  return static_cast<int>(alpha);
}

}  // namespace

bool CIntroDialog::ProcessTimeline(float step, bool skipping, bool starts_only) {
  _timeline->Update(step, skipping, starts_only);
  bool result = true;
  const size_t count = _timeline->GetEvents().size();
  for (size_t i = 0; i < count; ++i) {
    const EventPtr event = _timeline->GetEvents()[i];
    const TimelineEventState state = event->GetState();
    if (state != TS_STARTING && state != TS_RUNNING && state != TS_ENDING) continue;
    if (starts_only && state != TS_STARTING) continue;
    const bool answer = Execute(event, step, skipping);
    if (event->GetType() == TE_SET_SKIP_POINT) result = answer;
  }
  if (_timeline->HasPending()) ProcessTimeline(0.0f, skipping, true);
  return result;
}

bool CIntroDialog::Execute(const EventPtr& event, float step, bool skipping) {
  switch (event->GetType()) {
    case TE_SHOW:
      ExecuteShow(event);
      break;
    case TE_HIDE:
      ExecuteHide(event);
      break;
    case TE_TRANSFORM:
      ExecuteWidgetAnimation(event, TE_PICTURE_TRANSFORM, TE_CONTROL_TRANSFORM);
      break;
    case TE_MOVE:
      ExecuteWidgetAnimation(event, TE_PICTURE_MOVE, TE_CONTROL_MOVE);
      break;
    case TE_SCALE:
      ExecuteWidgetAnimation(event, TE_PICTURE_SCALE, TE_CONTROL_SCALE);
      break;
    case TE_FADE:
      ExecuteWidgetAnimation(event, TE_PICTURE_FADE, TE_CONTROL_FADE);
      break;
    case TE_TYPE_LABEL:
      ExecuteTypeLabel(event);
      break;
    case TE_DISAPPEAR_IMAGE:
      ExecuteDisappearImage(event);
      break;
    case TE_PLAY_MUSIC:
    case TE_PLAY_SOUND:
      ExecutePlay(event, skipping);
      break;
    case TE_SET_SKIP_POINT:
      return ExecuteSkipPoint(event);
    case TE_PICTURE_TRANSFORM:
      ExecutePictureTransform(event, step);
      break;
    case TE_PICTURE_MOVE:
    case TE_PICTURE_SCALE:
    case TE_PICTURE_FADE:
      ExecutePictureAnimation(event);
      break;
    case TE_CONTROL_TRANSFORM:
      ExecuteControlTransform(event, step);
      break;
    case TE_CONTROL_MOVE:
    case TE_CONTROL_SCALE:
    case TE_CONTROL_FADE:
      ExecuteControlAnimation(event);
      break;
    case TE_FADER_FADE:
      ExecuteFaderFade(event);
      break;
    default:
      zant::log::Trace("CIntroDialog: unknown time line event type.");
      break;
  }
  return true;
}

float CIntroDialog::Lateness(const CTimelineEvent& event) const { return _timeline->GetTime() - event.GetTime(); }

std::shared_ptr<zant::CPicture> CIntroDialog::FindPicture(const std::string& id) const {
  return FindWidget<zant::CPicture>(id);
}

std::shared_ptr<zant::CGuiControl> CIntroDialog::FindControl(const std::string& id) const {
  return FindWidget<zant::CGuiControl>(id);
}

std::shared_ptr<CScreenFader> CIntroDialog::FindFader(const std::string& id) const {
  return FindWidget<CScreenFader>(id);
}

CIntroDialog::Targets CIntroDialog::SplitTargets(const std::vector<std::string>& ids) const {
  Targets targets;
  for (const std::string& id : ids) {
    if (FindPicture(id))
      targets.pictures.push_back(id);
    else if (FindControl(id))
      targets.controls.push_back(id);
    else if (FindFader(id))
      targets.faders.push_back(id);
    else
      zant::log::Trace("Intro error: widget %s has unsupported type.", id.c_str());
  }
  return targets;
}

void CIntroDialog::ExecuteShow(const EventPtr& event) {
  if (!Starting(*event)) {
    WarnState();
    return;
  }
  for (const std::string& id : event->GetIds())
    if (const std::shared_ptr<zant::AWidget> child = FindWidget(id)) child->Open();
}

void CIntroDialog::ExecuteHide(const EventPtr& event) {
  if (!StartsOnly(*event)) return;
  for (const std::string& id : event->GetIds())
    if (const std::shared_ptr<zant::AWidget> child = FindWidget(id)) child->Close();
}

void CIntroDialog::ExecuteWidgetAnimation(const EventPtr& event, int picture_type, int control_type) {
  if (!StartsOnly(*event)) return;
  const Targets targets = SplitTargets(event->GetIds());
  const auto derive = [&](int type, const std::vector<std::string>& ids) {
    _timeline->AddPending(
        std::make_shared<CTimelineEvent>(static_cast<TimelineEventType>(type), event->GetTime(), ids, event, false));
  };
  if (!targets.pictures.empty()) derive(picture_type, targets.pictures);
  if (!targets.controls.empty()) derive(control_type, targets.controls);
  if (!targets.faders.empty() && event->GetType() == TE_FADE) derive(TE_FADER_FADE, targets.faders);
}

void CIntroDialog::ExecuteTypeLabel(const EventPtr& event) {
  if (!StartsOnly(*event) || !event->GetEffect()) return;
  for (const std::string& id : event->GetIds()) {
    const std::shared_ptr<zant::CGuiLabel> label = FindWidget<zant::CGuiLabel>(id);
    if (!label) continue;
    zant::CLabel& text = label->GetLabel();
    // A full text object answers -1: then every effect it holds plays and catches up.
    const int slot = text.AddEffect(event->GetEffect()->Clone());
    text.ForEachEffect(slot, &zant::AEffect::Play);
    text.AdvanceEffects(slot, Lateness(*event));
  }
}

void CIntroDialog::ExecuteDisappearImage(const EventPtr& event) {
  if (!StartsOnly(*event) || !event->GetEffect()) return;
  for (const std::string& id : event->GetIds()) {
    const std::shared_ptr<zant::CGuiImage> image = FindWidget<zant::CGuiImage>(id);
    if (!image) continue;
    image->AddEffect(event->GetEffect()->Clone());
    if (image->GetSprite()) image->GetSprite()->AdvanceEffects(-1, Lateness(*event));
  }
}

// Neither starts inside a skipped span: such a sound never plays.
void CIntroDialog::ExecutePlay(const EventPtr& event, bool skipping) {
  const std::shared_ptr<CSoundEffect> sound = event->GetSound();
  switch (event->GetState()) {
    case TS_STARTING:
      if (skipping || !sound) break;
      if (event->GetType() == TE_PLAY_MUSIC)
        sound->Play();
      else
        sound->PlaySample();
      break;
    case TS_RUNNING:
      break;
    case TS_ENDING:
      if (sound) sound->FadeOut();
      break;
    default:
      WarnState();
  }
}

bool CIntroDialog::ExecuteSkipPoint(const EventPtr& event) {
  if (!_snapshot_shown) return true;
  if (_render_target && zant::kernel::graphics.IsAlive()) {
    const float width = static_cast<float>(zant::kernel::graphics->GetWidth());
    const float height = static_cast<float>(zant::kernel::graphics->GetHeight());
    _snapshot = std::make_shared<zant::CSprite>(_render_target->GetTexture(), 0.0f, 0.0f, width, height, 0.0f, 0.0f,
                                                0.0f, 0.0f, 0.0f);
    if (event->GetEffect()) _snapshot->AddEffect(event->GetEffect());
    _snapshot->ForEachEffect(-1, &zant::AEffect::Play);
  }
  return false;
}

void CIntroDialog::ExecutePictureTransform(const EventPtr& event, float step) {
  const std::shared_ptr<CIntroTransformEffect> transform = event->GetPictureTransform();
  if (!transform) return;
  float time = 0.0f;
  bool apply = false;
  switch (event->GetState()) {
    case TS_STARTING:
      time = Lateness(*event);
      apply = time > 0.0f;
      break;
    case TS_RUNNING:
      time = step;
      apply = true;
      break;
    case TS_ENDING:
      time = transform->GetDuration() - transform->GetTime();
      apply = time > 0.0f;
      break;
    default:
      WarnState();
      return;
  }
  if (!apply) return;
  for (const std::string& id : event->GetIds()) {
    const std::shared_ptr<zant::CPicture> picture = FindPicture(id);
    if (!picture) continue;
    zant::EffectState state;
    transform->Apply(time, kTransformChannels, &state);
    if (state.change_flags & zant::EffectState::changed_position) {
      const vec2 origin = state.position_base + state.position_delta;
      picture->SetLayersOrigin(origin.x, origin.y);
    }
    if (state.change_flags & zant::EffectState::changed_zoom) {
      const vec2 zoom = state.zoom_base + state.zoom_delta;
      picture->ApplyToLayersXY([](zant::AGfxObject& layer, float x, float y) { layer.SetScale(x, y); }, zoom.x, zoom.y);
    }
    if (state.change_flags & zant::EffectState::changed_transparency) {
      picture->ApplyToLayers([](zant::AGfxObject& layer, float t) { layer.SetTransparency(t); },
                             state.transparency_base + state.transparency_delta);
    }
  }
}

void CIntroDialog::ExecuteControlTransform(const EventPtr& event, float step) {
  const std::shared_ptr<CIntroTransformEffect> transform = event->GetControlTransform();
  if (!transform) return;
  zant::EffectState scratch;
  switch (event->GetState()) {
    case TS_STARTING:
      for (const std::string& id : event->GetIds()) _control_transforms[id] = transform;
      transform->Apply(Lateness(*event), kTransformChannels, &scratch);
      break;
    case TS_RUNNING:
      transform->Apply(step, kTransformChannels, &scratch);
      break;
    case TS_ENDING:
      for (const std::string& id : event->GetIds()) _control_transforms.erase(id);
      break;
    default:
      WarnState();
  }
}

void CIntroDialog::ExecutePictureAnimation(const EventPtr& event) {
  if (!StartsOnly(*event)) return;
  for (const std::string& id : event->GetIds()) {
    const std::shared_ptr<zant::CPicture> picture = FindPicture(id);
    if (!picture) continue;
    auto transform = NewTransform(event->GetDuration());
    switch (event->GetType()) {
      case TE_PICTURE_MOVE: {
        const vec2 origin = picture->GetLayersOrigin();
        SetPath(*transform, event->HasFrom() ? event->GetFromPosition() : origin,
                event->HasTo() ? event->GetToPosition() : origin);
        break;
      }
      case TE_PICTURE_SCALE: {
        const vec2 zoom = picture->GetLayersScale();
        SetZoom(*transform, event->HasFrom() ? event->GetFromScale() : zoom,
                event->HasTo() ? event->GetToScale() : zoom);
        break;
      }
      default: {
        const float transparency = picture->GetLayersTransparency();
        SetFade(*transform, event->HasFrom() ? event->GetFromTransparency() : transparency,
                event->HasTo() ? event->GetToTransparency() : transparency);
        break;
      }
    }
    auto derived = std::make_shared<CTimelineEvent>(TE_PICTURE_TRANSFORM, event->GetTime(),
                                                    std::vector<std::string>{id}, event, false);
    derived->SetPictureTransform(transform);
    _timeline->AddPending(derived);
  }
}

void CIntroDialog::ExecuteControlAnimation(const EventPtr& event) {
  if (!StartsOnly(*event)) return;
  auto transform = NewTransform(event->GetDuration());
  switch (event->GetType()) {
    case TE_CONTROL_MOVE:
      SetPath(*transform, event->HasFrom() ? event->GetFromPosition() : vec2(),
              event->HasTo() ? event->GetToPosition() : vec2());
      break;
    case TE_CONTROL_SCALE:
      SetZoom(*transform, event->HasFrom() ? event->GetFromScale() : vec2(),
              event->HasTo() ? event->GetToScale() : vec2());
      break;
    default:
      SetFade(*transform, event->HasFrom() ? event->GetFromTransparency() : 1.0f,
              event->HasTo() ? event->GetToTransparency() : 1.0f);
      break;
  }
  auto derived =
      std::make_shared<CTimelineEvent>(TE_CONTROL_TRANSFORM, event->GetTime(), event->GetIds(), event, false);
  derived->SetControlTransform(transform);
  _timeline->AddPending(derived);
}

void CIntroDialog::ExecuteFaderFade(const EventPtr& event) {
  switch (event->GetState()) {
    case TS_STARTING:
      break;
    case TS_RUNNING:
      return;
    case TS_ENDING:
      if (_fader) _fader->SetAlpha(_fader->GetTargetAlpha());
      return;
    default:
      WarnState();
      return;
  }
  if (!_fader) return;
  const int current = _fader->GetAlpha();
  const int from = FaderAlpha(event->HasFrom(), event->GetFromTransparency(), current);
  const int to = FaderAlpha(event->HasTo(), event->GetToTransparency(), current);
  const float duration = event->GetDuration();
  // Without a duration the script asks for one alpha unit per unit a second; a fade of no
  // time (or an endless speed) is its end at once, so nothing waits on it.
  const float speed = static_cast<float>(std::abs(to - from)) / duration;
  if (from == to || (duration <= 0.0f && duration != -1.0f) || !std::isfinite(speed)) {
    _fader->FadeUp(to, to);
    _fader->SetAlpha(to);
    return;
  }
  _fader->SetSpeed(std::abs(speed));
  if (from < to)
    _fader->FadeUp(from, to);
  else
    _fader->FadeDown(from, to);
  const float lateness = Lateness(*event);
  if (lateness > 0.0f) _fader->Update(lateness);
}
