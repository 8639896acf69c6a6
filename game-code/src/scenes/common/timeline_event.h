// One timed event of an intro or outro script: what it acts on, when, and the data its
// type needs (positions, zooms, transparencies, an effect, a sound). The timeline moves
// it through its states; the dialog runs its type's action in each of them.
//
// An event read from the script is authored; the dialog derives further events from it
// while it plays (a move split into a move of pictures, then into a transformation).
// A derived event copies its parent's data and gets clones of its effects, so each
// runs on its own clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "scenes/common/timeline_event_type.h"

class CIntroTransformEffect;
class CSoundEffect;

namespace zant {
class AEffect;
class CXmlNode;
}  // namespace zant

enum TimelineEventState : int32_t {
  TS_WAITING = 0,   // not yet due
  TS_STARTING = 1,  // due: the start step runs in this pass
  TS_RUNNING = 2,   // a lasting event between its start and its end
  TS_ENDING = 3,    // the end step runs in this pass
  TS_DONE = 4,      // never executed again until a reset
};

class CTimelineEvent {
public:
  // Reads an "Event" element. `index` (1 for the script's first event) only names the
  // event in the warning about a "time" or "duration" that is not a finite number,
  // which is read as its default instead.
  CTimelineEvent(const zant::CXmlNode& node, bool authored, int index = 0);
  // A derived event: the parent's duration and from/to values, clones of its effects,
  // no sound.
  CTimelineEvent(TimelineEventType type, float time, const std::vector<std::string>& ids,
                 const std::shared_ptr<CTimelineEvent>& parent, bool authored);
  ~CTimelineEvent();
  CTimelineEvent(const CTimelineEvent&) = delete;
  CTimelineEvent& operator=(const CTimelineEvent&) = delete;

  // Music, sounds and the transformations and fader fades run between start and end.
  bool IsLasting() const;
  // Whether a lasting event still runs after a step of `step` seconds (the fader fade
  // is judged by the timeline, which knows the fader).
  bool IsRunning(float step) const;
  // Moves a playing sample on by the step; music stays where it is.
  void SeekSound(float step);
  // Silences a playing sample and gives it volume 100 again.
  void MuteSound();
  void UnmuteSound();

  std::shared_ptr<CIntroTransformEffect> GetPictureTransform() const { return _picture_transform; }
  std::shared_ptr<CIntroTransformEffect> GetControlTransform() const { return _control_transform; }
  std::shared_ptr<zant::AEffect> GetEffect() const { return _effect; }
  std::shared_ptr<CSoundEffect> GetSound() const { return _sound; }
  // The dialog gives a derived event the transformation it generated for its targets.
  void SetPictureTransform(std::shared_ptr<CIntroTransformEffect> transform);
  void SetControlTransform(std::shared_ptr<CIntroTransformEffect> transform);

  TimelineEventType GetType() const { return _type; }
  TimelineEventState GetState() const { return _state; }
  void SetState(TimelineEventState state) { _state = state; }
  bool IsAuthored() const { return _authored; }
  float GetTime() const { return _time; }
  // -1 when the script gives none.
  float GetDuration() const { return _duration; }
  const std::vector<std::string>& GetIds() const { return _ids; }
  const zant::core::vec2& GetFromPosition() const { return _from_position; }
  const zant::core::vec2& GetFromScale() const { return _from_scale; }
  float GetFromTransparency() const { return _from_transparency; }
  bool HasFrom() const { return _has_from; }
  const zant::core::vec2& GetToPosition() const { return _to_position; }
  const zant::core::vec2& GetToScale() const { return _to_scale; }
  float GetToTransparency() const { return _to_transparency; }
  bool HasTo() const { return _has_to; }

private:
  void ReadTypeData(const zant::CXmlNode& node);

  TimelineEventType _type = TE_NONE;
  TimelineEventState _state = TS_WAITING;
  bool _authored = false;
  float _time = 0.0f;
  float _duration = -1.0f;
  std::vector<std::string> _ids;
  zant::core::vec2 _from_position;
  zant::core::vec2 _from_scale;  // signed zoom, 0 natural size
  float _from_transparency = 0.0f;
  bool _has_from = false;
  zant::core::vec2 _to_position;
  zant::core::vec2 _to_scale;
  float _to_transparency = 0.0f;
  bool _has_to = false;
  std::shared_ptr<CIntroTransformEffect> _picture_transform;
  std::shared_ptr<CIntroTransformEffect> _control_transform;
  // The typing effect, the gradient disappearance or the skip transition.
  std::shared_ptr<zant::AEffect> _effect;
  std::shared_ptr<CSoundEffect> _sound;
};

// Orders by start time only, so a stable sort keeps equal times in their order.
bool EventTimeLess(const std::shared_ptr<CTimelineEvent>& a, const std::shared_ptr<CTimelineEvent>& b);
