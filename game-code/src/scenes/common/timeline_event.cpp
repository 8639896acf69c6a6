/*
 * Reads one scripted event from its element, or builds one derived from a parent, and answers the
 * timeline's questions about how long it runs. The type decides which data ReadTypeData fills in:
 * end values, transformations, an effect or a sound. IsLasting says whether the event enters the
 * running state at all, and IsRunning says when it leaves it. Derived events get their own copies
 * of the parent's effects, so each keeps its own progress.
 */
#include "scenes/common/timeline_event.h"

#include <cmath>

#include "core/convert.h"
#include "core/parse.h"
#include "effects/CIntroTransformEffect.h"
#include "effects/CSoundEffect.h"
#include "effects/CSpriteGradientDisappearEffect.h"
#include "kernel/SafeLog.h"
#include "objects/CLabel.h"  // the typing effect's target type, which its header leaves out
#include "objects/CLabelTypingEffect.h"
#include "xml/CXmlNode.h"

namespace {

// A time that is not finite would break the ordering of the list and reach the
// transformations, so it reads as the default.
float ReadFiniteFloat(const zant::CXmlNode& node, const char* attribute, float def, int index) {
  std::string text;
  // An absent attribute returns the default without a warning; only a value that was given and is
  // not finite gets logged.
  if (!node.QueryAttribute(attribute, text)) return def;
  const float value = node.GetAttributeFloat(attribute, def);
  if (std::isfinite(value)) return value;
  zant::log::Warning("Intro: bad number %s in event %d, default used.", text.c_str(), index);
  return def;
}

// An attribute that is present but empty counts as not given.
bool HasText(const zant::CXmlNode& node, const char* attribute) {
  std::string text;
  return node.QueryAttribute(attribute, text) && !text.empty();
}

// Fades the skip's snapshot out over half a second.
std::shared_ptr<zant::AEffect> MakeDefaultSkipTransition() {
  auto transition = std::make_shared<CIntroTransformEffect>();
  transition->SetDuration(0.5f);
  transition->SetTransparencyCurve(zant::CTransformEffect::mode_absolute, {0.0f, 1.0f}, {0.0f, 1.0f}, true);
  return transition;
}

template <class T>
std::shared_ptr<T> CloneOf(const std::shared_ptr<T>& effect) {
  // A null effect gives null, so a child lacks whatever its parent lacks. The cast relies on Clone
  // returning an object of the same type.
  return effect ? std::static_pointer_cast<T>(effect->Clone()) : nullptr;
}

}  // namespace

// The type has to be read before ReadTypeData, which switches on it. The index serves only the
// warnings about bad numbers.
CTimelineEvent::CTimelineEvent(const zant::CXmlNode& node, bool authored, int index) : _authored(authored) {
  _type = ParseTimelineEventType(node.GetAttribute("type", "None"));
  _time = ReadFiniteFloat(node, "time", 0.0f, index);
  _duration = ReadFiniteFloat(node, "duration", -1.0f, index);
  // Spaces, tabs and line breaks all separate ids, so one attribute can name several targets.
  zant::core::Split(node.GetAttribute("ids"), _ids, " \t\r\n");
  ReadTypeData(node);
}

// Without a parent the event has only its type, time and ids, and the other fields keep their
// defaults. The time is taken as given, so the caller must pass a finite one to keep the list
// sortable.
CTimelineEvent::CTimelineEvent(TimelineEventType type, float time, const std::vector<std::string>& ids,
                               const std::shared_ptr<CTimelineEvent>& parent, bool authored)
    : _type(type), _authored(authored), _time(time), _ids(ids) {
  if (!parent) return;
  _duration = parent->_duration;
  _from_position = parent->_from_position;
  _from_scale = parent->_from_scale;
  _from_transparency = parent->_from_transparency;
  _has_from = parent->_has_from;
  _to_position = parent->_to_position;
  _to_scale = parent->_to_scale;
  _to_transparency = parent->_to_transparency;
  _has_to = parent->_has_to;
  // Cloned, not shared: IsRunning reads the time from the effect, so with a shared one the
  // progress of one event would end another.
  _picture_transform = CloneOf(parent->_picture_transform);
  _control_transform = CloneOf(parent->_control_transform);
  _effect = CloneOf(parent->_effect);
}

CTimelineEvent::~CTimelineEvent() = default;

