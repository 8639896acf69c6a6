// media_demo: a music ducked by a bell, through the real sound and music caches, the
// media system and the audio kernel. With --out FILE it renders 5 s through the mixer
// driven from here (no sound device needed, the clock follows the rendering) into a WAV
// file; without it, it plays through the sound device when there is one.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CallerPath.h"
#include "DemoFiles.h"
#include "Tones.h"
#include "ToolLog.h"
#include "core/clock.h"
#include "kernel/DrivenAudio.h"
#include "kernel/audio/impl/CBassAudio24.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/CMusicCache.h"
#include "resources/caches/impl/CSoundCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "systems/media/impl/CMediaSystem.h"

namespace {

using namespace zant;

constexpr uint32_t kLengthMs = 5000;
constexpr uint32_t kStepMs = 10;

const char* const kSamples = R"(<ResourceScript>
  <Sample alias="bell" file="sounds/bell.wav" volume="90" music_fade="25 2 0.3"/>
</ResourceScript>)";
const char* const kMusics = R"(<ResourceScript>
  <Music alias="theme" file="sounds/chord.wav" volume="80"/>
</ResourceScript>)";

uint32_t g_render_ms = 0;
uint32_t RenderClock() { return g_render_ms; }

struct Event {
  uint32_t at;
  std::function<void(IMedia&)> action;
};

// The music fades in, a bell ducks it (down over 0.3 s, back 2 s later), a second bell
// to the left and higher ducks it with its own setting, and the music fades out.
std::vector<Event> Timeline() {
  return {
      {0, [](IMedia& m) { m.PlayMusic("theme", 500, kAudioOwnVolume); }},
      {1000, [](IMedia& m) { m.PlaySound("bell"); }},
      {3300,
       [](IMedia& m) {
         const PlayParams duck{40, 900, 200};
         m.PlaySound("bell", 70, -60, 1.5f, &duck, true);
       }},
      {4300, [](IMedia& m) { m.StopMusic("theme", 700); }},
  };
}

void Usage() {
  std::printf(
      "usage: media_demo [--out FILE]\n"
      "  --out FILE  render 5 s to a 16-bit stereo WAV file instead of the sound device\n");
}

// Runs the timeline; step runs once per 10 ms of demo time, after the media's update.
void RunTimeline(IMediaInternal& internal, IMedia& media, const std::function<uint32_t()>& now,
                 const std::function<void()>& step) {
  std::vector<Event> events = Timeline();
  size_t next = 0;
  while (now() < kLengthMs) {
    while (next < events.size() && events[next].at <= now()) events[next++].action(media);
    internal.Update();
    step();
  }
}

int Run(const std::string& out_path) {
  const bool rendering = !out_path.empty();
  media_demo::DemoFiles files;
  bool fs_alive = true;
  files.Add("settings/samples.xml", std::string(kSamples));
  files.Add("settings/musics.xml", std::string(kMusics));
  files.Add("sounds/chord.wav", media_demo::MakeChordWav());
  files.Add("sounds/bell.wav", media_demo::MakeBellWav());
  kernel::fs.Set(core::singleton_ptr<IFileSystem>(&files, &fs_alive));

  kernel_impl::AudioPartDesc desc;
  desc.frequency = media_demo::kRate;
  desc.music_in_memory = true;  // the files live in memory
  // Rendering mixes only when this program asks, so the clock can follow the rendering.
  desc.driven = rendering;
  const core::singleton_ptr<kernel_impl::IAudioManager> audio = kernel_impl::CreateBassAudio(desc);
  if (rendering) core::system_clock::SetSource(&RenderClock);
  int status = 0;
  if (audio.IsEmpty()) {
    std::fprintf(stderr, "media_demo: the audio could not be made\n");
    status = 1;
  } else if (!rendering && kernel_impl::CBassAudio24::Instance()->IsNoSound()) {
    std::fprintf(stderr, "media_demo: no sound device; render to a file with --out FILE\n");
    status = 1;
  } else {
    kernel::audio.Set(audio->GetAudio());
    resources_impl::CXmlCache xml(false);
    bool caches_alive = true;
    resources_impl::CSoundCache sounds("Settings/samples.xml", false, {&xml, &caches_alive});
    resources_impl::CMusicCache musics("Settings/musics.xml", false, {&xml, &caches_alive});
    resources::sounds.Set(core::singleton_ptr<ISoundCache>(&sounds, &caches_alive));
    resources::musics.Set(core::singleton_ptr<IMusicCache>(&musics, &caches_alive));
    const core::singleton_ptr<engine_impl::IMediaProvider> media = engine_impl::CreateMediaSystem();

    if (rendering) {
      std::vector<float> rendered;
      std::vector<float> block(media_demo::kRate / 100 * 2);
      RunTimeline(
          *media->GetMediaInternal().ptr, *media->GetMedia().ptr, [] { return g_render_ms; },
          [&] {
            kernel::MixDrivenAudio(static_cast<uint32_t>(block.size() / 2), block.data());
            rendered.insert(rendered.end(), block.begin(), block.end());
            g_render_ms += kStepMs;
          });
      if (media_demo::WriteStereoWav(out_path, rendered)) {
        std::printf("media_demo: wrote %u ms to %s\n", kLengthMs, out_path.c_str());
      } else {
        std::fprintf(stderr, "media_demo: cannot write %s\n", out_path.c_str());
        status = 1;
      }
    } else {
      const auto start = std::chrono::steady_clock::now();
      auto now = [&] {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      };
      RunTimeline(*media->GetMediaInternal().ptr, *media->GetMedia().ptr, now,
                  [] { std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs)); });
    }

    media->Destroy();
    resources::sounds.Reset();
    resources::musics.Reset();
    kernel::audio.Reset();
  }
  if (!audio.IsEmpty()) audio->Destroy();
  core::system_clock::SetSource(nullptr);
  kernel::fs.Reset();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
      out_path = tools::FromCallerFolder(argv[++i]);
    } else {
      Usage();
      return std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ? 0 : 2;
    }
  }
  tools::ToolLog log("media_demo");
  bool log_alive = true;
  kernel::log.Set(core::singleton_ptr<ILog>(&log, &log_alive));
  const int status = Run(out_path);
  kernel::log.Reset();
  return status != 0 ? status : (log.Problems().empty() ? 0 : 1);
}
