// A graphic object that shows an animated mesh of the 3D scene library, lit by two
// directional lights and seen through its own camera, inside its screen rectangle: it
// moves, zooms and fades like a sprite. Its nodes, camera and lights live in the 3D
// device's shared scene manager from construction to destruction; it draws them one by
// one, never through the manager's own pass, so nothing is registered per frame.
//
// A mesh that cannot be read or loaded makes an inert object (logged): no nodes, nothing
// drawn, textures ignored; its frame state still plays, so callers waiting for the end of
// an animation are not held up.
#pragma once

#include <memory>
#include <string>

#include "kernel/ITexture.h"
#include "objects/AGfxObject.h"

namespace irr::scene {
class IAnimatedMeshSceneNode;
class ICameraSceneNode;
}  // namespace irr::scene

namespace zant {

class FrameAnimationState;
struct GfxObject3dData;

class CGfxObject3d : public AGfxObject {
public:
  // frame_file, when given, names a mesh whose box frames the camera instead of the shown
  // mesh's own; it is not drawn.
  CGfxObject3d(const std::string& mesh_file, const std::string& frame_file, float x, float y, float transparency,
               float zoom_x, float zoom_y);
  // Removes the nodes, camera and lights from the scene manager. After the 3D device is
  // gone it touches nothing of it.
  ~CGfxObject3d() override;

  // Material index of the mesh shows the texture in its first layer; an index that is not a
  // material is ignored.
  void SetTexture(unsigned index, texture_ptr texture);

  void SetAnimationMode(int flags);
  // The shown frame of the frame state (16 per mesh frame), wrapped into its count.
  void SetFrame(unsigned frame);
  // Starts from the start frame; a pause is left only this way.
  void PlayAnimation();
  void PauseAnimation();
  float GetAnimationDuration() const;
  // The frame state's current frame; 0 without a state.
  unsigned GetFrame() const;
  // Plays and is not paused.
  bool IsAnimationPlaying() const;
  bool IsAnimationPaused() const;

  // The frame state is not the object's play state.
  bool IsPlaying() const override { return false; }
  // A 3D object cannot be copied.
  std::shared_ptr<AGfxObject> Clone() const override { return nullptr; }

  // Null for an inert object.
  irr::scene::IAnimatedMeshSceneNode* GetSceneNode() const;
  irr::scene::ICameraSceneNode* GetCamera() const;
  // The frame state, or null before one is needed.
  const FrameAnimationState* GetFrameState() const { return _frame_state.get(); }
  // The scale a scroll gave the mesh node (x, y, 1); zero otherwise.
  const float* GetNodeScale() const { return _node_scale; }
  // The texture coordinate scale applied to the cached mesh; (1, 1) unless a scroll set it.
  float GetTexCoordScaleX() const;
  float GetTexCoordScaleY() const;

protected:
  void OnTransparencyChanged() override;
  void OnUpdate(float dt) override;
  void OnRender() override;

  std::shared_ptr<GfxObject3dData> _irr;
  float _node_scale[3] = {0.0f, 0.0f, 0.0f};

private:
  // Made on demand (30 frames at 30 per second) when missing.
  FrameAnimationState& State();

  std::unique_ptr<FrameAnimationState> _frame_state;
};

// The angle brought into 0..360 (360 stays 360).
float WrapAngle(float degrees);

}  // namespace zant
