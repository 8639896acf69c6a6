// The game's start-up on the headless back ends over the built resources.pak: InitEngine,
// the game object's 21 start-up steps and ShutdownEngine, against the least work they
// must do: a warm-up run notes every file it reads (a wrapper over kernel::fs), then the
// baseline reads the same bytes from the plain files under data/ with fread, parses each
// XML file with bare pugixml each time the run reads it, decodes each image with bare
// libpng and each WAV sample with the same decoder the mixer uses.
// Target: the start-up at most twice the baseline in time. Each step's share of the
// start-up is printed, the ratio last.
//   zant_bench_game_startup [--pak FILE] [benchmark options]
#include <benchmark/benchmark.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "Engine.h"
#include "EngineDesc.h"
#include "NotingFileSystem.h"
#include "RatioReporter.h"
#include "core/crush_exception.h"
#include "game.h"
#include "kernel/KernelFactory.h"
#include "kernel/file_system/impl/PakFormat.h"
#include "platform/audio/PcmData.h"
#include "platform/audio/WavDecoder.h"
#include "tests/support/BuildTreePath.h"

#ifndef ZANT_BENCH_DATA_DIR
#define ZANT_BENCH_DATA_DIR "data"
#endif

namespace {

using namespace zant;

// One read of the start-up, in its order, with the file it came from.
struct StartupRead {
  std::string name;
  std::string plain_path;
  bool xml = false;
  bool image = false;
  bool wav = false;
};

EngineDesc g_desc;
std::vector<StartupRead> g_reads;
// Seconds spent in each start-up step over every measured run, and in the engine's own
// start and stop.
double g_step_seconds[CGame::kInitStepCount] = {};
double g_engine_seconds = 0.0;

bool EndsWith(const std::string& text, const char* end) {
  const size_t length = std::strlen(end);
  return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::unique_ptr<uint8_t[]> ReadPlain(const std::string& path, long* length) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    *length = 0;
    return nullptr;
  }
  std::fseek(in, 0, SEEK_END);
  *length = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(*length)]);
  if (std::fread(bytes.get(), 1, static_cast<size_t>(*length), in) != static_cast<size_t>(*length)) bytes.reset();
  std::fclose(in);
  return bytes;
}

bool ParseXml(const uint8_t* bytes, long length) {
  pugi::xml_document document;
  const bool parsed = document.load_buffer(bytes, static_cast<size_t>(length));
  benchmark::DoNotOptimize(document.first_child());
  return parsed;
}

// Decoded to 32-bit BGRA, the layout the engine's textures keep.
bool DecodePng(const uint8_t* bytes, long length) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, static_cast<size_t>(length))) return false;
  image.format = PNG_FORMAT_BGRA;
  std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
  const bool decoded = png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr) != 0;
  benchmark::DoNotOptimize(pixels.get());
  png_image_free(&image);
  return decoded;
}

bool DecodeSample(const uint8_t* bytes, long length) {
  platform::PcmData pcm;
  const bool decoded = platform::DecodeWav(bytes, static_cast<size_t>(length), &pcm);
  benchmark::DoNotOptimize(&pcm);
  return decoded;
}

// The noted names, each with its file under data/ (names match case-insensitively, as
// the archive's keys do). False with the reason for a name that has no plain file.
bool MatchReads(const std::vector<std::string>& names, std::string* why) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> by_key;
  const std::string data = zant::test::InBuildTree(ZANT_BENCH_DATA_DIR);
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(data, error))
    if (entry.is_regular_file())
      by_key[kernel_impl::PakKey(fs::relative(entry.path(), data).generic_string().c_str())] = entry.path().string();
  for (const std::string& name : names) {
    const auto found = by_key.find(kernel_impl::PakKey(name.c_str()));
    if (found == by_key.end()) {
      *why = "the start-up read '" + name + "', which has no file under data/";
      return false;
    }
    const std::string lower = LowerCase(name);
    g_reads.push_back({name, found->second, EndsWith(lower, ".xml"), EndsWith(lower, ".png"), EndsWith(lower, ".wav")});
  }
  return true;
}

