// make_mesh: writes our meshes. "make_mesh --content DIR" writes the committed set;
// "make_mesh SHAPE FILE" one shape (box, pyramid, plane, scroll) at its default size.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "MeshMaker.h"

namespace {

// Binary mode keeps the bytes as made, and closing before the test brings a failed flush to light
// too. The folder has to exist already.
bool WriteMeshFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_mesh: can't write %s\n", path.c_str());
    return false;
  }
  return true;
}

int MakeMeshUsage() {
  std::fprintf(stderr, "usage: make_mesh --content DIR | make_mesh box|pyramid|plane|scroll FILE\n");
  return 2;
}

}  // namespace

// Exits with 0 on success, 1 when a file can't be written and 2 on a wrong command line; an
// unknown shape is turned away before a file is opened.
int main(int argc, char** argv) {
  using namespace zant::mesh;
  if (argc != 3) return MakeMeshUsage();
  const std::string what = argv[1], where = argv[2];
  if (what == "--content") {
    // Stops at the first failure; the meshes written before it stay.
    for (const MeshFile& file : MakeContentMeshes())
      if (!WriteMeshFile(where + "/" + file.name, file.bytes)) return 1;
    return 0;
  }
  std::string bytes;
  if (what == "box")
    bytes = MakeBoxObj(256.0f, 256.0f, 256.0f);
  else if (what == "pyramid")
    bytes = MakePyramidObj(256.0f, 128.0f);
  else if (what == "plane")
    bytes = MakePlaneObj(256.0f, 128.0f);
  else if (what == "scroll")
    bytes = MakeScrollB3d(ScrollShape());
  else
    return MakeMeshUsage();
  return WriteMeshFile(where, bytes) ? 0 : 1;
}
