// The general keyframe effect: over a duration it moves its target along a path and
// changes its transparency, zoom and angle along key curves, each channel absolute (it
// sets the base) or relative (it adds to the delta), and fires timed event points. Key
// times, walk values and event times are fractions of the duration. A duration of 0 (or
// less, or not finite) puts the effect at its end: one pass shows the end values, fires
// every remaining event and stops it. A looping effect keeps its event cursor, so event
// points fire in its first pass only. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/curve.h"
#include "core/spline_path.h"
#include "core/vec2.h"
#include "objects/AEffect.h"
#include "objects/EffectEvent.h"

namespace zant {

class CXmlNode;

class CTransformEffect : public AEffect {
public:
  enum channel_mode : int { mode_none = 0, mode_absolute = 1, mode_relative = 2 };

  explicit CTransformEffect(IEffectTarget* target = nullptr);
  // An invalid node leaves the initial values (an effect without channels).
  CTransformEffect(const CXmlNode& node, IEffectTarget* target);
  // Settings, curves, path, events, time, direction and cursor; detached and stopped.
  CTransformEffect(const CTransformEffect& other);
  ~CTransformEffect() override;

  void Seek(int mode, float time) override;
  std::shared_ptr<AEffect> Clone() const override;

  // Each setter shows the new channel at once on a playing effect's target.
  void SetPath(int mode, const std::vector<core::vec2>& points, bool linear);
  void SetWalk(const std::vector<float>& keys, const std::vector<float>& values, bool linear);
  // Linear from (0, 0) to (1, 1).
  void SetDefaultWalk();
  void SetTransparencyCurve(int mode, const std::vector<float>& keys, const std::vector<float>& values, bool linear);
  void SetScaleCurve(int mode, const std::vector<float>& keys, const std::vector<float>& w_values,
                     const std::vector<float>& h_values, bool linear);
  void SetRotationCurve(int mode, const std::vector<float>& keys, const std::vector<float>& values, bool linear);
  // Events in time order.
  void SetEvents(const std::vector<EffectEvent>& events);

  int GetMode() const { return _mode; }
  void SetMode(int mode) { _mode = mode; }
  float GetDuration() const { return _duration; }
  void SetDuration(float duration) { _duration = duration; }
  // The position on the time line, 0..duration.
  float GetTime() const { return _time; }
  int GetDirection() const { return _direction; }
  int GetEventCursor() const { return _event_cursor; }
  const std::vector<EffectEvent>& GetEvents() const { return _events; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, EffectState* state) override;

private:
  void Load(const CXmlNode& node);
  void TellChannel(int channel_bit);
  bool HasProgress() const;
  // Holds this effect in keep before the first event fires.
  void FireEvents(float progress, std::shared_ptr<AEffect>& keep);
  bool EventLeft() const { return _event_cursor >= 0 && _event_cursor < static_cast<int>(_events.size()); }

  // Read every frame, side by side (thousands of effects run a frame, so each line
  // counts): the clock, the channels' modes, the path's place and the curves' cursors.
  int _mode = 0;
  float _duration = 1.0f;
  float _time = 0.0f;
  int _direction = 1;
  int _path_mode = mode_none;
  int _transparency_mode = mode_none;
  int _scale_mode = mode_none;
  int _rotation_mode = mode_none;
  int _event_cursor = 0;
  core::spline_path _path;
  core::curve::cursor _walk_at;
  core::curve::cursor _transparency_at;
  core::curve::cursor _scale_w_at;
  core::curve::cursor _scale_h_at;
  core::curve::cursor _rotation_at;
  std::vector<EffectEvent> _events;
  // Their tables, read only when a cursor moves to another segment.
  core::curve _walk;
  core::curve _transparency;
  core::curve _scale_w;
  core::curve _scale_h;
  core::curve _rotation;
};

}  // namespace zant