// Every baseline step must succeed once, or it would measure a shortcut; and the samples
// of step 19 must be among the reads, or both sides would leave them out.
bool CheckBaseline(std::string* why) {
  bool samples = false;
  for (const StartupRead& read : g_reads) samples = samples || read.wav;
  if (!samples) {
    *why = "the start-up read no sample: step 19 precached nothing";
    return false;
  }
  for (const StartupRead& read : g_reads) {
    long length = 0;
    const std::unique_ptr<uint8_t[]> bytes = ReadPlain(read.plain_path, &length);
    if (!bytes) *why = "cannot read " + read.plain_path;
    if (bytes && read.xml && !ParseXml(bytes.get(), length)) *why = "pugixml cannot parse " + read.plain_path;
    if (bytes && read.image && !DecodePng(bytes.get(), length)) *why = "libpng cannot decode " + read.plain_path;
    if (bytes && read.wav && !DecodeSample(bytes.get(), length)) *why = "cannot decode " + read.plain_path;
    if (!why->empty()) return false;
  }
  return true;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One whole start-up: the engine, every step in order, the depots destroyed again (their
// holders must be empty for the next run), the engine down.
void RunGameStartup(bool timed) {
  Clock::time_point at = Clock::now();
  InitEngine(g_desc);
  if (timed) g_engine_seconds += SecondsSince(at);
  {
    CGame game;
    const int count = game.GetInitStepCount();
    for (int step = 0; step < count; ++step) {
      at = Clock::now();
      game.InitStep(step);
      if (timed) g_step_seconds[step] += SecondsSince(at);
    }
    game.DestroyObjects();
  }
  at = Clock::now();
  ShutdownEngine();
  if (timed) g_engine_seconds += SecondsSince(at);
}

void BM_GameStartup(benchmark::State& state) {
  for (auto _ : state) {
    try {
      RunGameStartup(true);
    } catch (const core::crush_exception& crash) {
      ShutdownEngine();
      state.SkipWithError(crash.what());
      return;
    }
  }
}

// The baseline.
void BM_FreadParseDecode(benchmark::State& state) {
  for (auto _ : state)
    for (const StartupRead& read : g_reads) {
      long length = 0;
      const std::unique_ptr<uint8_t[]> bytes = ReadPlain(read.plain_path, &length);
      if (read.xml) ParseXml(bytes.get(), length);
      if (read.image) DecodePng(bytes.get(), length);
      if (read.wav) DecodeSample(bytes.get(), length);
      benchmark::DoNotOptimize(bytes.get());
    }
}

BENCHMARK(BM_GameStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadParseDecode)->Unit(benchmark::kMillisecond);

void PrintSummary(const bench::RatioReporter& reporter) {
  double total = g_engine_seconds;
  for (double seconds : g_step_seconds) total += seconds;
  if (total > 0) {
    std::printf("share of the start-up: engine start and stop %.1f %%", 100.0 * g_engine_seconds / total);
    for (int step = 0; step < CGame::kInitStepCount; ++step)
      std::printf(", step %d %.1f %%", step, 100.0 * g_step_seconds[step] / total);
    std::printf("\n");
  }
  int xml = 0, images = 0, samples = 0;
  for (const StartupRead& read : g_reads) {
    xml += read.xml ? 1 : 0;
    images += read.image ? 1 : 0;
    samples += read.wav ? 1 : 0;
  }
  std::printf("the start-up reads %zu files (%d XML parses, %d images, %d samples)\n", g_reads.size(), xml, images,
              samples);
  const double startup = reporter.TimeOf("BM_GameStartup");
  const double bare = reporter.TimeOf("BM_FreadParseDecode");
  if (startup > 0 && bare > 0)
    std::printf("start-up / fread + pugixml + libpng + WAV decode in time: %.2f (target <= 2.00)\n", startup / bare);
}

// A warm-up start whose file system notes every name read.
bool NoteStartupReads(std::string* why) {
  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  factory.create_file_system = [](const char* pak_name, int folder_mode) {
    auto inner = kernel_impl::DefaultKernelFactory().create_file_system(pak_name, folder_mode);
    if (inner.IsEmpty()) return inner;
    return core::singleton<bench::NotingFileSystem>::Create<kernel_impl::IFileSystemManager>(inner);
  };
  kernel_impl::SetKernelFactory(factory);
  std::vector<std::string> names;
  bench::NotingFileSystem::NoteInto(&names);
  bool started = true;
  try {
    RunGameStartup(false);
  } catch (const core::crush_exception& crash) {
    *why = std::string("the game did not start: ") + crash.what();
    started = false;
    ShutdownEngine();
  }
  bench::NotingFileSystem::NoteInto(nullptr);
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  return started && MatchReads(names, why);
}

}  // namespace

int main(int argc, char** argv) {
  std::string pak = bench::DefaultPakPath();
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pak") == 0 && i + 1 < argc)
      pak = argv[++i];
    else
      rest.push_back(argv[i]);
  }
  std::string why;
  const bool entered = bench::EnterBenchArchive(pak, g_desc, &why);
  // Without an output the headless mixer is "no sound" and loads no sample, so step 19
  // would cost nothing; the driven output opens like a device and the samples decode.
  g_desc.driven_audio = true;
  if (!entered || !NoteStartupReads(&why) || !CheckBaseline(&why)) {
    std::cerr << "zant_bench_game_startup: " << why << "\n";
    return 1;
  }
  int rest_count = static_cast<int>(rest.size());
  const int status =
      bench::RunRatioBenchmarks(rest_count, rest.data(),
                                {{"start-up rate / baseline rate (start-up at most twice the baseline in time)",
                                  "BM_GameStartup", "BM_FreadParseDecode", 0.5}},
                                &PrintSummary);
  std::error_code error;
  if (const char* home = std::getenv("XDG_DATA_HOME")) std::filesystem::remove_all(home, error);
  return status;
}
