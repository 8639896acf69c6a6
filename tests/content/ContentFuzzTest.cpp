// Damaged copies of the shipped content through the content check's rules: per seed one
// file (a script, an emitter file, an image) is truncated, has bytes flipped or goes
// missing. The check must neither crash nor let a script that no longer reads pass
// unnamed. (Run under ASan and UBSan by make test-asan.)
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <set>

#include "ContentCheck.h"
#include "tests/platform/os/fuzz/ByteMutator.h"

namespace zant::content {
namespace {

const std::string kData = ZANT_DATA_DIR;
constexpr uint32_t kSeeds = 60;

// The content as a memory copy, without the big binaries no rule reads past their header.
MemorySource CopyOfData(const FolderSource& folder) {
  MemorySource copy;
  for (const std::string& file : folder.Files()) {
    const bool header_only = file.rfind(".wav") != std::string::npos || file.rfind(".ogg") != std::string::npos ||
                             file.rfind(".ogv") != std::string::npos || file.rfind("Meshes/", 0) == 0;
    std::string bytes;
    if (folder.Read(file, bytes)) copy.Add(file, header_only ? bytes.substr(0, 64) : bytes);
  }
  return copy;
}

TEST(ContentFuzzTest, DamagedFilesAreNamedOrStillRead) {
  const FolderSource folder(kData, false);
  std::vector<std::string> targets;
  for (const std::string& file : folder.Files())
    if (file.rfind("Settings/", 0) == 0 && file.rfind("Settings/Scenes/", 0) != 0) targets.push_back(file);
  for (const std::string& file : folder.Files())
    if (file.rfind("Particles/", 0) == 0 || file.rfind("Textures/", 0) == 0) targets.push_back(file);
  ASSERT_FALSE(targets.empty());

  int unreadable = 0;
  for (uint32_t seed = 0; seed < kSeeds; ++seed) {
    const std::string& target = targets[seed * 7919u % targets.size()];
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + target);
    MemorySource copy = CopyOfData(folder);
    std::string bytes;
    ASSERT_TRUE(copy.Read(target, bytes));
    std::string damaged;
    if (seed % 5 == 4) {
      damaged.clear();  // an empty file stands for one that went missing
    } else {
      test::ByteMutator mutator(bytes, seed);
      damaged = mutator.Next();
    }
    copy.Add(target, damaged);
    ContentCheck check(copy);
    const std::vector<Finding> findings = check.Run();
    const bool xml = target.size() > 4 && target.compare(target.size() - 4, 4, ".xml") == 0;
    if (!xml || damaged == bytes) continue;
    // A script that no longer parses is named by a finding; one that still parses may
    // hold what it held before.
    pugi::xml_document document;
    if (document.load_buffer(damaged.data(), damaged.size())) continue;
    ++unreadable;
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [&](const Finding& f) { return f.file == target; }))
        << "no finding names the damaged script";
  }
  EXPECT_GT(unreadable, 0) << "no seed broke a script: the seeds no longer reach that path";
}

}  // namespace
}  // namespace zant::content
