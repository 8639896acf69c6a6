// A 3D object fitted to a size in pixels and centred on the screen: the game's rolling
// scroll. Its texture is width × height of a texture_width × texture_height engine
// texture; the mesh's texture coordinates are scaled to that part for the scroll's life.
//
// The scene library caches meshes by file name, so scrolls alive over one mesh file share
// its coordinates: their factors multiply, and each destructor takes back its own.
#pragma once

#include <string>

#include "objects/CGfxObject3d.h"

namespace zant {

class CScroll3d : public CGfxObject3d {
public:
  // reference_file names a mesh whose box, as the camera sees it, is made to cover
  // width × height pixels. Built invisible.
  CScroll3d(const std::string& mesh_file, const std::string& frame_file, const std::string& reference_file,
            int texture_width, int texture_height, int width, int height);
  ~CScroll3d() override;
};

}  // namespace zant
