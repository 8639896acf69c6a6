// make_mesh: what the 3D scene library loads from our meshes is what was intended (the
// committed content is compared with the tool by the content check's suite).
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <irrlicht.h>

#include "MeshMaker.h"

namespace zant::mesh {
namespace {

class MeshLoadBack : public ::testing::Test {
protected:
  MeshLoadBack() {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_NULL;
    params.LoggingLevel = irr::ELL_NONE;
    _device = irr::createDeviceEx(params);
  }
  ~MeshLoadBack() override {
    if (_device) _device->drop();
  }

  irr::scene::IAnimatedMesh* Load(const std::string& bytes, const char* name) {
    irr::io::IReadFile* file = _device->getFileSystem()->createMemoryReadFile(
        const_cast<char*>(bytes.data()), static_cast<irr::s32>(bytes.size()), name, false);
    irr::scene::IAnimatedMesh* mesh = _device->getSceneManager()->getMesh(file);
    file->drop();
    return mesh;
  }

  irr::IrrlichtDevice* _device = nullptr;
};

irr::u32 VertexCount(irr::scene::IMesh* mesh) {
  irr::u32 count = 0;
  for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b) count += mesh->getMeshBuffer(b)->getVertexCount();
  return count;
}

// Every triangle's vertex normals are unit length and equal its winding's normal: the front
// face (clockwise from the camera) is the side the normal points to.
void ExpectFlatFrontNormals(irr::scene::IMesh* mesh, float tolerance) {
  for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
    irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
    const irr::u16* indices = buffer->getIndices();
    for (irr::u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3) {
      const irr::core::triangle3df triangle(buffer->getPosition(indices[i]), buffer->getPosition(indices[i + 1]),
                                            buffer->getPosition(indices[i + 2]));
      const irr::core::vector3df geometric = triangle.getNormal().normalize();
      for (int k = 0; k < 3; ++k) {
        const irr::core::vector3df normal = buffer->getNormal(indices[i + k]);
        EXPECT_NEAR(normal.getLength(), 1.0f, 1e-3f) << "buffer " << b << " index " << i + k;
        EXPECT_NEAR(normal.dotProduct(geometric), 1.0f, tolerance) << "buffer " << b << " index " << i + k;
      }
    }
  }
}

void ExpectBox(const irr::core::aabbox3df& box, irr::core::vector3df min, irr::core::vector3df max) {
  EXPECT_NEAR(box.MinEdge.X, min.X, 1e-3f);
  EXPECT_NEAR(box.MinEdge.Y, min.Y, 1e-3f);
  EXPECT_NEAR(box.MinEdge.Z, min.Z, 1e-3f);
  EXPECT_NEAR(box.MaxEdge.X, max.X, 1e-3f);
  EXPECT_NEAR(box.MaxEdge.Y, max.Y, 1e-3f);
  EXPECT_NEAR(box.MaxEdge.Z, max.Z, 1e-3f);
}

struct StaticMeshCase {
  const char* name;
  std::string bytes;
  irr::core::vector3df min, max;
  irr::u32 vertices;
};

TEST_F(MeshLoadBack, StaticMeshesLoadAsIntended) {
  ASSERT_NE(_device, nullptr);
  const StaticMeshCase cases[] = {
      // The reader joins corners that agree in position, uv and normal.
      {"box.obj", MakeBoxObj(256, 128, 64), {-128, -64, -32}, {128, 64, 32}, 24},
      {"pyramid.obj", MakePyramidObj(256, 128), {-128, -128, -128}, {128, 128, 0}, 16},
      {"plane.obj", MakePlaneObj(256, 128), {-128, -64, 0}, {128, 64, 0}, 4},
      {"grid.obj", MakePlaneObj(256, 128, 40, 25), {-128, -64, 0}, {128, 64, 0}, 41 * 26},
  };
  for (const StaticMeshCase& c : cases) {
    SCOPED_TRACE(c.name);
    irr::scene::IAnimatedMesh* mesh = Load(c.bytes, c.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getFrameCount(), 1u);
    EXPECT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(VertexCount(mesh), c.vertices);
    ExpectBox(mesh->getBoundingBox(), c.min, c.max);
    ExpectFlatFrontNormals(mesh, 1e-4f);
  }
}

TEST_F(MeshLoadBack, PyramidSidesRiseAtFortyFiveDegreesTowardsTheCamera) {
  irr::scene::IAnimatedMesh* mesh = Load(MakePyramidObj(256, 128), "pyramid45.obj");
  ASSERT_NE(mesh, nullptr);
  irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
  // Normals of the sides as the camera sees them: right, left, up, down; the base faces away.
  int right = 0, left = 0, up = 0, down = 0, back = 0;
  const float h = 0.70710678f;
  for (irr::u32 i = 0; i < buffer->getVertexCount(); ++i) {
    const irr::core::vector3df n = buffer->getNormal(i);
    if (n.equals({h, 0, -h}, 1e-4f)) ++right;
    if (n.equals({-h, 0, -h}, 1e-4f)) ++left;
    if (n.equals({0, h, -h}, 1e-4f)) ++up;
    if (n.equals({0, -h, -h}, 1e-4f)) ++down;
    if (n.equals({0, 0, 1}, 1e-4f)) ++back;
  }
  EXPECT_EQ(right, 3);
  EXPECT_EQ(left, 3);
  EXPECT_EQ(up, 3);
  EXPECT_EQ(down, 3);
  EXPECT_EQ(back, 4);
}

