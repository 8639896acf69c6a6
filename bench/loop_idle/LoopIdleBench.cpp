// The frame loop at 240 fps in a real window, measured as a player's machine pays for
// it: CPU seconds per wall second (getrusage) and how far frame starts stray from the
// loop's period. Each run gets a process of its own (a run ends by closing the window):
//   1. an empty runnable paced by 1 ms sleeps while more than 5 ms remain (the clock
//      cannot sleep to a deadline), then by sleeps to a deadline the clock's slack early;
//   2. a still scene of a few sprites, the same scene with one sprite moving, and the
//      still scene redrawn every frame (the device told to show each frame).
// The last line is "loop_idle cpu_ratio=<deadline / margin> jitter_p99_ms=<deadline>".
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EngineDesc.h"
#include "core/crush_exception.h"
#include "core/picture.h"
#include "kernel/Kernel.h"
#include "kernel/kernel.h"
#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/graphics/gl/IGlFrameSkip.h"
#include "platform/os/IPlatformOs.h"
#include "platform/window/IPlatformWindow.h"
#include "systems/ILoop.h"
#include "systems/IRunnable.h"
#include "systems/engine.h"
#include "systems/loop/impl/CLoopSystem.h"

namespace {

using namespace zant;
using Clock = std::chrono::steady_clock;

constexpr float kIdleFps = 240.0f;
constexpr int kSpriteCount = 8;
constexpr int kSpriteSide = 64;

enum class Run { empty_margin, empty_deadline, still, moving, still_redrawn };

const char* NameOf(Run run) {
  switch (run) {
    case Run::empty_margin:
      return "empty, 1 ms sleeps (margin 5 ms)";
    case Run::empty_deadline:
      return "empty, deadline sleeps (slack)";
    case Run::still:
      return "still scene, frame skip";
    case Run::moving:
      return "one sprite moving, frame skip";
    case Run::still_redrawn:
      return "still scene, redrawn every frame";
  }
  return "";
}

// The real clock as one that has only millisecond sleeps: the loop falls back to them.
class MarginOnlyClock final : public platform::IPlatformClock {
public:
  MarginOnlyClock() : _os(platform::CreateOs(platform::Backend::Real)) {}
  uint32_t NowMs() override { return _os->NowMs(); }
  void SleepMs(uint32_t ms) override { _os->SleepMs(ms); }

private:
  std::unique_ptr<platform::IPlatformOs> _os;
};

struct RunResult {
  double cpu_per_second = 0.0;
  double jitter_median_ms = 0.0;
  double jitter_p99_ms = 0.0;
  double fps = 0.0;
  double skipped_share = 0.0;
  double slack_ms = 0.0;
  unsigned frames = 0;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// Runs for `seconds` from its first frame, then asks the loop to stop.
class IdleApp final : public IRunnable {
public:
  IdleApp(Run run, double seconds) : _run(run), _seconds(seconds) {}

  void Start() override {
    if (_run == Run::empty_margin || _run == Run::empty_deadline) return;
    _texture = kernel::graphics->CreateTexture(kSpriteSide, kSpriteSide);
    if (auto* bits = static_cast<uint32_t*>(_texture ? _texture->Lock(false) : nullptr)) {
      for (int i = 0; i < kSpriteSide * kSpriteSide; ++i)
        bits[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u) >> 8 & 0xFFFFFFu);
      _texture->Unlock();
    }
  }
  void Stop() override { _texture = texture_ptr(); }
  void ProcessInput(float) override {}
  bool Update(float) override {
    const Clock::time_point now = Clock::now();
    if (_starts.empty()) _cpu_start = CpuSeconds();
    _starts.push_back(now);
    // The moving sprite is drawn straight from the frame count, past any object that
    // would tell the loop the picture changed.
    if (_run == Run::moving) core::picture::Changed();
    if (std::chrono::duration<double>(now - _starts.front()).count() < _seconds) return true;
    _cpu_end = CpuSeconds();
    return false;
  }
  unsigned Rendered() const { return _rendered; }
  void Render() override {
    ++_rendered;
    if (!_texture) return;
    for (int i = 0; i < kSpriteCount; ++i) {
      float x = 40.0f + static_cast<float>(i) * 100.0f;
      if (i == 0 && _run == Run::moving) x += static_cast<float>(_rendered % 200);
      const float y = 200.0f + static_cast<float>(i % 3) * 90.0f;
      SpriteQuad quad;
      const float corners[4][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
      for (int c = 0; c < 4; ++c) {
        quad.vertices[c].x = x + corners[c][0] * kSpriteSide;
        quad.vertices[c].y = y + corners[c][1] * kSpriteSide;
        quad.vertices[c].u = corners[c][2];
        quad.vertices[c].v = corners[c][3];
      }
      quad.texture = _texture;
      kernel::graphics->DrawQuad(quad);
    }
  }
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }

