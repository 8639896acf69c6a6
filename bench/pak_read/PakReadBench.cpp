// Reading every entry of a generated archive through the pak file system against
// reading the same bytes from plain files (fread, and uncompress for the compressed
// ones). Reports the throughput ratio, pak over plain; the target is at least 0.8.
// The same for the real content: every entry of the built resources.pak against the
// same files read plainly from data/.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>

#include "PakWriter.h"
#include "RatioReporter.h"
#include "ToolServices.h"
#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/file_system/impl/PakCipher.h"
#include "kernel/file_system/impl/PakFormat.h"
#include "tests/support/BuildTreePath.h"

#ifndef ZANT_BENCH_RESOURCES_PAK
// Fallbacks for a build that names no archive. The guard tests only the first macro, so a build
// that defines ZANT_BENCH_RESOURCES_PAK must define ZANT_BENCH_DATA_DIR as well.
#define ZANT_BENCH_RESOURCES_PAK "resources.pak"
#define ZANT_BENCH_DATA_DIR "data"
#endif

namespace {

using namespace zant;

// An entry of the generated archive and its twin on disk. size is the unpacked length; when
// compressed is set, the file at plain_path holds those bytes as a zlib stream, and size tells the
// baseline how large a buffer it needs to unpack them.
struct BenchFile {
  std::string key;
  std::string plain_path;
  uint32_t size;
  bool compressed;
};

// Returns exactly size bytes. Text is drawn from seven words, which zlib packs well, and the last
// word is cut where the size is reached; otherwise each draw gives its low byte. The generator is
// passed by reference, so the next file goes on where this one stopped.
std::vector<uint8_t> Generate(size_t size, bool text, std::mt19937& random) {
  static const char* const words[] = {"tile ", "gem ", "tower ", "harbour ", "bridge ", "market ", "\n"};
  std::vector<uint8_t> bytes;
  bytes.reserve(size);
  while (bytes.size() < size) {
    if (text) {
      const char* word = words[random() % 7];
      while (*word && bytes.size() < size) bytes.push_back(static_cast<uint8_t>(*word++));
    } else {
      bytes.push_back(static_cast<uint8_t>(random()));
    }
  }
  return bytes;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// 200 files of 4 KiB to 1 MiB: even ones compressible text, odd ones random bytes.
class Corpus {
public:
  Corpus() {
    char pattern[] = "/tmp/zant_pak_bench_XXXXXX";
    _folder = mkdtemp(pattern);
    // The fixed seed gives the same sizes and contents in every run, so results of different runs
    // can be compared.
    std::mt19937 random(2026);
    std::vector<zpak::PakSource> sources;
    for (int i = 0; i < 200; ++i) {
      // Spreads the sizes evenly on a logarithmic scale: a draw of 0 gives 4096 × 256^0 = 4 KiB,
      // 999 gives 4096 × 256^1 = 1 MiB, and one near the middle about 64 KiB.
      const size_t size = static_cast<size_t>(4096.0 * std::pow(256.0, (random() % 1000) / 999.0));
      const bool text = i % 2 == 0;
      std::vector<uint8_t> data = Generate(size, text, random);
      BenchFile file{"bench/file" + std::to_string(i) + (text ? ".txt" : ".bin"),
                     _folder + "/plain" + std::to_string(i), static_cast<uint32_t>(size), text};
      if (text) {
        // compressBound gives the largest size the packed data can reach; compress2 then sets
        // length to the real one, and the buffer is cut to it before it is written.
        uLongf length = compressBound(size);
        std::vector<uint8_t> packed(length);
        compress2(packed.data(), &length, data.data(), size, Z_BEST_COMPRESSION);
        packed.resize(length);
        Write(file.plain_path, packed);
      } else {
        Write(file.plain_path, data);
      }
      // Counts unpacked bytes, so both benchmarks state their rate over the same amount, however
      // small the packed files are.
      total += size;
      files.push_back(file);
      // data is moved away here, so this must come after the plain file is written.
      sources.push_back({file.key, std::move(data)});
    }
    std::vector<uint8_t> image;
    std::string error;
    zpak::WritePak(sources, kernel_impl::kPakDefaultKeyText, &image, &error);
    pak_path = _folder + "/bench.pak";
    Write(pak_path, image);
  }
  ~Corpus() { std::filesystem::remove_all(_folder); }

  std::vector<BenchFile> files;
  std::string pak_path;
  uint64_t total = 0;

private:
  std::string _folder;
};

// Built on the first call, before the timed loop, and shared by both benchmarks. Being static, it
// is destroyed at normal exit, which removes the folder.
Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

// Every entry of the archive through the pak file system, as the engine reads it.
template <class File>
void ReadEveryEntry(benchmark::State& state, const std::string& pak_path, const std::vector<File>& files,
                    uint64_t total) {
  // Declared before the manager and, as a local, still alive when the manager is destroyed below.
  zpak::ToolServices services;
  auto manager = kernel_impl::CreatePakFileSystem(pak_path.c_str(), 2);
  IFileSystem* fs = manager->GetFileSystem().ptr;
  for (auto _ : state) {
    // Only key is used of File, which lets the generated corpus and the real content share this
    // loop.
    for (const File& file : files) {
      read_data_ptr stream = fs->ReadFile(file.key.c_str());
      benchmark::DoNotOptimize(stream->GetData());
    }
  }
  manager->Destroy();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}

// The whole file with fread, the baseline's plain read.
std::unique_ptr<uint8_t[]> ReadPlainFile(const std::string& path, long* length) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  std::fseek(in, 0, SEEK_END);
  *length = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);
  // A plain new leaves the bytes unset, where make_unique would zero them first and add that time
  // to the baseline.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[*length]);
  std::fread(bytes.get(), 1, *length, in);
  std::fclose(in);
  return bytes;
}

