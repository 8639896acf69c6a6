#include "BridgePyramid.h"

#include <irrlicht.h>

namespace zant::demo {

namespace {

// The scene library reads OBJ as right-handed and mirrors x into its left-handed space, so
// x is written negated here. Normals are unit length: Direct3D lights them as they are. In the library's space: apex
// (0, 0, −1) towards the camera, base corners (±1, ±1, 0), so every side rises at 45°; flat face normals; the base
// faces away and is culled.
constexpr char kPyramidObj[] =
    "v 0 0 -1\nv -1 -1 0\nv -1 1 0\nv 1 1 0\nv 1 -1 0\n"
    "vn -0.70710678 0 -0.70710678\nvn 0.70710678 0 -0.70710678\nvn 0 0.70710678 -0.70710678\n"
    "vn 0 -0.70710678 -0.70710678\nvn 0 0 1\n"
    "f 1//1 2//1 3//1\nf 1//2 4//2 5//2\nf 1//3 3//3 4//3\nf 1//4 5//4 2//4\n"
    "f 2//5 5//5 4//5\nf 2//5 4//5 3//5\n";

// The two directional lights of the 3D objects: white diffuse, black ambient.
irr::video::SLight PyramidLight(irr::core::vector3df direction) {
  irr::video::SLight light;
  light.Type = irr::video::ELT_DIRECTIONAL;
  light.DiffuseColor = irr::video::SColorf(1, 1, 1, 1);
  light.AmbientColor = irr::video::SColorf(0, 0, 0, 1);
  light.SpecularColor = irr::video::SColorf(0, 0, 0, 1);
  light.Direction = direction.normalize();
  return light;
}

}  // namespace

CBridgePyramid::CBridgePyramid(irr::IrrlichtDevice* device, int x, int y, int size)
    : _device(device), _x(x), _y(y), _size(size) {
  if (!_device) return;
  irr::scene::ISceneManager* scene = _device->getSceneManager();
  irr::io::IReadFile* file = _device->getFileSystem()->createMemoryReadFile(
      const_cast<char*>(kPyramidObj), static_cast<irr::s32>(sizeof(kPyramidObj) - 1), "bridge_pyramid.obj", false);
  irr::scene::IAnimatedMesh* mesh = file ? scene->getMesh(file) : nullptr;
  if (file) file->drop();
  if (!mesh) return;
  _node = scene->addMeshSceneNode(mesh->getMesh(0));
  _node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
  _node->getMaterial(0).DiffuseColor = irr::video::SColor(255, 255, 255, 255);
  _node->getMaterial(0).AmbientColor = irr::video::SColor(255, 255, 255, 255);
  _camera = scene->addCameraSceneNode(nullptr, {0, 0, -3}, {0, 0, 0}, -1, false);
  _camera->setAspectRatio(1.0f);
}

CBridgePyramid::~CBridgePyramid() {
  if (_node) _node->remove();
  if (_camera) _camera->remove();
}

void CBridgePyramid::Draw(IGraphics& graphics) {
  if (!_node) return;
  const RenderState saved = graphics.GetCurrentRenderState();
  irr::video::IVideoDriver* driver = _device->getVideoDriver();
  driver->setViewPort(irr::core::rect<irr::s32>(_x, _y, _x + _size, _y + _size));
  graphics.Clear(0, 2);
  driver->beginScene(false, false);
  _camera->render();
  driver->deleteAllDynamicLights();
  driver->addDynamicLight(PyramidLight({2.0f, 0.5f, 1.0f}));
  driver->addDynamicLight(PyramidLight({-1.0f, -1.0f, 1.0f}));
  _node->render();
  driver->endScene();
  driver->deleteAllDynamicLights();
  // A full-screen viewport brings the 2D transforms back; the 2D record sends lighting,
  // z test and culling back off.
  graphics.SetViewport(0, 0, 0, 0);
  graphics.ApplyRenderState(saved);
}

std::vector<PatternProbe> CBridgePyramid::Probes(int x, int y, int size) {
  const int cx = x + size / 2, cy = y + size / 2, d = size * 15 / 100;
  return {{"pyramid-right", cx + d, cy, 208, 208, 208, 3},
          {"pyramid-left", cx - d, cy, 236, 236, 236, 3},
          {"pyramid-up", cx, cy - d, 248, 248, 248, 3},
          {"pyramid-down", cx, cy + d, 118, 118, 118, 3}};
}

}  // namespace zant::demo
