// A group of graphic objects that acts as one: moving, zooming, turning or fading the
// group carries over to every child, the group updates and draws its children, and play
// requests reach them all. The group is each child's post-effecter: whoever adds a child
// also makes the group its post-effecter (AddChild does not).
//
// Render modes: 0 draws nothing (fully transparent), 1 draws the children directly with
// the group's transparency added to theirs, 2 (render-to-target allowed, children
// transformed, 0 < transparency < 1, two or more children) draws the children into a
// render target during the update and shows it through one sprite, so overlapping
// children fade as one picture. The target keeps coverage alpha and the sprite draws it
// premultiplied: a faded group looks as the same picture drawn directly at its opacity,
// with nothing drawn where no child is. In mode 2 drawing is cut to the group's rect (the
// screen), and after a device reset the target stays empty until the next update.
//
// Update a group only from an update step, never from inside a frame's scene bracket.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/rect.h"
#include "core/vec2.h"
#include "kernel/ITarget.h"
#include "objects/AGfxObject.h"
#include "objects/IPostEffecter.h"

namespace zant {

class CSprite;

class CGfxObjectContainer : public AGfxObject, public IPostEffecter {
public:
  enum render_mode : int { render_nothing = 0, render_direct = 1, render_target = 2 };

  // At (0, 0), transparency, zoom and angle 0, no observer; the rect is the screen.
  CGfxObjectContainer();
  // Same origin, flags, rect, mode and change state; clones of the children, which report
  // to the copy. No target: the copy makes its own when it needs one.
  CGfxObjectContainer(const CGfxObjectContainer& other);
  CGfxObjectContainer& operator=(const CGfxObjectContainer&) = delete;
  // Children that outlive the group stop reporting to it.
  ~CGfxObjectContainer() override;

  // Appends in drawing order; a null child is ignored.
  void AddChild(std::shared_ptr<AGfxObject> child);
  const std::vector<std::shared_ptr<AGfxObject>>& GetChildren() const { return _children; }
  size_t GetChildCount() const { return _children.size(); }
  std::shared_ptr<AGfxObject> GetChild(size_t index) const;

  // The point the children zoom about, in their coordinates; re-applied to every child
  // at once, even during the group's update.
  void SetOrigin(float x, float y);
  const core::vec2& GetOrigin() const { return _origin; }
  // Full composition: zoom about the origin, and the target's offset in mode 2.
  void SetTransformChildren(bool on) { _transform_children = on; }
  bool IsTransformingChildren() const { return _transform_children; }
  // Allows mode 2; true also retries after a target could not be made.
  void SetRenderToTarget(bool on) { _render_to_target = on; }
  bool IsRenderToTarget() const { return _render_to_target; }
  const core::rect& GetRect() const { return _rect; }

  // Chooses the render mode from the transparency, flags and children, and makes or
  // releases the target and its sprite to match.
  void UpdateRenderMode();
  int GetRenderMode() const { return _render_mode; }
  const target_ptr& GetTarget() const { return _target; }
  const std::shared_ptr<CSprite>& GetTargetSprite() const { return _target_sprite; }

  // Every child's Play or Stop; playing while any child is busy.
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override;
  std::shared_ptr<AGfxObject> Clone() const override;
  // Every child restarts, then the group's own effects.
  void Restart() override;

  // The group's transform composed onto a child; reads the group's change state, not
  // change_flags.
  void ApplyPostEffect(AGfxObject* object, EffectState* state, int change_flags) override;

protected:
  void OnPositionChanged() override;
  void OnMoved() override;
  void OnTransparencyChanged() override;
  void OnScaleChanged() override;
  void OnAngleChanged() override;
  void OnUpdate(float dt) override;
  void OnAfterUpdate(float dt) override;
  void OnRender() override;

private:
  // Hands a change kind to the children: outside the group's own update each child is
  // re-applied at once; during it, the children's own passes in OnAfterUpdate apply it.
  void HandChange(int kind);
  void ReapplyChildren();
  void ReleaseTarget();
  // Draws the children into the target (mode 2).
  void RenderToTarget();

  std::vector<std::shared_ptr<AGfxObject>> _children;
  core::vec2 _origin;
  bool _transform_children = false;
  bool _render_to_target = false;
  core::rect _rect;
  int _render_mode = render_direct;
  target_ptr _target;
  std::shared_ptr<CSprite> _target_sprite;
  bool _updating = false;
  int _changing = 0;
};

}  // namespace zant