void BM_ReadThroughPak(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  ReadEveryEntry(state, corpus.pak_path, corpus.files, corpus.total);
}

void BM_ReadPlainFiles(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  for (auto _ : state) {
    for (const BenchFile& file : corpus.files) {
      long length = 0;
      const std::unique_ptr<uint8_t[]> bytes = ReadPlainFile(file.plain_path, &length);
      if (file.compressed) {
        std::unique_ptr<uint8_t[]> unpacked(new uint8_t[file.size]);
        // Goes in as the room in the buffer and comes back as the number of bytes unpacked.
        uLongf size = file.size;
        uncompress(unpacked.get(), &size, bytes.get(), length);
        benchmark::DoNotOptimize(unpacked.get());
      } else {
        benchmark::DoNotOptimize(bytes.get());
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.total));
}

BENCHMARK(BM_ReadThroughPak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainFiles)->Unit(benchmark::kMillisecond);

// The built archive's entries, each with its file under data/.
struct ContentFile {
  std::string key;
  std::string plain_path;
  uint32_t size = 0;
};

// Unlike ReadPlainFile, reports failure: false when the file does not open or fewer bytes arrive
// than its length. An empty file gives true and an empty vector.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  std::fseek(in, 0, SEEK_END);
  bytes->resize(static_cast<size_t>(std::ftell(in)));
  std::fseek(in, 0, SEEK_SET);
  const bool read = std::fread(bytes->data(), 1, bytes->size(), in) == bytes->size();
  std::fclose(in);
  return read;
}

