// zparticles over damaged copies of the sample emitter files: cut short at many places,
// bytes flipped, and the mutants of the shared byte mutator, each the same in every run.
// Whatever the bytes, the command answers 0 or 1 (with a reason) and never crashes; the
// sanitizer build runs this too.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "ZparticlesCommand.h"
#include "support/TempFolder.h"
#include "tests/platform/os/fuzz/ByteMutator.h"
#include "tests/support/BuildTreePath.h"

namespace {

using zant::zparticles::RunZparticlesOnBytes;
using zant::zparticles::ZparticlesOptions;

constexpr int kMutants = 1000;

std::string Sample(const char* name) {
  const std::string bytes = zant::test::ReadWholeFile(zant::test::InBuildTree(ZANT_DATA_DIR) + "/Particles/" + name);
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

// A short run that still visits every part of the library the command reaches.
ZparticlesOptions Options(int variant) {
  ZparticlesOptions options;
  options.file = "damaged.xml";
  options.seed = 20261216u + static_cast<uint64_t>(variant);
  options.steps = 12;
  options.step_ms = variant % 2 ? 16.0 : 45.0;
  options.prewarm = variant % 3 == 0;
  if (variant % 4 == 1) options.interrupt_at = 4;
  if (variant % 5 == 2) options.loop_mode = variant % 3;
  return options;
}

void ExpectAnswered(const std::string& bytes, int variant, const std::string& what) {
  std::ostringstream out, err;
  const int status = RunZparticlesOnBytes(Options(variant), bytes, out, err);
  ASSERT_TRUE(status == 0 || status == 1) << what << " answered " << status;
  if (status == 1) {
    EXPECT_NE(err.str().find("zparticles: damaged.xml: "), std::string::npos) << what << ": " << err.str();
  } else {
    EXPECT_NE(out.str().find("ended"), std::string::npos) << what << ": no last line\n" << out.str();
  }
}

class ZparticlesMutationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ZparticlesMutationTest, TheSampleItselfRuns) {
  std::ostringstream out, err;
  EXPECT_EQ(RunZparticlesOnBytes(Options(1), Sample(GetParam()), out, err), 0) << err.str();
}

TEST_P(ZparticlesMutationTest, TruncatedAtManyPlaces) {
  const std::string bytes = Sample(GetParam());
  const size_t stride = bytes.size() / 150 + 1;
  for (size_t length = 0; length < bytes.size(); length += stride) {
    ExpectAnswered(bytes.substr(0, length), static_cast<int>(length), "cut at " + std::to_string(length));
  }
}

TEST_P(ZparticlesMutationTest, BytesFlipped) {
  const std::string bytes = Sample(GetParam());
  std::mt19937 random(20261216u);
  for (int i = 0; i < kMutants; ++i) {
    std::string mutant = bytes;
    const int flips = 1 + static_cast<int>(random() % 3);
    for (int f = 0; f < flips; ++f) mutant[random() % mutant.size()] ^= static_cast<char>(1u << (random() % 8));
    ExpectAnswered(mutant, i, "flip mutant " + std::to_string(i));
  }
}

TEST_P(ZparticlesMutationTest, MutatorMutants) {
  zant::test::ByteMutator mutator(Sample(GetParam()), 20261217u);
  for (int i = 0; i < kMutants; ++i) ExpectAnswered(mutator.Next(), i, "mutant " + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Samples, ZparticlesMutationTest, ::testing::Values("effects.xml", "cursor.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
