// Opening files through the os module by names in the wrong case (found through the
// cached folder listings) against the same files by their exact names. The target is
// a ratio: wrong-case opens at least half as fast as exact ones.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/posix/CPosixOs.h"

namespace {

constexpr int kFiles = 1000;

// 1 000 small files in Data/Levels/ of a temporary folder, removed at exit.
class FileSet {
public:
  FileSet() {
    char pattern[] = "/tmp/zant-bench-os-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    _root = pattern;
    std::filesystem::create_directories(_root + "/Data/Levels");
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "Level_" + std::to_string(i) + ".Xml";
      std::FILE* file = std::fopen((_root + "/Data/Levels/" + name).c_str(), "wb");
      if (file == nullptr) std::abort();
      std::fputs("<Level/>", file);
      std::fclose(file);
      exact.push_back(_root + "/Data/Levels/" + name);
      std::string lower = "data\\levels\\" + name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      wrong_case.push_back(_root + "/" + lower);
    }
  }
  ~FileSet() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }

  std::vector<std::string> exact;
  std::vector<std::string> wrong_case;

private:
  std::string _root;
};

FileSet& Files() {
  static FileSet files;
  return files;
}

void OpenAll(benchmark::State& state, zant::platform::CPosixOs& os, const std::vector<std::string>& names) {
  for (auto _ : state) {
    for (const std::string& name : names) {
      std::FILE* file = os.OpenFile(name, "rb");
      if (file == nullptr) {
        state.SkipWithError("a file did not open");
        return;
      }
      std::fclose(file);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_OpenExactNames(benchmark::State& state) {
  zant::platform::CPosixOs os;
  OpenAll(state, os, Files().exact);
}

void BM_OpenWrongCaseNamesWarmCache(benchmark::State& state) {
  zant::platform::CPosixOs os;
  // Warm: every folder on the way has been listed once.
  for (const std::string& name : Files().wrong_case) {
    if (std::FILE* file = os.OpenFile(name, "rb")) std::fclose(file);
  }
  OpenAll(state, os, Files().wrong_case);
}

BENCHMARK(BM_OpenExactNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWrongCaseNamesWarmCache)->Unit(benchmark::kMillisecond);

}  // namespace
