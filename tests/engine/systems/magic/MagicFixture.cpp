/*
 * Builds and tears down the world a Magic test runs in, and turns recorded device calls into quads
 * a test can compare. The constructor publishes the store and XML cache, a test then writes its
 * files and documents, and MakeSystem creates the system and publishes it last. Teardown runs the
 * other way round. Draw can be used at any point in between and keeps no state of its own.
 */
#include "MagicFixture.h"

#include "kernel/kernel.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "resources/resources.h"
#include "systems/engine.h"

namespace zant::test {

MagicFixture::MagicFixture() : _pending(std::make_unique<FakeParticleLibrary>()) {
  // Taken before ownership moves on, so tests can script the fake both before and after
  // MakeSystem.
  fake = _pending.get();
  kernel::store.Set({&store, &_alive});
  resources::xml.Set({&_xml, &_alive});
}

// The system goes first, while the store and cache are still published, and the accessors are
// emptied before the members they point at are destroyed.
MagicFixture::~MagicFixture() {
  DestroySystem();
  resources::xml.Reset();
  kernel::store.Reset();
}

// Good for one call per test, because it gives away the only fake.
engine_impl::CMagicSystem& MagicFixture::MakeSystem(const MagicDesc& desc) {
  return MakeSystem(desc, std::move(_pending));
}

engine_impl::CMagicSystem& MagicFixture::MakeSystem(const MagicDesc& desc,
                                                    std::unique_ptr<platform::IParticleLibrary> library) {
  _provider = engine_impl::CreateMagicSystem(desc, std::move(library));
  EXPECT_FALSE(_provider.IsEmpty());
  engine::magic.Set(_provider->GetMagic());
  magic = engine_impl::CMagicSystem::Instance();
  return *magic;
}

// The accessor is emptied before the system is destroyed. The checks and the cleared provider make
// a second call harmless, which matters because the destructor calls this again.
void MagicFixture::DestroySystem() {
  engine::magic.Reset();
  if (!_provider.IsEmpty() && _provider.IsAlive()) _provider->Destroy();
  _provider = {};
  magic = nullptr;
}

// Names and attributes go into the XML unescaped, so the caller must pass valid attribute text.
void MagicFixture::WriteScript(const std::vector<std::string>& data_files, const std::string& attributes,
                               const std::string& name) {
  std::string text = "<ResourceScript><Particles><Magic " + attributes + ">";
  for (const std::string& file : data_files) text += "<Data file=\"" + file + "\"/>";
  text += "</Magic></Particles></ResourceScript>";
  files->files[name] = text;
}

void MagicFixture::AddDocument(const std::string& file, std::vector<FakeEmitter> emitters) {
  // The file's content is its own document key: "fx.xml" holds "doc:fx.xml", which OpenFile looks
  // up in documents.
  const std::string key = "doc:" + file;
  files->files[file] = key;
  fake->documents[key] = std::move(emitters);
}

std::vector<DrawnQuad> MagicFixture::Draw(const std::function<void()>& draw) {
  platform::CRecordingGraphicsDevice& device = graphics.device();
  kernel::graphics->BeginScene();
  // Blend factors set before the log is cleared would otherwise be lost, so the current ones are
  // the starting point.
  uint32_t src = device.State().render[platform::kRsSrcBlend];
  uint32_t dest = device.State().render[platform::kRsDestBlend];
  device.ClearCalls();
  draw();
  // Inside the recording, so quads submitted as late as the end of the scene count too.
  kernel::graphics->EndScene();
  std::vector<DrawnQuad> quads;
  for (const platform::RecordedCall& recorded : device.Calls()) {
    if (const auto* state = std::get_if<platform::SetRenderStateCall>(&recorded.call)) {
      if (state->state == platform::kRsSrcBlend) src = state->value;
      if (state->state == platform::kRsDestBlend) dest = state->value;
    }
    if (const auto* call = std::get_if<platform::DrawIndexedPrimitiveCall>(&recorded.call)) {
      // Two triangles 0-1-2 and 2-3-0 per quad.
      const std::vector<platform::DrawnVertex> drawn = platform::DecodeVertices(call->drawn);
      for (size_t q = 0; q + 6 <= drawn.size(); q += 6) {
        DrawnQuad quad;
        // The six vertices run through corners 0, 1, 2, 2, 3, 0, so the fourth corner first
        // appears at position 4.
        const size_t corners[4] = {0, 1, 2, 4};
        for (int k = 0; k < 4; ++k) quad.corners[k] = drawn[q + corners[k]];
        quad.src_blend = src;
        quad.dest_blend = dest;
        quads.push_back(quad);
      }
    }
  }
  return quads;
}

FakeEmitter Emitter(const std::string& path) {
  FakeEmitter emitter;
  emitter.path = path;
  return emitter;
}

}  // namespace zant::test
