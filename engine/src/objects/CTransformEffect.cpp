/*
 * Moves, scales, turns and fades a target along curves over a duration, and fires events at points
 * on the way. Load or the setters fill the channels; Apply then advances _time, turns it into a
 * progress from 0 to 1 and writes the value of each active channel into the EffectState. An
 * absolute channel replaces the base value, a relative one adds to the delta. Event times are on
 * the same progress scale, and _event_cursor walks the list in the direction of play, so the list
 * has to be in order of time.
 */
#include "objects/CTransformEffect.h"

#include <cmath>
#include <limits>
#include <string>

#include "ContentReads.h"
#include "objects/AnimationFlags.h"
#include "objects/EffectState.h"
#include "objects/IEffectTarget.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

namespace {

core::curve_method TransformCurveMethod(bool linear) { return linear ? core::LinearMethod : core::SplineMethod; }

// One channel element's keys and value columns, keys filtered to increase.
struct TransformChannelKeys {
  bool present = false;
  bool relative = false;
  bool linear = false;
  // The columns run parallel to keys: entry i of each belongs to one point. second stays empty for
  // an element with a single value.
  std::vector<float> keys;
  std::vector<float> first;
  std::vector<float> second;
};

TransformChannelKeys ReadTransformChannel(const CXmlNode& node, const char* element, const char* first,
                                          const char* second) {
  TransformChannelKeys channel;
  const CXmlNode child = node.GetChild(element);
  // An absent element returns with present false, and Load then leaves that channel alone.
  if (!child.IsValid()) return channel;
  channel.present = true;
  channel.relative = child.GetAttributeBool("relative", false);
  channel.linear = child.GetAttributeBool("linear", false);
  const std::string where = std::string("Transform effect ") + element + "/Point";
  const CXmlNodeList points = child.GetNodes("Point");
  for (unsigned i = 0; i < points.GetCount(); ++i) {
    const CXmlNode point = points.GetNode(i);
    channel.keys.push_back(content_reads::FiniteFloat(point, where.c_str(), "t", 0.0f));
    channel.first.push_back(content_reads::FiniteFloat(point, where.c_str(), first, 0.0f));
    if (second) channel.second.push_back(content_reads::FiniteFloat(point, where.c_str(), second, 0.0f));
  }
  // The value columns are filtered along with the keys, so a dropped key takes its values with it.
  // The second column is passed just when it was filled, as its length must match.
  std::vector<std::vector<float>*> columns{&channel.first};
  if (second) columns.push_back(&channel.second);
  content_reads::DropNonIncreasingKeys(where.c_str(), channel.keys, columns);
  return channel;
}

int TransformChannelMode(const TransformChannelKeys& channel) {
  if (!channel.present) return CTransformEffect::mode_none;
  return channel.relative ? CTransformEffect::mode_relative : CTransformEffect::mode_absolute;
}

}  // namespace

CTransformEffect::CTransformEffect(IEffectTarget* target) : AEffect(target) {}

CTransformEffect::CTransformEffect(const CXmlNode& node, IEffectTarget* target) : AEffect(target) {
  // An invalid node leaves the effect as default members make it, ready for the setters.
  if (node.IsValid()) Load(node);
}

CTransformEffect::CTransformEffect(const CTransformEffect& other) = default;

CTransformEffect::~CTransformEffect() = default;

std::shared_ptr<AEffect> CTransformEffect::Clone() const { return std::make_shared<CTransformEffect>(*this); }

