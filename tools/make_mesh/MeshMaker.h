// Meshes of our own for the 3D objects, written the same byte for byte on every run.
// Shapes are described in the 3D scene library's space (left-handed, y up, the camera on
// the negative z side looking towards +z); the writers convert to each file's axes.
// Static meshes are OBJ without materials, the scroll is B3D with bones.
#pragma once

#include <string>
#include <vector>

namespace zant::mesh {

// A box centred on the origin, flat face normals pointing out.
std::string MakeBoxObj(float width, float height, float depth);
// A square pyramid: base width × width at z = 0, apex at z = -height towards the camera,
// flat face normals. The base faces away from the camera.
std::string MakePyramidObj(float width, float height);
// A flat sheet width × height at z = 0 facing the camera, centred on the origin, split
// into columns × rows quads; uv (0, 0) at the top left.
std::string MakePlaneObj(float width, float height, int columns = 1, int rows = 1);

struct ScrollShape {
  float width = 256.0f;  // of the flat sheet, centred on the origin
  float height = 128.0f;
  int columns = 32;           // one bone per column edge
  int frames = 30;            // from rolled up (first) to flat (last)
  float radius = 20.0f;       // of the roll's outer turn
  float overlay_gap = 0.25f;  // the overlay's distance in front of the sheet
};

// A sheet that unrolls from a roll at its right edge into the flat sheet over the frames;
// the roll lies behind the sheet's plane.
// Material 0 is the sheet, material 1 an overlay of the same size a hair in front; both
// have white diffuse brushes and the sheet's uv.
std::string MakeScrollB3d(const ScrollShape& shape);

// Where a column of the scroll stands in a frame: position (x, z) in the library's space
// and the angle its tangent is turned by away from the camera (the tangent is (cos a, 0, sin a)
// and the printed side's normal (sin a, 0, -cos a)).
struct ScrollColumnPose {
  float x = 0.0f;
  float z = 0.0f;
  float angle = 0.0f;
};
ScrollColumnPose ScrollPose(const ScrollShape& shape, int column, int frame);

// The committed content: data/Meshes/<name> for each of our meshes.
struct MeshFile {
  const char* name;
  std::string bytes;
};
// scroll.b3d, scroll_frame.obj, scroll_plane.obj, pyramid.obj.
std::vector<MeshFile> MakeContentMeshes();

}  // namespace zant::mesh
