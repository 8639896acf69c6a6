// Damaged emitter files, truncated and mutated with fixed seeds, through the whole
// library: nothing may crash, hang or trip the sanitizers, and every answer is one of
// the three results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/os/fuzz/ByteMutator.h"
#include "tests/platform/particles/ParticleFixtures.h"
#include "tests/platform/particles/ParticleFuzzHarness.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

using platform::IParticleLibrary;
using platform::ParticleOpenResult;

// Applies to each seed in each mutation test, so the four built-in seeds alone give 12,000 mutants
// per test.
constexpr int kMutants = 3000;

// Most byte-level mutants stop being XML; these keep the markup and damage the
// attribute values instead, where the numbers, names and frames are read.
std::string MutateValues(const std::string& text, std::mt19937& random) {
  // Has the letters to spell nan, inf and true, but no quote or angle bracket, so a written
  // character cannot close a value.
  static const char kAlphabet[] = "0123456789-+.eE xnaif/\\:=FfTtrue";
  std::vector<size_t> inside;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (quoted) {
      inside.push_back(i);
    }
  }
  std::string mutant = text;
  // Without this, a text with no quoted characters would lead to a remainder by zero below.
  if (inside.empty()) return mutant;
  // One to four edits. Plain remainders of mt19937 output give the same edits with every standard
  // library, which the standard distributions do not promise.
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int k = 0; k < edits; ++k) {
    const size_t at = inside[random() % inside.size()];
    // The - 1 leaves out the terminating zero.
    const char c = kAlphabet[random() % (sizeof(kAlphabet) - 1)];
    if (random() % 4 == 0) {
      // About one edit in four inserts eight copies, which can push a number out of range: a 9 put
      // before the first 0 of "600" gives 69999999900.
      mutant.insert(mutant.begin() + static_cast<std::ptrdiff_t>(std::min(at, mutant.size())), 8, c);
    } else if (at < mutant.size() && mutant[at] != '"') {
      mutant[at] = c;
    }
  }
  return mutant;
}

// True when the library answered in one of its documented ways.
bool Survives(const std::string& bytes) {
  return CheckParticleFileInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<std::pair<std::string, std::string>> Seeds() {
  // The explicit std::string is needed because two character arrays cannot be joined with +. The
  // markup adds nested folders, embedded images and a frame named by file.
  const std::string frames = std::string(R"(
    <Folder name="fx"><Folder name="deep">
      <Emitter name="framed" loop="true" duration_ms="300">
        <Layer shape="rect" area="10 10" rate="40" burst="5">
          <ParticleType frame_size="8 8" animate="true" additive="1">
            <Frame data=")") +
                             kWhitePng + R"("/><Frame data=")" + kRedPng +
                             R"("/><Frame file="Particles/a.png"/>
            <Size><Key t="0" value="1"/><Key t="0.5" value="2"/><Key t="1" value="0"/></Size>
            <Color><Key t="0" value="FF8000"/><Key t="1" value="0080FF"/></Color>
          </ParticleType>
        </Layer>
      </Emitter>
    </Folder></Folder>)";
  std::vector<std::pair<std::string, std::string>> seeds = {
      {"sparks", ParticleFile(kSparks)},
      {"smoke", ParticleFile(kSmoke)},
      {"fountain", ParticleFile(kFountain)},
      {"folders and frames", ParticleFile(std::string(kStream) + frames)},
  };
  const std::filesystem::path data = zant::test::InBuildTree(ZANT_PARTICLES_DATA_DIR);
  std::error_code error;
  // With the error code a missing directory does not throw; the built-in seeds are then used
  // alone.
  if (std::filesystem::is_directory(data, error)) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
      if (entry.path().extension() == ".xml") files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting keeps each file's place, and with it the random
    // numbers it gets, the same between runs.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      seeds.emplace_back(path.filename().string(), text.str());
    }
  }
  return seeds;
}

// Guards the tests below: a seed that is refused from the start would exercise little beyond the
// refusal.
TEST(ParticleFuzzTest, SeedFilesOpen) {
  for (const auto& [name, text] : Seeds()) {
    auto library = platform::CreateParticleLibrary();
    platform::ParticleFileId file = 0;
    EXPECT_EQ(library->OpenFile(text.data(), text.size(), file), ParticleOpenResult::Ok) << name;
  }
}

TEST(ParticleFuzzTest, TruncatedFilesAreHandled) {
  for (const auto& [name, text] : Seeds()) {
    SCOPED_TRACE(name);
    // Gives fewer than 600 cuts whatever the length: 1500 bytes are cut every 5. The minimum of 1
    // keeps the loop moving for texts under 300 bytes.
    const size_t stride = std::max<size_t>(1, text.size() / 300);
    for (size_t size = 0; size < text.size(); size += stride) {
      ASSERT_TRUE(Survives(text.substr(0, size))) << "cut at " << size;
    }
  }
}

TEST(ParticleFuzzTest, MutatedFilesAreHandled) {
  uint32_t seed = 20261216u;
  for (const auto& [name, text] : Seeds()) {
    SCOPED_TRACE(name);
    // Each file gets its own seed by position, so its mutants do not depend on how many were drawn
    // for the files before it.
    ByteMutator mutator(text, seed++);
    for (int i = 0; i < kMutants; ++i) {
      const std::string mutant = mutator.Next();
      ASSERT_TRUE(Survives(mutant)) << "mutant " << i << ": " << ::testing::PrintToString(mutant);
    }
  }
}

TEST(ParticleFuzzTest, FilesWithDamagedValuesAreHandled) {
  // One generator serves all files, so adding or moving a seed changes the mutants of those after
  // it.
  std::mt19937 random(20261218u);
  for (const auto& [name, text] : Seeds()) {
    SCOPED_TRACE(name);
    for (int i = 0; i < kMutants; ++i) {
      const std::string mutant = MutateValues(text, random);
      ASSERT_TRUE(Survives(mutant)) << "mutant " << i << ": " << ::testing::PrintToString(mutant);
    }
  }
}

}  // namespace
}  // namespace zant::test
