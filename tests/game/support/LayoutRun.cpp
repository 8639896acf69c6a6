/*
 * Starts and stops a headless engine over a folder of loose files, and turns what a run left
 * behind into a problem text, where an empty string means no problem. The engine object must
 * outlive the scene work done over it, because its destructor shuts the engine down and only then
 * restores the working folder.
 */
#include "support/LayoutRun.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>

#include "Engine.h"
#include "core/crush_exception.h"

namespace zant::test {

void WriteDataFile(const std::string& path, const std::string& bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

LayoutEngine::LayoutEngine(const std::string& folder, const std::function<void(EngineDesc&)>& adjust)
    : _old_folder(std::filesystem::current_path().string()) {
  EngineDesc desc;
  desc.backend = Backend::Headless;
  desc.title = "Quillomar";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Zolv/Quillomar";
  desc.pak.use_pak = false;
  desc.pak.folder_mode = 2;  // loose files in the working folder
  desc.driven_audio = true;
  desc.resources.sprites.script = "Settings/graphics.xml";
  if (adjust) adjust(desc);
  // Entered after `adjust`, so an exception from it leaves the working folder alone, and before
  // InitEngine, which works from this folder.
  std::filesystem::current_path(folder);
  InitEngine(desc);
  // From here loop time moves only when a test changes FakeClocks::loop_ms.
  core::loop_clock::SetSource([] { return FakeClocks::loop_ms; });
}

LayoutEngine::~LayoutEngine() {
  ShutdownEngine();
  // The error code overload keeps a vanished folder from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::current_path(_old_folder, ignored);
}

std::string FaderProblem(float speed, int alpha, const std::string& whose) {
  if (!std::isfinite(speed)) return "the " + whose + " fader's speed is not finite";
  if (alpha < 0 || alpha > 255) return "the " + whose + " fader's alpha " + std::to_string(alpha);
  return std::string();
}

std::string ChannelProblem(const std::vector<std::string>& calls) {
  for (const std::string& call : calls) {
    const bool steers = call.find(" Slide(") != std::string::npos || call.find(" SetVolume(") != std::string::npos ||
                        call.find(" SetPosition(") != std::string::npos;
    // Other calls are skipped because the search is plain text: a name such as "info" would match
    // "inf".
    if (!steers) continue;
    if (call.find("nan") != std::string::npos || call.find("inf") != std::string::npos ||
        call.find("Slide(-") != std::string::npos)
      return "the channel call " + call;
  }
  return std::string();
}

std::string RunCatchingFailures(const std::function<std::string()>& run) {
  try {
    return run();
  } catch (const core::crush_exception& failure) {
    return std::string("a fatal report: ") + failure.what();
  } catch (const std::exception& failure) {
    return std::string("an exception: ") + failure.what();
  }
}

}  // namespace zant::test
