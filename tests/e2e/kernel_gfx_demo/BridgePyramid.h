// A lit pyramid drawn through the 3D device bridge: an OBJ text loaded from memory, a scene
// node drawn with render() alone, a camera on the −z axis looking at the origin and two
// directional lights, in a viewport of its own over a depth-only clear.
#pragma once

#include <vector>

#include "GfxPattern.h"

namespace irr {
class IrrlichtDevice;
namespace scene {
class IMeshSceneNode;
class ICameraSceneNode;
}  // namespace scene
}  // namespace irr

namespace zant::demo {

// Where the demo draws it: white pattern background that holds no probe.
inline constexpr int kPyramidX = 640;
inline constexpr int kPyramidY = 500;
inline constexpr int kPyramidSize = 240;

class CBridgePyramid {
public:
  // Logical viewport of the pyramid's own.
  CBridgePyramid(irr::IrrlichtDevice* device, int x, int y, int size);
  ~CBridgePyramid();
  CBridgePyramid(const CBridgePyramid&) = delete;
  CBridgePyramid& operator=(const CBridgePyramid&) = delete;

  bool IsValid() const { return _node != nullptr; }
  // Inside the caller's scene; the 2D transforms, viewport and render state come back after.
  void Draw(IGraphics& graphics);

  // The four faces' inner points for a pyramid at (x, y, size), and the grey each shows:
  // 255 × the sum of the two lights' max(0, n·(−d)), as Direct3D 9 lights a white diffuse
  // material without ambient.
  static std::vector<PatternProbe> Probes(int x, int y, int size);

private:
  irr::IrrlichtDevice* _device;  // not counted: the graphics device owns it
  irr::scene::IMeshSceneNode* _node = nullptr;
  irr::scene::ICameraSceneNode* _camera = nullptr;
  int _x, _y, _size;
};

}  // namespace zant::demo
