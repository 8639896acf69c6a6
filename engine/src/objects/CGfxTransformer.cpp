/*
 * Plays a keyframed move of the whole view, with offset, angle, scale factors and alpha read from
 * XML keys. Start puts the first keyframe into the "from" fields and the next into the "to"
 * fields, Update feeds the loop's frame time to Advance, and Advance blends the two and steps from
 * key to key. Apply hands the blended values to the graphics kernel while a run is on, and Restore
 * puts the kernel back to its neutral values. The code needs at least two keys, and Start does
 * nothing with fewer.
 */
#include "objects/CGfxTransformer.h"

#include <string>

#include "ContentReads.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "systems/ILoop.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

namespace {
constexpr float kTransformerFrameSeconds = 1.0f / 60.0f;
constexpr float kTransformerDegreesToRadians = 3.14159265358979323846f / 180.0f;

core::vec2 TransformerLerp(const core::vec2& from, const core::vec2& to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}
}  // namespace

CGfxTransformer::CGfxTransformer(const CXmlNode& node) {
  // An invalid node leaves the key list empty, so Start returns at once.
  if (!node.IsValid()) return;
  const std::string name = node.GetName();
  const std::string where = "Transformer '" + name + "'";
  _center = content_reads::FiniteVec2(node, where.c_str(), "center", core::vec2());
  _sound = node.GetAttribute("sound");
  const std::string key_where = where + " TransformNode";
  const CXmlNodeList keys = node.GetNodes("TransformNode");
  for (unsigned i = 0; i < keys.GetCount(); ++i) {
    const CXmlNode key = keys.GetNode(i);
    TransformNode frame;
    frame.offset = content_reads::FiniteVec2(key, key_where.c_str(), "offset", core::vec2());
    // Keys give degrees, but the blended angle is held in radians: 90 becomes about 1.571.
    frame.angle = content_reads::FiniteFloat(key, key_where.c_str(), "angle", 0.0f) * kTransformerDegreesToRadians;
    frame.factors.x = content_reads::FiniteFloat(key, key_where.c_str(), "width_factor", 1.0f);
    frame.factors.y = content_reads::FiniteFloat(key, key_where.c_str(), "height_factor", 1.0f);
    frame.alpha = content_reads::FiniteFloat(key, key_where.c_str(), "alpha_factor", 1.0f);
    frame.frames_to_next = key.GetAttributeInt("frames_to_next", 1);
    // Zero passes here on purpose; SegmentSeconds decides where it may stand.
    if (frame.frames_to_next < 0) {
      content_reads::Warn(key_where + ": frames_to_next is negative; 1 is used.");
      frame.frames_to_next = 1;
    }
    _nodes.push_back(frame);
  }
  if (_nodes.size() < 2) {
    content_reads::Warn("Transformer: '" + name + "' has fewer than two TransformNode keys; no transition.");
  }
}

// Only the content is copied, not the run in progress: a copy has to be started itself.
CGfxTransformer::CGfxTransformer(const CGfxTransformer& other)
    : _center(other._center), _sound(other._sound), _nodes(other._nodes) {}

float CGfxTransformer::SegmentSeconds(int from_index, int to_index) const {
  int frames = _nodes[static_cast<size_t>(from_index)].frames_to_next;
  // Only the segment that ends at the first keyframe may last no time at all.
  if (frames <= 0 && to_index != 0) frames = 1;
  return static_cast<float>(frames) * kTransformerFrameSeconds;
}

void CGfxTransformer::SetTarget(int index) {
  const TransformNode& target = _nodes[static_cast<size_t>(index)];
  _to_offset = target.offset;
  _to_angle = target.angle;
  _to_factors = target.factors;
  _to_alpha = target.alpha;
  // A segment is timed by the keyframe it starts at in the forward order.
  _segment_time = _reverse ? SegmentSeconds(index, index) : SegmentSeconds(index - 1, index);
  _node = index;
}

void CGfxTransformer::Start(bool reverse) {
  if (_nodes.size() < 2) return;
  _reverse = reverse;
  const TransformNode& first = reverse ? _nodes.back() : _nodes.front();
  _from_offset = _offset = first.offset;
  _from_angle = _angle = first.angle;
  _from_factors = _factors = first.factors;
  _from_alpha = _alpha = first.alpha;
  _elapsed = 0.0f;
  SetTarget(reverse ? static_cast<int>(_nodes.size()) - 2 : 1);
  if (!_sound.empty() && engine::media.IsAlive()) engine::media->QueueSound(_sound);
  _playing = true;
}

bool CGfxTransformer::Update() {
  if (!_playing) return false;
  // Without a loop there is no frame time, so the run stays where it is and still counts as
  // playing.
  if (!engine::loop.IsAlive()) return true;
  return Advance(engine::loop->GetFrameTime());
}

bool CGfxTransformer::Advance(float dt) {
  if (_nodes.size() < 2) {
    _playing = false;
    return false;
  }
  _elapsed += dt;
  // The comparison is strict, so a frame that lands exactly on the end still shows the target key.
  if (_elapsed > _segment_time) {
    const bool last = _reverse ? _node <= 0 : _node >= static_cast<int>(_nodes.size()) - 1;
    if (last) {
      _playing = false;
      return false;
    }
    _from_offset = _to_offset;
    _from_angle = _to_angle;
    _from_factors = _to_factors;
    _from_alpha = _to_alpha;
    // Time past the key carries over: 0.51 s into a 0.5 s segment starts the next one at 0.01 s.
    // The subtraction must come before SetTarget, which replaces _segment_time.
    _elapsed -= _segment_time;
    SetTarget(_reverse ? _node - 1 : _node + 1);
  }
  // A segment of no length is at its end at once.
  const float t = _segment_time > 0.0f ? _elapsed / _segment_time : 1.0f;
  _offset = TransformerLerp(_from_offset, _to_offset, t);
  _angle = _from_angle + (_to_angle - _from_angle) * t;
  _factors = TransformerLerp(_from_factors, _to_factors, t);
  _alpha = _from_alpha + (_to_alpha - _from_alpha) * t;
  _playing = true;
  return true;
}

void CGfxTransformer::Reverse() {
  if (!_playing) return;
  _from_offset = _to_offset;
  _from_angle = _to_angle;
  _from_factors = _to_factors;
  _from_alpha = _to_alpha;
  // Mirroring the time keeps the picture still at the turn: 0.1 s into a 0.5 s segment becomes 0.4
  // s, and 80% of the way back is 20% of the way forward.
  _elapsed = _segment_time - _elapsed;
  const int count = static_cast<int>(_nodes.size());
  if (!_reverse) {
    _reverse = true;
    SetTarget(_node - 1 >= 0 ? _node - 1 : 0);
  } else {
    _reverse = false;
    SetTarget(_node + 1 < count ? _node + 1 : count - 1);
  }
}

void CGfxTransformer::Apply() {
  if (!_playing || !kernel::graphics.IsAlive()) return;
  kernel::graphics->SetViewTransform(_center.x, _center.y, _offset.x, _offset.y, _angle, _factors.x, _factors.y);
  kernel::graphics->SetGlobalAlpha(_alpha);
}

// Does not look at _playing, so it also works after Advance has ended the run.
void CGfxTransformer::Restore() {
  if (!kernel::graphics.IsAlive()) return;
  kernel::graphics->SetViewTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  kernel::graphics->SetGlobalAlpha(1.0f);
}

}  // namespace zant
