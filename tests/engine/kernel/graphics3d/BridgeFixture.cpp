/*
 * Creates the bridge device over the recording graphics, releases it again, and makes geometry
 * whose values tell which vertex they came from.
 */
#include "BridgeFixture.h"

#include "kernel/graphics3d/impl/CreateDevice3d.h"

namespace zant::test {

BridgeFixture::BridgeFixture() {
  _device = kernel_impl::createDevice(irr::core::dimension2d<irr::u32>(800, 600), 32, &graphics);
  _driver = static_cast<irr::video::CZantDriver*>(_device->getVideoDriver());
}

BridgeFixture::~BridgeFixture() {
  // The driver belongs to the device and goes with it, so it is not dropped separately.
  if (_device) _device->drop();
}

bool BridgeFixture::Logged(const std::string& kind, const std::string& text) {
  for (const LogEntry& entry : log.log().Entries())
    if (entry.kind == kind && entry.text.find(text) != std::string::npos) return true;
  return false;
}

std::vector<irr::video::S3DVertex> NumberedVertices(irr::u32 count) {
  std::vector<irr::video::S3DVertex> vertices;
  for (irr::u32 i = 0; i < count; ++i) {
    const float f = static_cast<float>(i);
    // Vertex 2, for example, gets position (2, 4, 6) and u 0.2.
    vertices.emplace_back(f, 2 * f, 3 * f, 1.0f, 0.0f, 0.0f, irr::video::SColor(255, 255, 0, 0), f / 10, 1.0f);
  }
  return vertices;
}

std::vector<irr::u16> SequentialIndices(irr::u32 triangles, irr::u32 vertex_count) {
  std::vector<irr::u16> indices;
  // Two triangles over four vertices give 0, 1, 2, 3, 0, 1; vertex_count must not be zero when
  // there are triangles.
  for (irr::u32 i = 0; i < 3 * triangles; ++i) indices.push_back(static_cast<irr::u16>(i % vertex_count));
  return indices;
}

}  // namespace zant::test