void CTransformEffect::Load(const CXmlNode& node) {
  _duration = content_reads::FiniteFloat(node, "Transform effect", "duration", 1.0f);
  // Read before anything else uses the direction of play; BACKWARD, LOOP and PINGPONG are looked
  // up in _mode on each Seek and Apply.
  _mode = ParseAnimationFlags(node.GetAttribute("ani_mode"));

  const CXmlNode path = node.GetChild("Path");
  if (path.IsValid()) {
    std::vector<core::vec2> points;
    bool dropped = false;
    const CXmlNodeList list = path.GetNodes("Point");
    for (unsigned i = 0; i < list.GetCount(); ++i) {
      const CXmlNode point = list.GetNode(i);
      const core::vec2 place(content_reads::FiniteFloat(point, "Transform effect Path/Point", "x", 0.0f),
                             content_reads::FiniteFloat(point, "Transform effect Path/Point", "y", 0.0f));
      // A step shorter than this gives the spline's length table no usable stretch.
      if (!points.empty() && std::fabs(place.x - points.back().x) < 1.0e-3f &&
          std::fabs(place.y - points.back().y) < 1.0e-3f) {
        dropped = true;
        continue;
      }
      // The comparison is with the last point kept, not the last one read, so slow steps add up: x
      // values 0, 0.0006 and 0.0012 with equal y drop the second and keep the third. A point is
      // dropped only if both axes are that close.
      points.push_back(place);
    }
    if (dropped) content_reads::Warn("Transform effect Path: points that repeat the point before were dropped.");
    SetPath(path.GetAttributeBool("relative", false) ? mode_relative : mode_absolute, points,
            path.GetAttributeBool("linear", false));
  }

  const TransformChannelKeys walk = ReadTransformChannel(node, "Walk", "path", nullptr);
  if (walk.present) {
    SetWalk(walk.keys, walk.first, walk.linear);
  } else {
    // The path is always read through the walk curve, so one is needed even when the file gives
    // none.
    SetDefaultWalk();
  }
  const TransformChannelKeys scale = ReadTransformChannel(node, "Scale", "w", "h");
  if (scale.present) SetScaleCurve(TransformChannelMode(scale), scale.keys, scale.first, scale.second, scale.linear);
  const TransformChannelKeys fade = ReadTransformChannel(node, "Transparency", "alpha", nullptr);
  if (fade.present) SetTransparencyCurve(TransformChannelMode(fade), fade.keys, fade.first, fade.linear);
  const TransformChannelKeys turn = ReadTransformChannel(node, "Rotation", "angle", nullptr);
  if (turn.present) SetRotationCurve(TransformChannelMode(turn), turn.keys, turn.first, turn.linear);

  const CXmlNode events = node.GetChild("Events");
  if (!events.IsValid()) return;
  const CXmlNodeList points = events.GetNodes("Point");
  for (unsigned i = 0; i < points.GetCount(); ++i) {
    const CXmlNode point = points.GetNode(i);
    EffectEvent event;
    event.time = content_reads::FiniteFloat(point, "Transform effect Events/Point", "t", 0.0f);
    std::string text;
    // The query just asks whether the attribute is there; its text is not used. A point with
    // several of them counts as the first found: event, then global_event, then command.
    if (point.QueryAttribute("event", text)) {
      event.kind = EffectEvent::target_event;
      event.event_id = point.GetAttributeInt("event", 0);
    } else if (point.QueryAttribute("global_event", text)) {
      event.kind = EffectEvent::observers_event;
      event.event_id = point.GetAttributeInt("global_event", 0);
    } else if (point.GetAttribute("command") == "play_sound") {
      event.kind = EffectEvent::media_command;
    }
    event.param = core::variant(point.GetAttribute("param"));
    event.param2 = core::variant(point.GetAttribute("param2"));
    _events.push_back(event);
  }
}

// Replaces the path but not the walk, so a path set from code needs SetWalk or SetDefaultWalk as
// well.
void CTransformEffect::SetPath(int mode, const std::vector<core::vec2>& points, bool linear) {
  _path_mode = mode;
  _path.SetPoints(points, TransformCurveMethod(linear));
  TellChannel(EffectState::changed_position);
}

void CTransformEffect::SetWalk(const std::vector<float>& keys, const std::vector<float>& values, bool linear) {
  _walk.Build(keys, values, TransformCurveMethod(linear));
  // The cursor is fetched anew after each Build, because the old one belongs to the curve just
  // replaced. The other channels do the same.
  _walk_at = _walk.GetCursor();
  TellChannel(EffectState::changed_position);
}

// A straight line from 0 to 1, so the target is as far along the path as the effect is in time:
// progress 0.25 gives 0.25.
void CTransformEffect::SetDefaultWalk() { SetWalk({0.0f, 1.0f}, {0.0f, 1.0f}, true); }

void CTransformEffect::SetTransparencyCurve(int mode, const std::vector<float>& keys, const std::vector<float>& values,
                                            bool linear) {
  _transparency_mode = mode;
  _transparency.Build(keys, values, TransformCurveMethod(linear));
  _transparency_at = _transparency.GetCursor();
  TellChannel(EffectState::changed_transparency);
}