  RunResult Result(double period_ms) const {
    RunResult result;
    result.frames = static_cast<unsigned>(_starts.size());
    if (_starts.size() < 2) return result;
    const double wall = std::chrono::duration<double>(_starts.back() - _starts.front()).count();
    result.cpu_per_second = (_cpu_end - _cpu_start) / wall;
    result.fps = static_cast<double>(_starts.size() - 1) / wall;
    std::vector<double> deviation;
    deviation.reserve(_starts.size());
    for (size_t i = 1; i < _starts.size(); ++i) {
      const double gap = std::chrono::duration<double, std::milli>(_starts[i] - _starts[i - 1]).count();
      deviation.push_back(std::fabs(gap - period_ms));
    }
    result.jitter_median_ms = Percentile(deviation, 0.5);
    result.jitter_p99_ms = Percentile(deviation, 0.99);
    return result;
  }

private:
  Run _run;
  double _seconds;
  texture_ptr _texture;
  std::vector<Clock::time_point> _starts;
  double _cpu_start = 0.0;
  double _cpu_end = 0.0;
  unsigned _rendered = 0;
};

EngineDesc BenchDesc() {
  EngineDesc desc;
  desc.title = "Quillomar loop idle bench";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/LoopIdleBench";
  desc.graphics.mode = 4;
  desc.window.windowed = true;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  return desc;
}

// In the child: one run on a kernel of its own.
bool MeasureRun(Run run, double seconds, RunResult& result) {
  bool ok = false;
  try {
    CreateKernel(BenchDesc());
    LoopDesc loop_desc;
    loop_desc.fps = kIdleFps;
    std::unique_ptr<platform::IPlatformClock> clock;
    if (run == Run::empty_margin)
      clock = std::make_unique<MarginOnlyClock>();
    else
      clock = platform::CreateOs(platform::Backend::Real);
    auto provider = engine_impl::CreateLoopSystem(loop_desc, std::move(clock));
    engine::loop.Set(provider->GetLoop());
    engine::loop->SetRunInBackground(true);  // an unfocused Xvfb window idles all the same

    auto* window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());
    // Only the redrawn run hooks the present: a hook waits for every frame, as a
    // screenshot would, so the loop draws each one.
    if (run == Run::still_redrawn) {
      window->SetPresentHook([](platform::IGraphicsDevice& device) {
        if (auto* skip = dynamic_cast<platform::IGlFrameSkip*>(&device)) skip->ForceNextFrame();
      });
    }
    IdleApp app(run, seconds);
    const int state = engine::loop->Run(&app);
    // The ms clock paces on whole milliseconds: frames are due every ceil(1000 / fps) ms.
    result = app.Result(std::ceil(1000.0 / kIdleFps));
    result.slack_ms = engine_impl::CLoopSystem::Instance()->GetSleepSlackUs() / 1000.0;
    // Frames whose drawing was left out whole.
    result.skipped_share = result.frames > 0 ? 1.0 - static_cast<double>(app.Rendered()) / result.frames : 0.0;
    window->SetPresentHook(nullptr);
    engine::loop.Reset();
    provider->Destroy();
    ok = state == 1 && result.frames > 1;
  } catch (const core::crush_exception&) {
    ok = false;
  }
  DestroyKernel();
  return ok;
}

bool RunInChild(Run run, double seconds, RunResult& result) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(fds[0]);
    RunResult measured;
    const bool ok = MeasureRun(run, seconds, measured);
    if (ok && write(fds[1], &measured, sizeof measured) != static_cast<ssize_t>(sizeof measured)) _exit(1);
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  const bool read_all = read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return read_all && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Print(Run run, const RunResult& r) {
  std::printf("%-36s cpu/s=%.3f fps=%.1f jitter_median_ms=%.3f jitter_p99_ms=%.3f skipped=%.0f%% slack_ms=%.2f\n",
              NameOf(run), r.cpu_per_second, r.fps, r.jitter_median_ms, r.jitter_p99_ms, r.skipped_share * 100.0,
              r.slack_ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5.0;
  int only = -1;  // one run alone (for a profiler), numbered from 1 as listed
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: zant_bench_loop_idle [--seconds S] [--only 1..5]\n");
      return 2;
    }
  }
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::printf("zant_bench_loop_idle: skipped, no DISPLAY (run it under scripts/with-xvfb.sh)\n");
    return 0;
  }
  std::printf("frame loop at %.0f fps for %.1f s a run (period on the ms clock: %.0f ms)\n", kIdleFps, seconds,
              std::ceil(1000.0 / kIdleFps));
  RunResult results[5];
  const Run runs[5] = {Run::empty_margin, Run::empty_deadline, Run::still, Run::moving, Run::still_redrawn};
  if (only >= 1 && only <= 5) {
    RunResult result;
    if (!MeasureRun(runs[only - 1], seconds, result)) return 1;
    Print(runs[only - 1], result);
    return 0;
  }
  for (int i = 0; i < 5; ++i) {
    if (!RunInChild(runs[i], seconds, results[i])) {
      std::fprintf(stderr, "zant_bench_loop_idle: the run \"%s\" failed\n", NameOf(runs[i]));
      return 1;
    }
    Print(runs[i], results[i]);
  }
  const RunResult& margin = results[0];
  const RunResult& deadline = results[1];
  const RunResult& bare = results[4];
  auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
  std::printf("pacing: deadline / margin cpu %.3f (target <= 0.25), deadline jitter p99 %.3f ms (target <= 1)\n",
              ratio(deadline.cpu_per_second, margin.cpu_per_second), deadline.jitter_p99_ms);
  std::printf("frame skip: still / redrawn cpu %.3f (target <= 0.1), moving / redrawn cpu %.3f (target <= 1.1)\n",
              ratio(results[2].cpu_per_second, bare.cpu_per_second),
              ratio(results[3].cpu_per_second, bare.cpu_per_second));
  std::printf("loop_idle cpu_ratio=%.3f jitter_p99_ms=%.3f\n", ratio(deadline.cpu_per_second, margin.cpu_per_second),
              deadline.jitter_p99_ms);
  return 0;
}
