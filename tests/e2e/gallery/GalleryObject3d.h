// OBJECT3D, a control type of the gallery's own: a mesh (`mesh`, a file name) shown by a
// 3D object in the control's rectangle (`left`, `top`, `width`, `height`), turning about
// its upright axis (leant towards the viewer) at `turn_speed` degrees a second. Layouts have no 3D control of the
// engine's; the gallery's 3D page needs one.
#pragma once

#include <memory>

#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {
class CGfxObject3d;
}

namespace zant::gallery {

class GalleryObject3d : public CGuiControl, public GuiControlCreator<GalleryObject3d> {
public:
  GalleryObject3d(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~GalleryObject3d() override;

  CGfxObject3d* GetObject() const { return _object.get(); }

protected:
  bool OnMoving(float& x, float& y) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  std::unique_ptr<CGfxObject3d> _object;
  float _turn_speed = 0.0f;
  float _angle = 0.0f;
};

// Registers OBJECT3D and PICTURE (a layered picture, its Layer children as a picture's)
// with the controls registry.
void RegisterGalleryControls();

}  // namespace zant::gallery
