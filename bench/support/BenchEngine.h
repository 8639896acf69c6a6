// The whole engine started over the built resources.pak for a benchmark, as the program
// entry starts it (the shared start-up record), on the headless back ends with the null
// device or on the real ones. Its frame loop runs unpaced on a clock that moves exactly
// 1/60 s a frame, so every run steps the scenes alike whatever the machine does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant {
class IRunnable;
struct EngineDesc;
}  // namespace zant

namespace zant::platform {
class IPlatformWindow;
}

namespace zant::bench {

// The archive the build packs, beside which the engine is started.
std::string DefaultPakPath();

// The start-up record of a benchmark over the archive: the shared one with the log off,
// a save folder of its own, no overlay and an unpaced loop.
void FillBenchDesc(EngineDesc& desc, const std::string& pak_name, bool real);

// Enters the archive's folder with a save folder of its own, as BenchEngine does, and
// fills desc for the null device over it. False with why set when it cannot.
bool EnterBenchArchive(const std::string& pak, EngineDesc& desc, std::string* why);

// A benchmark's command line with `--pak FILE` (the archive; DefaultPakPath() without it)
// taken out; the rest, program name first, is left for the benchmark library.
struct BenchArgs {
  std::string pak;
  std::vector<char*> rest;

  // Takes the benchmark's own `flag` out of the rest; true when it stood there.
  bool TakeFlag(const char* flag);
};
BenchArgs ParseBenchArgs(int argc, char** argv);

class BenchEngine {
public:
  BenchEngine() = default;
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;
  ~BenchEngine();

  // Enters the archive's folder and starts the engine; false with the reason when it
  // could not. Real: an SDL window with the OpenGL device, whose every frame is drawn
  // (never skipped as unchanged) and whose back buffer is read once before any frame
  // is measured. Headless: the recording device with recording off.
  bool Start(const std::string& pak, bool real, std::string* why);
  // Start, with the reason it could not written to stderr after `program`'s name.
  bool StartOrReport(const std::string& pak, bool real, const char* program);
  void Stop();

  // One frame of a run of app: the window's queue, then the loop's frame 1/60 s after
  // the last. The first call starts the run.
  void Step(IRunnable& app);
  // Ends the current run (the runnable's Stop).
  void EndRun();

  platform::IPlatformWindow* Window() const;

private:
  bool _started = false;
  bool _real = false;
  std::string _home;
  std::string _folder_before;
};

}  // namespace zant::bench
