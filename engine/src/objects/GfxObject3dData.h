// What a 3D object holds of the 3D scene library; shared by the object and its scroll.
#pragma once

#include <string>
#include <vector>

#include <irrlicht.h>

namespace zant {

class CIrrTexture;

struct GfxObject3dData {
  irr::IrrlichtDevice* device = nullptr;      // not owned
  irr::scene::IAnimatedMesh* mesh = nullptr;  // kept in the scene manager's mesh cache
  irr::scene::IAnimatedMeshSceneNode* node = nullptr;
  irr::scene::IAnimatedMeshSceneNode* reference_node = nullptr;  // a scroll's fitting box; never drawn
  irr::scene::ICameraSceneNode* camera = nullptr;
  irr::scene::ILightSceneNode* light_nodes[2] = {nullptr, nullptr};
  irr::video::SLight lights[2];
  std::vector<CIrrTexture*> wrappers;  // one slot per material; owned references
  float tcoord_scale[2] = {1.0f, 1.0f};
};

// Reads a mesh through the engine's file system and loads it into the scene manager's
// cache under its name; null (logged) when it cannot be read or loaded.
irr::scene::IAnimatedMesh* LoadMesh3d(irr::IrrlichtDevice* device, const std::string& name);

// True while the 3D device the object was built over still exists.
bool IsDevice3dAlive(const GfxObject3dData& data);

}  // namespace zant