class ContentCorpus {
public:
  ContentCorpus() {
    namespace fs = std::filesystem;
    // Maps the pak key of each file under data/ to its path, so that an entry can be found by the
    // key the archive stores. Of two paths with the same key, the one visited last stays.
    std::map<std::string, std::string> by_key;
    const std::string data = zant::test::InBuildTree(ZANT_BENCH_DATA_DIR);
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(data, error))
      if (entry.is_regular_file())
        by_key[kernel_impl::PakKey(fs::relative(entry.path(), data).generic_string().c_str())] = entry.path().string();
    std::vector<uint8_t> pak;
    // The length is tested before the header field at offset 8 is read further down.
    if (!ReadWhole(pak_path, &pak) || pak.size() < kernel_impl::kPakHeaderSize) {
      why = "cannot read " + pak_path + " (build the zant_resources_pak target)";
      return;
    }
    const auto read_at = [&pak](uint64_t position, void* out, size_t count) {
      // Compares count with what is left after position, since position + count could wrap round.
      // With 100 bytes, position 90 and count 20, only 10 are left and the read is refused.
      if (position > pak.size() || count > pak.size() - position) return false;
      std::copy_n(pak.data() + position, count, static_cast<uint8_t*>(out));
      return true;
    };
    kernel_impl::PakCipher cipher;
    std::vector<uint8_t> scratch;
    std::vector<uint8_t> directory;
    // The directory is parsed only if it was unpacked; a failure of either step ends in the
    // message below.
    const bool parsed =
        kernel_impl::UnpackPakDirectory(read_at, pak.size(), kernel_impl::GetLe32(pak.data() + 8),
                                        kernel_impl::PakPassword(kernel_impl::kPakDefaultKeyText), cipher, scratch,
                                        directory) &&
        kernel_impl::ParsePakDirectory(directory.data(), static_cast<uint32_t>(directory.size()),
                                       [this, &by_key](const char* key, const kernel_impl::PakEntry& entry) {
                                         const auto plain = by_key.find(key);
                                         if (plain == by_key.end()) {
                                           // The entry is left out and parsing goes on, so with
                                           // several missing files why names the last one. A text
                                           // in why makes both content benchmarks skip, as a
                                           // partial list would not compare the whole archive.
                                           why = std::string("no file under data/ for the entry ") + key;
                                           return;
                                         }
                                         files.push_back({key, plain->second, entry.size});
                                         total += entry.size;
                                       });
    if (!parsed) why = pak_path + " has a damaged directory";
  }

  // Set by its initialiser before the constructor's body runs, which already reads the archive
  // through it.
  const std::string pak_path = zant::test::InBuildTree(ZANT_BENCH_RESOURCES_PAK);
  std::vector<ContentFile> files;
  uint64_t total = 0;
  std::string why;  // empty when the corpus is whole
};

ContentCorpus& TheContent() {
  static ContentCorpus corpus;
  return corpus;
}

void BM_ContentThroughPak(benchmark::State& state) {
  ContentCorpus& corpus = TheContent();
  if (!corpus.why.empty()) {
    state.SkipWithError(corpus.why.c_str());
    return;
  }
  ReadEveryEntry(state, corpus.pak_path, corpus.files, corpus.total);
}

void BM_ContentPlainFiles(benchmark::State& state) {
  ContentCorpus& corpus = TheContent();
  if (!corpus.why.empty()) {
    state.SkipWithError(corpus.why.c_str());
    return;
  }
  for (auto _ : state) {
    for (const ContentFile& file : corpus.files) {
      long length = 0;
      // Nothing is unpacked here: the files under data/ are read as they are, while the pak side
      // bears the whole cost of its format. The buffer is freed at the end of the statement.
      benchmark::DoNotOptimize(ReadPlainFile(file.plain_path, &length).get());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.total));
}

BENCHMARK(BM_ContentThroughPak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentPlainFiles)->Unit(benchmark::kMillisecond);

}  // namespace

// The strings are the names BENCHMARK registers, so a renamed benchmark function needs its string
// changed here too.
int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"pak read throughput / plain files", "BM_ReadThroughPak", "BM_ReadPlainFiles", 0.8},
       {"resources.pak read throughput / the same files from data/", "BM_ContentThroughPak", "BM_ContentPlainFiles",
        0.8}});
}
