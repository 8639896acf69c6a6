// A bridge device over a recording graphics double, with the engine log recorded.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <irrlicht.h>

#include "kernel/ITextureWrapper.h"
#include "kernel/graphics3d/impl/CZantDriver.h"
#include "support/RecordingGraphics.h"
#include "support/RecordingLog.h"

namespace zant::test {

// Gives each test a fresh 800×600 device. The destructor drops it in its body, before the members
// are destroyed, so the log and the graphics double are still there while the device shuts down.
class BridgeFixture : public ::testing::Test {
protected:
  BridgeFixture();
  ~BridgeFixture() override;

  irr::video::CZantDriver& driver() { return *_driver; }
  irr::IrrlichtDevice& device() { return *_device; }
  // The kind must match exactly, while the text may stand anywhere in the entry.
  bool Logged(const std::string& kind, const std::string& text);

  // Declared first, and so already recording when the constructor body creates the device; the
  // tests for start-up messages depend on it.
  ScopedRecordingLog log;
  RecordingGraphics graphics;

private:
  irr::IrrlichtDevice* _device = nullptr;
  irr::video::CZantDriver* _driver = nullptr;
};

// A library texture of another driver.
class ForeignTexture : public irr::video::ITexture {
public:
  ForeignTexture() : ITexture("foreign") {}
  // There are no pixels behind this texture, so a lock yields null.
  void* lock(irr::video::E_TEXTURE_LOCK_MODE = irr::video::ETLM_READ_WRITE, irr::u32 = 0) override { return nullptr; }
  void unlock() override {}
  const irr::core::dimension2d<irr::u32>& getOriginalSize() const override { return _size; }
  const irr::core::dimension2d<irr::u32>& getSize() const override { return _size; }
  // Differs from the 7 that the bridge driver reports, which marks the texture as another
  // driver's.
  irr::video::E_DRIVER_TYPE getDriverType() const override { return irr::video::EDT_OPENGL; }
  irr::video::ECOLOR_FORMAT getColorFormat() const override { return irr::video::ECF_A8R8G8B8; }
  irr::u32 getPitch() const override { return 0; }
  void regenerateMipMapLevels(void* = 0) override {}

private:
  irr::core::dimension2d<irr::u32> _size{1, 1};
};

// A 3D object's texture: of the bridge's type, wrapping an engine texture it owns.
class WrapperTexture : public irr::video::ITexture, public ITextureWrapper {
public:
  // Starts with one reference of its own, which the creating test gives back with drop().
  explicit WrapperTexture(texture_ptr texture) : ITexture("wrapper"), _texture(std::move(texture)) {}
  void* lock(irr::video::E_TEXTURE_LOCK_MODE = irr::video::ETLM_READ_WRITE, irr::u32 = 0) override { return nullptr; }
  void unlock() override {}
  const irr::core::dimension2d<irr::u32>& getOriginalSize() const override { return _size; }
  const irr::core::dimension2d<irr::u32>& getSize() const override { return _size; }
  // The same number the tests read from the bridge driver's getDriverType.
  irr::video::E_DRIVER_TYPE getDriverType() const override { return static_cast<irr::video::E_DRIVER_TYPE>(7); }
  irr::video::ECOLOR_FORMAT getColorFormat() const override { return irr::video::ECF_A8R8G8B8; }
  irr::u32 getPitch() const override { return 0; }
  void regenerateMipMapLevels(void* = 0) override {}
  // Hands out the engine texture that a draw is expected to carry in its batch.
  texture_ptr GetEngineTexture() override { return _texture; }

private:
  texture_ptr _texture;
  irr::core::dimension2d<irr::u32> _size{1, 1};
};

// Vertices 0..count-1 with position (i, 2i, 3i), normal (1, 0, 0), colour red, uv (i/10, 1).
std::vector<irr::video::S3DVertex> NumberedVertices(irr::u32 count);
// Indices 0, 1, 2, 3, ... wrapping at count.
std::vector<irr::u16> SequentialIndices(irr::u32 triangles, irr::u32 vertex_count);

}  // namespace zant::test
