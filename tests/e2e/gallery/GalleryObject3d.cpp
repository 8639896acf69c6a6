#include "GalleryObject3d.h"

#include <irrlicht.h>

#include "gui/CPicture.h"
#include "objects/CGfxObject3d.h"
#include "systems/IControls.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant::gallery {

namespace {

// Degrees the upright axis leans towards the viewer, so the turn shows the sides.
constexpr float kGalleryObjectTilt = 30.0f;

AWidget* CreateGalleryPicture(const CXmlNode& node, IGuiEventReceiver* /*receiver*/) {
  auto* picture = new CPicture(node, nullptr);
  // A half-transparent layer fades as one picture.
  picture->SetRenderToTarget(true);
  return picture;
}

}  // namespace

GalleryObject3d::GalleryObject3d(const CXmlNode& node, IGuiEventReceiver* receiver)
    : CGuiControl(node, receiver, 0, 0) {
  _object = std::make_unique<CGfxObject3d>(node.GetAttribute("mesh"), "", GetX(), GetY(), 0.0f, 0.0f, 0.0f);
  if (GetWidth() > 0.0f && GetHeight() > 0.0f) _object->SetSize(GetWidth(), GetHeight());
  _turn_speed = node.GetAttributeFloat("turn_speed", 0.0f);
}

GalleryObject3d::~GalleryObject3d() = default;

bool GalleryObject3d::OnMoving(float& x, float& y) {
  _object->SetPosition(x, y);
  return true;
}

bool GalleryObject3d::DoUpdate(float dt) {
  _angle = std::fmod(_angle + _turn_speed * dt, 360.0f);
  if (irr::scene::IAnimatedMeshSceneNode* node = _object->GetSceneNode()) {
    node->setRotation(irr::core::vector3df(kGalleryObjectTilt, _angle, 0.0f));
    // The object draws its node by itself, never through the manager's pass that would
    // bring the node's transformation up to date.
    node->updateAbsolutePosition();
  }
  _object->Update(dt);
  return true;
}

void GalleryObject3d::DoRender() { _object->Render(); }

void RegisterGalleryControls() {
  if (!engine::controls.IsAlive()) return;
  engine::controls->RegisterControlType("OBJECT3D", &GuiControlCreator<GalleryObject3d>::Create);
  engine::controls->RegisterControlType("PICTURE", &CreateGalleryPicture);
}

}  // namespace zant::gallery
