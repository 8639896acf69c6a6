/*
 * Drives the particle library through a whole life on arbitrary bytes: open, load, step, close the
 * files, build atlases, draw, then duplicate and interrupt. Bytes that are refused end the run
 * early. Most results are thrown away, because the calls themselves are the test; only a refusal
 * without a reason or an interrupted copy that does not end makes the answer false.
 */
#include "tests/platform/particles/ParticleFuzzHarness.h"

#include <string>
#include <vector>

#include "platform/particles/IParticleLibrary.h"

namespace zant::test {

namespace {

// Reads fields of each quad so that the drawing data is really touched; nothing checks the total.
class ParticleSumVisitor final : public platform::IParticleVisitor {
public:
  void Visit(const platform::ParticleQuad& quad) override { sum += quad.x[0] + static_cast<float>(quad.frame); }
  float sum = 0.0f;
};

// Loads every emitter under path (the folder walk the engine does) and runs each briefly.
void ExerciseParticleFolder(platform::IParticleLibrary& library, platform::ParticleFileId file, const std::string& path,
                            int depth, std::vector<platform::ParticleEmitterId>& loaded) {
  // The root is depth 0, so folders nested more than 20 deep are skipped and the recursion stays
  // bounded.
  if (depth > 20) return;
  for (const platform::ParticleFolderItem& item : library.ListFolder(file, path)) {
    // Joins names from the root without a leading slash: "fx", then "fx/deep", then
    // "fx/deep/framed".
    const std::string inner = path.empty() ? item.name : path + "/" + item.name;
    if (!item.is_emitter) {
      ExerciseParticleFolder(library, file, inner, depth + 1, loaded);
      continue;
    }
    platform::ParticleEmitterId e = library.LoadEmitter(file, inner);
    // An emitter that does not load is an accepted answer for damaged input.
    if (e == 0) continue;
    loaded.push_back(e);
    library.SetPosition(e, 10.0f, 20.0f);
    for (int i = 0; i < 3; ++i) library.Update(e, 33.0);
    library.SetDirection(e, 45.0f);
  }
}

}  // namespace

bool CheckParticleFileInput(const uint8_t* data, size_t size) {
  auto library = platform::CreateParticleLibrary();
  int warnings = 0;
  library->SetWarningSink([&warnings](const std::string&) { ++warnings; });
  platform::ParticleFileId file = 0;
  const platform::ParticleOpenResult result = library->OpenFile(data, size, file);
  if (result != platform::ParticleOpenResult::Ok) return !library->LastOpenError().empty();
  std::vector<platform::ParticleEmitterId> loaded;
  ExerciseParticleFolder(*library, file, "", 0, loaded);
  // From here on the loaded emitters have to work without their open files.
  library->CloseAllFiles();
  library->BuildAtlases(256, 256, 1, 0.1f);
  ParticleSumVisitor visitor;
  for (platform::ParticleEmitterId e : loaded) {
    for (uint32_t l = 0; l < library->LayerCount(e); ++l) {
      for (uint32_t t = 0; t < library->TypeCount({e, l}); ++t) {
        library->ForEachParticle({e, l, t}, visitor);
        for (uint32_t f = 0; f < library->FrameCount({e, l, t}); ++f) library->FrameUv({e, l, t}, f);
      }
    }
    platform::ParticleEmitterId copy = library->Duplicate(e);
    library->SetInterrupt(copy, true);
    // The copy may go on while particles live. It fails only if Update still returns true when
    // none are left; && makes sure the count is taken after the step.
    if (library->Update(copy, 16.0) && library->LivingCount(copy) == 0) return false;  // must have ended
    library->Unload(copy);
  }
  return true;
}

}  // namespace zant::test
