/*
 * Builds a 3D object stretched to a wanted size in pixels. The constructor scales the mesh's
 * texture coordinates, centres the object on the screen, then projects the bounding box of a
 * reference mesh and derives the node's x and y scale from the distance between its corners. The
 * texture scaling alters the mesh itself, so the destructor applies the inverse. The steps depend
 * on their order, as the projection uses the position set just before it.
 */
#include "objects/CScroll3d.h"

#include <cmath>

#include "kernel/kernel.h"
#include "objects/GfxObject3dData.h"

namespace zant {

namespace {

struct ScrollScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
  float depth = 0.0f;
};

// The scroll's own projection: through the camera's world transform (not its view), with
// the corner's z negated. For a box centred on the origin in x and y it equals the true
// projection.
bool ProjectScrollCorner(const irr::core::vector3df& p, const irr::core::matrix4& m, const irr::core::matrix4& proj,
                         const irr::core::rect<irr::s32>& viewport, ScrollScreenPoint& out) {
  // Irrlicht matrices multiply row vectors, so the translation sits in elements 12 to 14.
  const float ex = p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12];
  const float ey = p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13];
  const float ez = p.X * m[2] + p.Y * m[6] + p.Z * m[10] + m[14];
  const float ew = p.X * m[3] + p.Y * m[7] + p.Z * m[11] + m[15];
  const float qx = ex * proj[0] + ey * proj[4] + ez * proj[8] + ew * proj[12];
  const float qy = ex * proj[1] + ey * proj[5] + ez * proj[9] + ew * proj[13];
  const float qz = ex * proj[2] + ey * proj[6] + ez * proj[10] + ew * proj[14];
  // The divisor is the negated depth after the first transform, not a projected w. A corner at
  // depth 0 has no screen place and is refused.
  const float s = -ez;
  if (s == 0.0f) return false;
  // The viewport holds x, y, width and height in its four fields.
  out.x = static_cast<float>(viewport.UpperLeftCorner.X) +
          (qx / s * 0.5f + 0.5f) * static_cast<float>(viewport.LowerRightCorner.X);
  out.y = static_cast<float>(viewport.UpperLeftCorner.Y) +
          (qy / s * 0.5f + 0.5f) * static_cast<float>(viewport.LowerRightCorner.Y);
  out.depth = (qz / s + 1.0f) * 0.5f;
  return true;
}

// width / span, or 1 where the span gives no usable scale.
float ScrollAxisScale(int width, bool projected, float from, float to) {
  // A width of 400 over corners at 100 and 300 gives 2. The sign is kept, so corners in reverse
  // order give a negative scale. The quotient may be infinite or NaN here; the next line turns
  // those into 1.
  const float scale = static_cast<float>(width) / (to - from);
  return projected && to != from && std::isfinite(scale) && scale != 0.0f ? scale : 1.0f;
}

// An int of a float, truncated; 0 for what does not fit.
int ScrollTruncated(float value) {
  // The bound lies below the largest int, which keeps the cast defined. Fractions are cut towards
  // zero: -3.7 gives -3.
  return std::isfinite(value) && std::fabs(value) < 2.0e9f ? static_cast<int>(value) : 0;
}

}  // namespace

CScroll3d::CScroll3d(const std::string& mesh_file, const std::string& frame_file, const std::string& reference_file,
                     int texture_width, int texture_height, int width, int height)
    : CGfxObject3d(mesh_file, frame_file, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f) {
  SetVisible(false);
  GfxObject3dData& irr = *_irr;
  if (!irr.node) return;
  irr::scene::ISceneManager* scene = irr.device->getSceneManager();

  // A scale of 0 (or its inverse) would poison the cached mesh for good.
  if (width > 0 && height > 0 && texture_width > 0 && texture_height > 0) {
    // A wanted width of 512 over a texture width of 128 gives 4, so the coordinates run four times
    // as far and the texture keeps its pixel size instead of stretching.
    irr.tcoord_scale[0] = static_cast<float>(width) / static_cast<float>(texture_width);
    irr.tcoord_scale[1] = static_cast<float>(height) / static_cast<float>(texture_height);
  }
  scene->getMeshManipulator()->scaleTCoords(irr.mesh, irr::core::vector2df(irr.tcoord_scale[0], irr.tcoord_scale[1]),
                                            1);

  const int screen_width = kernel::graphics.IsAlive() ? kernel::graphics->GetWidth() : 0;
  const int screen_height = kernel::graphics.IsAlive() ? kernel::graphics->GetHeight() : 0;
  // Centres the object on whole pixels: a screen width of 1025 and a base width of 300 give 362.5,
  // cut to 362. Without the graphics service the screen counts as 0 by 0.
  SetPosition(static_cast<float>(ScrollTruncated((static_cast<float>(screen_width) - GetBaseWidth()) * 0.5f)),
              static_cast<float>(ScrollTruncated((static_cast<float>(screen_height) - GetBaseHeight()) * 0.5f)));

  // Set before the reference is loaded, so that a failed load leaves a neutral scale.
  _node_scale[0] = _node_scale[1] = _node_scale[2] = 1.0f;
  irr::scene::IAnimatedMesh* reference = LoadMesh3d(irr.device, reference_file);
  if (!reference) return;
  irr.reference_node =
      scene->addAnimatedMeshSceneNode(reference, nullptr, -1, irr::core::vector3df(0, 0, 0),
                                      irr::core::vector3df(0, 0, 0), irr::core::vector3df(1, 1, 1), false);

  const irr::core::matrix4& proj = irr.camera->getProjectionMatrix();
  const irr::core::matrix4 m =
      irr.camera->getAbsoluteTransformation() * irr.reference_node->getAbsoluteTransformation();
  const irr::core::aabbox3df box = irr.reference_node->getTransformedBoundingBox();
  const irr::core::vector3df a(box.MinEdge.X, box.MinEdge.Y, -box.MinEdge.Z);
  const irr::core::vector3df b(box.MaxEdge.X, box.MaxEdge.Y, -box.MaxEdge.Z);
  // Filled as x, y, width and height, the layout ProjectScrollCorner expects, not as two corners.
  const irr::core::rect<irr::s32> viewport(ScrollTruncated(GetX()), ScrollTruncated(GetY()),
                                           ScrollTruncated(GetBaseWidth()), ScrollTruncated(GetBaseHeight()));
  ScrollScreenPoint sa, sb;
  const bool projected = ProjectScrollCorner(a, m, proj, viewport, sa) && ProjectScrollCorner(b, m, proj, viewport, sb);
  // If either corner fails to project, both axes fall back to 1. The z scale stays 1 in any case.
  _node_scale[0] = ScrollAxisScale(width, projected, sa.x, sb.x);
  _node_scale[1] = ScrollAxisScale(height, projected, sa.y, sb.y);
  irr.node->setScale(irr::core::vector3df(_node_scale[0], _node_scale[1], _node_scale[2]));
  // Irrlicht otherwise refreshes the absolute transform only when the scene is next animated.
  irr.node->updateAbsolutePosition();
}

CScroll3d::~CScroll3d() {
  GfxObject3dData& irr = *_irr;
  if (!irr.mesh || !IsDevice3dAlive(irr)) return;
  // Undoes the constructor's scaling, a factor of 4 with one of 0.25, so the next user of the
  // cached mesh does not start from scaled coordinates. This needs the device alive, as the
  // manipulator is reached through it.
  irr.device->getSceneManager()->getMeshManipulator()->scaleTCoords(
      irr.mesh, irr::core::vector2df(1.0f / irr.tcoord_scale[0], 1.0f / irr.tcoord_scale[1]), 1);
}

}  // namespace zant
