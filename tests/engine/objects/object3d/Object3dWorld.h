// The 3D objects' world for tests: the bridge device over a graphics double, published
// through kernel::graphics and kernel::graphics3d, an in-memory file system holding our
// tool's meshes, and the engine log recorded.
#pragma once

#include <memory>
#include <string>

#include <irrlicht.h>

#include "kernel/IGraphics3d.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingGraphics.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"

namespace zant::test {

class Object3dWorld {
public:
  // recording: test::RecordingGraphics (the engine-level calls kept); otherwise the real
  // graphics device on the recording back end with the bridge's factory registered.
  explicit Object3dWorld(bool recording);
  ~Object3dWorld();
  Object3dWorld(const Object3dWorld&) = delete;
  Object3dWorld& operator=(const Object3dWorld&) = delete;

  irr::IrrlichtDevice* device() const;
  irr::scene::ISceneManager* scene() const { return device()->getSceneManager(); }
  IGraphics& graphics() const;
  RecordingGraphics& recording() { return _recording; }
  void AddFile(const std::string& name, const std::string& bytes) { _fs->files[name] = bytes; }
  bool Logged(const std::string& kind, const std::string& text) const;
  size_t RootChildren() const { return scene()->getRootSceneNode()->getChildren().getSize(); }
  // Drops the 3D device (and the graphics), as an engine shutdown would.
  void Shutdown();

  // A mesh of ten frames, box (-128, -64, -10)..(128, 64, 10), put into the mesh cache
  // under name (and a file of that name, so the object's read succeeds).
  void AddTenFrameMesh(const std::string& name);

  ScopedRecordingLog log;

private:
  ScopedMemoryFileSystem _fs;
  RecordingGraphics _recording;
  bool _recording_alive = true;
  std::unique_ptr<IGraphics3d> _graphics3d;
  bool _graphics3d_alive = true;
  std::unique_ptr<ScopedHeadlessGraphics> _headless;
};

// An engine texture's reference count, left as it was.
int References(ITexture* texture);

}  // namespace zant::test
