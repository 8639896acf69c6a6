// A short keyframe animation of everything drawn between Apply and Restore: it sets the
// graphics device's view transform (a translation, a rotation and a scale about a centre)
// and its global alpha, interpolated between keyframes. Dialogs play one forward to open
// and backward to close. Apply and Restore do not nest: Restore resets the device to the
// identity and alpha 1, whatever was set before Apply. At most one keyframe is passed per
// Advance, so a long frame can carry the fraction past 1 for that frame. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/vec2.h"
#include "objects/TransformNode.h"

namespace zant {

class CXmlNode;

class CGfxTransformer {
public:
  CGfxTransformer() = default;
  // An invalid node gives an empty transformer; one with fewer than two keyframes is
  // reported and never plays.
  explicit CGfxTransformer(const CXmlNode& node);
  // Centre, sound and keyframes; the copy is not playing.
  CGfxTransformer(const CGfxTransformer& other);
  CGfxTransformer& operator=(const CGfxTransformer&) = delete;

  void SetCenter(const core::vec2& center) { _center = center; }
  const core::vec2& GetCenter() const { return _center; }
  void SetSound(const std::string& sound) { _sound = sound; }
  const std::string& GetSound() const { return _sound; }
  void AddNode(const TransformNode& node) { _nodes.push_back(node); }
  const std::vector<TransformNode>& GetNodes() const { return _nodes; }

  // Needs two keyframes; from the first (forward) or the last (reverse) one.
  void Start(bool reverse);
  bool IsPlaying() const { return _playing; }
  // Advance by the frame loop's frame time; false when not playing.
  bool Update();
  // False once the last keyframe has been passed.
  bool Advance(float dt);
  // Turns a running transformation back at its current point.
  void Reverse();
  // While playing: the device's view transform and global alpha.
  void Apply();
  // The device's identity view and alpha 1.
  void Restore();

  const core::vec2& GetOffset() const { return _offset; }
  float GetAngle() const { return _angle; }
  const core::vec2& GetFactors() const { return _factors; }
  float GetAlpha() const { return _alpha; }

private:
  void SetTarget(int index);
  float SegmentSeconds(int from_index, int to_index) const;

  core::vec2 _center;
  std::string _sound;
  std::vector<TransformNode> _nodes;
  bool _playing = false;
  int _node = 0;
  core::vec2 _from_offset, _offset, _to_offset;
  float _from_angle = 0.0f, _angle = 0.0f, _to_angle = 0.0f;
  core::vec2 _from_factors{1.0f, 1.0f}, _factors{1.0f, 1.0f}, _to_factors{1.0f, 1.0f};
  float _from_alpha = 1.0f, _alpha = 1.0f, _to_alpha = 1.0f;
  float _elapsed = 0.0f;
  float _segment_time = 0.0f;
  bool _reverse = false;
};

}  // namespace zant