void CTransformEffect::SetScaleCurve(int mode, const std::vector<float>& keys, const std::vector<float>& w_values,
                                     const std::vector<float>& h_values, bool linear) {
  _scale_mode = mode;
  // Width and height share keys and method but are separate curves, each with its own cursor.
  _scale_w.Build(keys, w_values, TransformCurveMethod(linear));
  _scale_h.Build(keys, h_values, TransformCurveMethod(linear));
  _scale_w_at = _scale_w.GetCursor();
  _scale_h_at = _scale_h.GetCursor();
  TellChannel(EffectState::changed_zoom);
}

void CTransformEffect::SetRotationCurve(int mode, const std::vector<float>& keys, const std::vector<float>& values,
                                        bool linear) {
  _rotation_mode = mode;
  _rotation.Build(keys, values, TransformCurveMethod(linear));
  _rotation_at = _rotation.GetCursor();
  TellChannel(EffectState::changed_angle);
}

void CTransformEffect::SetEvents(const std::vector<EffectEvent>& events) {
  _events = events;
  // An index into the old list means nothing in the new one.
  _event_cursor = 0;
}

void CTransformEffect::TellChannel(int channel_bit) {
  // The target is told while the effect plays; a channel changed before that needs no message, and
  // an effect without a target is allowed.
  if (IsPlaying() && GetTarget()) GetTarget()->OnEffectPlayStateChanged(true, true, channel_bit);
}

// Zero, negative, infinite and NaN durations have no time line. Apply divides by _duration only
// when this holds.
bool CTransformEffect::HasProgress() const { return std::isfinite(_duration) && _duration > 0.0f; }

void CTransformEffect::OnAttached() {
  if (_mode & animation::AUTOSTART) Play();
}

void CTransformEffect::Seek(int mode, float time) {
  const bool backward = (_mode & animation::BACKWARD) != 0;
  const float end = HasProgress() ? _duration : 0.0f;
  const int last_event = static_cast<int>(_events.size()) - 1;
  switch (mode) {
    // Playing backward starts at the end of the time line with the last event and runs down. With
    // no events the cursor becomes -1.
    case seek_start:
      _time = backward ? end : 0.0f;
      _event_cursor = backward ? last_event : 0;
      _direction = backward ? -1 : 1;
      break;
    case seek_forward:
      // The step follows the present direction, and a time that is not finite is ignored. The
      // event cursor stays, so event points passed over come due at the next Apply.
      if (std::isfinite(time)) _time += time * static_cast<float>(_direction);
      break;
    case seek_end:
      _time = backward ? 0.0f : end;
      _event_cursor = backward ? 0 : last_event;
      // A ping-pong effect turns round at its end, so a following step leads back into the time
      // line.
      if (_mode & animation::PINGPONG) _direction = -_direction;
      break;
    default:
      break;
  }
}

