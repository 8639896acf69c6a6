// The Magic system on the recording graphics device, an in-memory file system, the XML
// cache and a save folder, published through the kernel, resources and engine accessors
// for one test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeParticleLibrary.h"
#include "kernel/IStore.h"
#include "platform/graphics/headless/RecordedCall.h"
#include "resources/caches/impl/CXmlCache.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"
#include "systems/MagicDesc.h"
#include "systems/magic/impl/CMagicSystem.h"

namespace zant::test {

class FixedStore : public IStore {
public:
  const char* GetSaveFolder() override { return folder.c_str(); }
  const char* GetSaveFolder(int) override { return folder.c_str(); }
  const char* GetKnownSaveFolder() const override { return folder.c_str(); }
  std::string folder = "/save/";
};

// One drawn quad with the blend factors in force when it was drawn.
struct DrawnQuad {
  platform::DrawnVertex corners[4];
  uint32_t src_blend = 0;
  uint32_t dest_blend = 0;
};

class MagicFixture : public ::testing::Test {
protected:
  MagicFixture();
  ~MagicFixture() override;

  // The system over a fake library (kept in fake) and published as engine::magic.
  engine_impl::CMagicSystem& MakeSystem(const MagicDesc& desc = MagicDesc());
  // The same over the given library.
  engine_impl::CMagicSystem& MakeSystem(const MagicDesc& desc, std::unique_ptr<platform::IParticleLibrary> library);
  void DestroySystem();

  // "particles.xml" listing the files as Data elements; attributes go on Magic.
  void WriteScript(const std::vector<std::string>& data_files, const std::string& attributes = "",
                   const std::string& name = "particles.xml");
  // A data file the fake library takes as a document of these emitters.
  void AddDocument(const std::string& file, std::vector<FakeEmitter> emitters);
  // One scene with draw inside it: the quads the device drew, in order.
  std::vector<DrawnQuad> Draw(const std::function<void()>& draw);
  std::vector<std::string> Warnings() { return log->Lines("Warning"); }

  ScopedRecordingLog log;
  ScopedHeadlessGraphics graphics;
  ScopedMemoryFileSystem files;
  FixedStore store;
  FakeParticleLibrary* fake = nullptr;  // owned by the system
  engine_impl::CMagicSystem* magic = nullptr;

private:
  bool _alive = true;
  resources_impl::CXmlCache _xml{false};
  std::unique_ptr<FakeParticleLibrary> _pending;
  core::singleton_ptr<engine_impl::IMagicProvider> _provider;
};

// A fake emitter at path; one layer of one type unless said otherwise.
FakeEmitter Emitter(const std::string& path);

}  // namespace zant::test
