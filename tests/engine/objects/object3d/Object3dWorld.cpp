/*
 * Sets up the 3D device that object tests draw with and publishes it through kernel::graphics3d.
 * The constructor first fills the in-memory file system with generated meshes, then takes one of
 * two paths: a device created directly over the recording double, or the headless graphics with
 * the 3D bridge switched on beforehand. Shutdown unwinds whichever path was taken, and the
 * destructor runs it again. The device and scene accessors go through the published pointer, so
 * they are for use before Shutdown.
 */
#include "Object3dWorld.h"

#include "MeshMaker.h"
#include "kernel/Kernel.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/graphics3d/impl/CGraphics3d.h"
#include "kernel/kernel.h"

namespace zant::test {

Object3dWorld::Object3dWorld(bool recording) {
  for (const mesh::MeshFile& file : mesh::MakeContentMeshes()) AddFile(std::string("Meshes/") + file.name, file.bytes);
  if (recording) {
    kernel::graphics.Set(core::singleton_ptr<IGraphics>(&_recording, &_recording_alive));
    _graphics3d = kernel_impl::CreateGraphics3d(1024, 768, 32, _recording);
    kernel::graphics3d.Set(core::singleton_ptr<IGraphics3d>(_graphics3d.get(), &_graphics3d_alive));
  } else {
    UseGraphics3dBridge(true);
    _headless = std::make_unique<ScopedHeadlessGraphics>();
    _headless->device().SetRecording(false);
    kernel::graphics3d.Set(kernel_impl::CDx9Graphics::Instance()->GetGraphics3d());
  }
}

Object3dWorld::~Object3dWorld() { Shutdown(); }

// The published pointer goes first, so nobody reaches the device through it during destruction. A
// repeated call finds both owners empty and skips the branches.
void Object3dWorld::Shutdown() {
  kernel::graphics3d.Reset();
  if (_graphics3d) {
    _graphics3d.reset();
    kernel::graphics.Reset();
  }
  if (_headless) {
    _headless.reset();
    UseGraphics3dBridge(false);
  }
}

irr::IrrlichtDevice* Object3dWorld::device() const { return kernel::graphics3d->GetDevice(); }

IGraphics& Object3dWorld::graphics() const { return *kernel::graphics.Get(); }

bool Object3dWorld::Logged(const std::string& kind, const std::string& text) const {
  for (const LogEntry& entry : const_cast<ScopedRecordingLog&>(log).log().Entries())
    if (entry.kind == kind && entry.text.find(text) != std::string::npos) return true;
  return false;
}

void Object3dWorld::AddTenFrameMesh(const std::string& name) {
  auto* animated = new irr::scene::SAnimatedMesh();
  for (int frame = 0; frame < 10; ++frame) {
    auto* buffer = new irr::scene::SMeshBuffer();
    const float corners[2][3] = {{-128, -64, -10}, {128, 64, 10}};
    // Three vertices span the whole box: i = 0, 1, 2 gives (-128, -64, -10), (128, -64, 10) and
    // (-128, 64, -10).
    for (int i = 0; i < 3; ++i)
      buffer->Vertices.push_back(irr::video::S3DVertex(corners[i & 1][0], corners[(i >> 1) & 1][1], corners[i & 1][2],
                                                       0, 0, -1, irr::video::SColor(255, 255, 255, 255), 0, 0));
    for (irr::u16 index : {0, 1, 2}) buffer->Indices.push_back(index);
    buffer->recalculateBoundingBox();
    auto* mesh = new irr::scene::SMesh();
    mesh->addMeshBuffer(buffer);
    // The mesh took its own reference, so dropping the creator's leaves the mesh as sole owner.
    buffer->drop();
    mesh->recalculateBoundingBox();
    animated->addMesh(mesh);
    mesh->drop();
  }
  animated->recalculateBoundingBox();
  scene()->getMeshCache()->addMesh(name.c_str(), animated);
  animated->drop();
  AddFile(name, "cached");
}

int References(ITexture* texture) {
  texture->AddRef();
  return texture->Release();
}

}  // namespace zant::test