void CTimelineEvent::ReadTypeData(const zant::CXmlNode& node) {
  switch (_type) {
    case TE_TRANSFORM: {
      const zant::CXmlNode transformation = node.GetChild("Transformation");
      // Two separate effects are built from one element, so the picture and the control versions
      // each have their own clock.
      _picture_transform = std::make_shared<CIntroTransformEffect>(transformation, nullptr);
      _control_transform = std::make_shared<CIntroTransformEffect>(transformation, nullptr);
      break;
    }
    case TE_MOVE:
      _from_position = node.GetAttributeVec2("from", zant::core::vec2());
      _to_position = node.GetAttributeVec2("to", zant::core::vec2());
      break;
    case TE_SCALE:
      _from_scale = node.GetAttributeScale("from", zant::core::vec2());
      _to_scale = node.GetAttributeScale("to", zant::core::vec2());
      break;
    case TE_FADE:
      _from_transparency = node.GetAttributeFloat("from", 0.0f);
      _to_transparency = node.GetAttributeFloat("to", 0.0f);
      break;
    case TE_TYPE_LABEL: {
      const zant::CXmlNode typing = node.GetChild("Typing");
      _effect = std::make_shared<zant::CLabelTypingEffect>(typing.GetAttributeFloat("duration", 0.0f),
                                                           typing.GetAttributeBool("smooth", false), true);
      break;
    }
    case TE_DISAPPEAR_IMAGE: {
      CSpriteGradientDisappearEffect::Params params;
      std::vector<std::string> corners;
      zant::core::Split(node.GetAttribute("from"), corners, " \t\r\n");
      // Takes up to four values and scales them from 0..1 to 0..255: "0 1 0.5" gives 0, 255 and
      // 127.5, and the fourth corner keeps its default. Further values are ignored.
      for (size_t i = 0; i < corners.size() && i < 4; ++i)
        params.start_alpha[i] = zant::core::StringToFloat(corners[i]) * 255.0f;
      // The event's own duration, but 0 where the event takes -1; one that is not finite
      // was reported above.
      const float duration = node.GetAttributeFloat("duration", 0.0f);
      params.duration = std::isfinite(duration) ? duration : 0.0f;
      // Scaled like the corners, so 0.5 becomes 127.5.
      params.range = node.GetAttributeFloat("range", 0.0f) * 255.0f;
      _effect = std::make_shared<CSpriteGradientDisappearEffect>(params);
      break;
    }
    case TE_PLAY_MUSIC:
      _sound = std::make_shared<CSoundEffect>(node.GetChild("Music"));
      break;
    case TE_PLAY_SOUND:
      _sound = std::make_shared<CSoundEffect>(node.GetChild("Sample"));
      break;
    case TE_SET_SKIP_POINT: {
      const zant::CXmlNode transformation = node.GetChild("Transformation");
      // A skip point always gets an effect: its own transformation if the element has one, else
      // the default fade.
      if (transformation.IsValid())
        _effect = std::make_shared<zant::CTransformEffect>(transformation, nullptr);
      else
        _effect = MakeDefaultSkipTransition();
      break;
    }
    default:
      break;
  }
  // Zero is also a real value for these fields, so flags record whether a text was given: from="0"
  // sets _has_from, while a missing or empty one leaves it false.
  if (_type == TE_MOVE || _type == TE_SCALE || _type == TE_FADE) {
    _has_from = HasText(node, "from");
    _has_to = HasText(node, "to");
  }
}

// The other types do their work at the start and go straight from starting to done.
// CTimeline::Advance asks this once, when the event leaves the starting state.
bool CTimelineEvent::IsLasting() const {
  return _type == TE_PLAY_MUSIC || _type == TE_PLAY_SOUND || _type == TE_PICTURE_TRANSFORM ||
         _type == TE_CONTROL_TRANSFORM || _type == TE_FADER_FADE;
}

// Looks one step ahead, so the event ends in the pass whose step would reach the limit.
bool CTimelineEvent::IsRunning(float step) const {
  switch (_type) {
    case TE_PLAY_MUSIC:
    case TE_PLAY_SOUND: {
      if (!_sound) return false;
      const bool active = _sound->IsChannelActive();
      // The play time is in milliseconds and the limit in seconds, so 2500 becomes 2.5. Here -1
      // means no limit, and the sound then runs for as long as its channel is active.
      const float limit =
          _sound->GetSample().HasPlayTime() ? static_cast<float>(_sound->GetPlayTime()) / 1000.0f : -1.0f;
      if (limit == -1.0f) return active;
      // With a limit of 2.5, an active sound at 2.0 and a step of 0.25 gives 2.25 and keeps
      // running; at 2.25 it gives 2.5 and ends.
      const float position = active ? _sound->GetPosition() + step : _duration;
      return limit > position;
    }
    case TE_PICTURE_TRANSFORM:
      // With a duration of 1.0, a time of 0.75 and a step of 0.25 the sum equals the duration, so
      // the event stops running. Without a transformation it ends at its first check.
      return _picture_transform && _picture_transform->GetDuration() > _picture_transform->GetTime() + step;
    case TE_CONTROL_TRANSFORM:
      return _control_transform && _control_transform->GetDuration() > _control_transform->GetTime() + step;
    default:
      return false;
  }
}

void CTimelineEvent::SeekSound(float step) {
  // Only samples are moved on during a skip; music keeps its own position.
  if (_type == TE_PLAY_SOUND && _sound) _sound->Advance(step);
}

void CTimelineEvent::MuteSound() {
  // Music is left out here and in UnmuteSound, so muting a timeline silences its samples only.
  if (_type == TE_PLAY_SOUND && _sound) _sound->SetMuted(true);
}

void CTimelineEvent::UnmuteSound() {
  if (_type == TE_PLAY_SOUND && _sound) _sound->SetMuted(false);
}

// Replaces any earlier transformation; from then on IsRunning measures the event by the new one.
void CTimelineEvent::SetPictureTransform(std::shared_ptr<CIntroTransformEffect> transform) {
  _picture_transform = std::move(transform);
}

void CTimelineEvent::SetControlTransform(std::shared_ptr<CIntroTransformEffect> transform) {
  _control_transform = std::move(transform);
}

bool EventTimeLess(const std::shared_ptr<CTimelineEvent>& a, const std::shared_ptr<CTimelineEvent>& b) {
  // Equal times compare as false both ways, which lets the stable sort keep such events in their
  // existing order.
  return a->GetTime() < b->GetTime();
}