// Advances the effect by dt and adds its share to state. With dt 0 the values are worked out
// without turning, wrapping or ending. Channels outside channel_mask, or with mode_none, leave
// state and its change flags alone.
void CTransformEffect::Apply(float dt, int channel_mask, EffectState* state) {
  // An event handler may drop the last reference to this effect; FireEvents takes hold
  // of it before the first one (not every frame: that costs two atomic operations).
  std::shared_ptr<AEffect> keep;
  const bool pingpong = (_mode & animation::PINGPONG) != 0;
  const bool backward = (_mode & animation::BACKWARD) != 0;
  const bool loop = (_mode & animation::LOOP) != 0;
  bool reached_end = false;
  float progress = 0.0f;

  if (!HasProgress()) {
    // No time line: the effect is at its end, whatever it loops.
    _time = 0.0f;
    progress = backward ? 0.0f : 1.0f;
    // A zero step does not end the effect, so its values can be read without stopping it.
    reached_end = dt > 0.0f;
  } else {
    const float t = _time + dt * static_cast<float>(_direction);
    _time = t;
    if (dt > 0.0f) {
      if (_direction > 0 && t > _duration) {
        // The far end turns a ping-pong effect even without LOOP, since the way back is part of
        // one round. Coming back to the start needs LOOP and an unfinished effect to go on.
        if ((pingpong && !backward) || (!IsFinished() && loop)) {
          if (pingpong) {
            _direction = -1;
            // The overshoot is mirrored so no time is lost: with a duration of 2, t 2.3 becomes
            // 1.7 on the way back. Wrapping instead gives 0.3.
            _time = 2.0f * _duration - t;
          } else {
            _time = t - _duration;
          }
        } else {
          // Held exactly at the end, so the last values written are those at progress 1.
          _time = _duration;
          reached_end = true;
        }
      } else if (_direction < 0 && t < 0.0f) {
        if ((pingpong && backward) || (!IsFinished() && loop)) {
          if (pingpong) {
            _direction = 1;
            _time = -t;
          } else {
            // t is negative here: -0.3 with a duration of 2 wraps to 1.7.
            _time = _duration + t;
          }
        } else {
          _time = 0.0f;
          reached_end = true;
        }
      }
      // A frame longer than the whole time line turns or wraps only once.
      if (_time < 0.0f) _time = 0.0f;
      if (_time > _duration) _time = _duration;
    }
    progress = _time / _duration;
  }

  if ((channel_mask & EffectState::changed_position) && _path_mode != mode_none) {
    // The walk turns progress into a place along the path, which lets the target speed up, wait or
    // go back without changing the path's shape.
    const core::vec2 point = _path.GetPoint(_walk.GetValue(progress, _walk_at));
    if (_path_mode == mode_absolute) {
      state->position_base = point;
    } else {
      // Relative values are added up, so several effects can act on one state; absolute ones
      // overwrite each other and the last applied counts.
      state->position_delta = state->position_delta + point;
    }
    state->change_flags |= EffectState::changed_position;
  }
  if ((channel_mask & EffectState::changed_transparency) && _transparency_mode != mode_none) {
    const float value = _transparency.GetValue(progress, _transparency_at);
    if (_transparency_mode == mode_absolute) {
      state->transparency_base = value;
    } else {
      state->transparency_delta += value;
    }
    state->change_flags |= EffectState::changed_transparency;
  }
  if ((channel_mask & EffectState::changed_zoom) && _scale_mode != mode_none) {
    const core::vec2 zoom(_scale_w.GetValue(progress, _scale_w_at), _scale_h.GetValue(progress, _scale_h_at));
    if (_scale_mode == mode_absolute) {
      state->zoom_base = zoom;
    } else {
      state->zoom_delta = state->zoom_delta + zoom;
    }
    state->change_flags |= EffectState::changed_zoom;
  }
  if ((channel_mask & EffectState::changed_angle) && _rotation_mode != mode_none) {
    const float value = _rotation.GetValue(progress, _rotation_at);
    if (_rotation_mode == mode_absolute) {
      state->angle_base = value;
    } else {
      state->angle_delta += value;
    }
    state->change_flags |= EffectState::changed_angle;
  }

  // Most effects have no event point left: then no call.
  if (EventLeft()) {
    if (!HasProgress()) {
      // Every remaining event point is due.
      FireEvents(_direction > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity(),
                 keep);
    } else {
      FireEvents(progress, keep);
    }
  }

  // Stopping comes after the events, so one at the very end still fires. IsPlaying is asked again
  // because a handler may have stopped the effect already.
  if (reached_end && IsPlaying()) Stop();
}

void CTransformEffect::FireEvents(float progress, std::shared_ptr<AEffect>& keep) {
  while (EventLeft()) {
    const EffectEvent& next = _events[static_cast<size_t>(_event_cursor)];
    // The point itself counts as reached: at progress 0.5 going forward, events at 0.2 and 0.5
    // fire and one at 0.6 waits. The first event that is not due ends the loop.
    const bool due = _direction > 0 ? progress >= next.time : progress <= next.time;
    if (!due) break;
    // Taken once and held by Apply, so the effect outlives the rest of that call. It stays null if
    // no shared_ptr owns the effect.
    if (!keep) keep = weak_from_this().lock();
    // A handler may change the list; fire a copy.
    const EffectEvent event = next;
    // The cursor moves before the handler runs, so a handler that applies the effect again does
    // not fire this event twice, and one that calls SetEvents keeps the cursor it set.
    _event_cursor += _direction;
    FireEvent(event);
  }
}

}  // namespace zant