TEST_F(MeshLoadBack, PlaneTextureTopLeftIsAtTheTopLeft) {
  irr::scene::IAnimatedMesh* mesh = Load(MakePlaneObj(256, 128), "plane_uv.obj");
  ASSERT_NE(mesh, nullptr);
  irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
  for (irr::u32 i = 0; i < buffer->getVertexCount(); ++i) {
    const irr::core::vector3df p = buffer->getPosition(i);
    const irr::core::vector2df uv = buffer->getTCoords(i);
    EXPECT_NEAR(uv.X, (p.X + 128) / 256, 1e-5f);
    EXPECT_NEAR(uv.Y, (64 - p.Y) / 128, 1e-5f);
  }
}

TEST_F(MeshLoadBack, ScrollUnrollsIntoTheFlatSheet) {
  const ScrollShape shape;
  irr::scene::IAnimatedMesh* mesh = Load(MakeScrollB3d(shape), "scroll_test.b3d");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->getFrameCount(), 30u);
  EXPECT_EQ(mesh->getMeshBufferCount(), 2u);
  EXPECT_EQ(VertexCount(mesh), 2u * 2u * 33u);
  for (irr::u32 b = 0; b < 2; ++b) {
    const irr::video::SMaterial& material = mesh->getMeshBuffer(b)->getMaterial();
    EXPECT_EQ(material.DiffuseColor, irr::video::SColor(255, 255, 255, 255)) << b;
  }

  // The last frame is the flat sheet with the overlay a hair in front, and so is the
  // object's last step (a sixteenth of a frame before the count).
  EXPECT_NEAR(mesh->getMesh(29)->getMeshBuffer(0)->getBoundingBox().MaxEdge.X, 128.0f, 1e-3f);
  irr::scene::IMesh* flat = mesh->getMesh(29);
  ExpectBox(static_cast<irr::scene::ISkinnedMesh*>(mesh)->getMesh(29)->getBoundingBox(),
            {-128, -64, -shape.overlay_gap}, {128, 64, 0});
  ExpectBox(flat->getMeshBuffer(0)->getBoundingBox(), {-128, -64, 0}, {128, 64, 0});
  ExpectBox(flat->getMeshBuffer(1)->getBoundingBox(), {-128, -64, -shape.overlay_gap}, {128, 64, -shape.overlay_gap});
  ExpectFlatFrontNormals(flat, 1e-4f);
  irr::scene::IMeshBuffer* sheet = flat->getMeshBuffer(0);
  for (irr::u32 i = 0; i < sheet->getVertexCount(); ++i) {
    const irr::core::vector3df p = sheet->getPosition(i);
    EXPECT_NEAR(sheet->getTCoords(i).X, (p.X + 128) / 256, 1e-5f);
    EXPECT_NEAR(sheet->getTCoords(i).Y, (64 - p.Y) / 128, 1e-5f);
  }

  // A middle frame: every column edge stands where its pose says, turned with it, and the
  // roll never leaves the flat sheet's area nor comes in front of it.
  const int frame = 14;
  irr::scene::IMeshBuffer* curled = mesh->getMesh(frame)->getMeshBuffer(0);
  for (irr::u32 i = 0; i < curled->getVertexCount(); ++i) {
    // The reader orders vertices as the triangles use them; u tells the column edge.
    const int edge = static_cast<int>(std::lround(curled->getTCoords(i).X * static_cast<float>(shape.columns)));
    const ScrollColumnPose pose = ScrollPose(shape, edge, frame);
    const irr::core::vector3df p = curled->getPosition(i);
    EXPECT_NEAR(p.X, pose.x, 1e-2f) << i;
    EXPECT_NEAR(p.Z, pose.z, 1e-2f) << i;
    EXPECT_NEAR(std::fabs(p.Y), 64.0f, 1e-3f) << i;
    const irr::core::vector3df n = curled->getNormal(i);
    EXPECT_NEAR(n.X, std::sin(pose.angle), 1e-3f) << i;
    EXPECT_NEAR(n.Z, -std::cos(pose.angle), 1e-3f) << i;
    EXPECT_LE(p.X, 128.0f);
    EXPECT_GE(p.Z, -1e-3f);
  }
  // Curved, the sheet still shows its front where its normals point.
  for (irr::u32 i = 0; i + 2 < curled->getIndexCount(); i += 3) {
    const irr::u16* indices = curled->getIndices();
    const irr::core::triangle3df triangle(curled->getPosition(indices[i]), curled->getPosition(indices[i + 1]),
                                          curled->getPosition(indices[i + 2]));
    EXPECT_GT(triangle.getNormal().normalize().dotProduct(curled->getNormal(indices[i])), 0.8f) << i;
  }
  // The first frame is all roll.
  const irr::core::aabbox3df rolled = mesh->getMesh(0)->getMeshBuffer(0)->getBoundingBox();
  EXPECT_LT(rolled.MaxEdge.X - rolled.MinEdge.X, 2 * shape.radius + 1);
}

TEST(MakeMesh, WritesTheSameBytesOnEveryRun) {
  const std::vector<MeshFile> first = MakeContentMeshes(), second = MakeContentMeshes();
  ASSERT_EQ(first.size(), 4u);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].name;
}

}  // namespace
}  // namespace zant::mesh
