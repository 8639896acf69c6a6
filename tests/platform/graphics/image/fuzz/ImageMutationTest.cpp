#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/image/ImageDecoder.h"
#include "tests/platform/graphics/image/ImageFixtures.h"
#include "tests/platform/graphics/image/fuzz/ImageMutationHarness.h"
#include "tests/platform/os/fuzz/ByteMutator.h"

namespace {

using namespace zant::platform;
using namespace zant::test;

constexpr int kMutants = 3000;
// The seeds stay small so thousands of mutants run quickly under the sanitizers; their
// sides are not powers of two, so padding is always exercised.
constexpr int kSeedWidth = 60;
constexpr int kSeedHeight = 36;

bool Check(const std::string& bytes) {
  return CheckImageInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

ImageResult Decode(const std::string& bytes) {
  DecodedImage image;
  return DecodeImage(bytes.data(), bytes.size(), DecodeOptions(), &image);
}

class ImageMutationTest : public ::testing::Test {
protected:
  const std::string png = PatternPng(kSeedWidth, kSeedHeight);
  const std::string jpeg = GradientJpeg(kSeedWidth, kSeedHeight);
};

TEST_F(ImageMutationTest, SeedsDecodeAndHoldThePromises) {
  EXPECT_EQ(Decode(png), ImageResult::Ok);
  EXPECT_EQ(Decode(jpeg), ImageResult::Ok);
  EXPECT_TRUE(Check(png));
  EXPECT_TRUE(Check(jpeg));
  EXPECT_TRUE(CheckImageInput(nullptr, 0));
}

TEST_F(ImageMutationTest, HeaderSizesOfZeroAndMaximum) {
  struct Case {
    const char* name;
    std::string bytes;
    ImageResult expected;
  };
  const Case cases[] = {
      {"png width 0", WithPngSize(png, 0, kSeedHeight), ImageResult::Corrupt},
      {"png height 0", WithPngSize(png, kSeedWidth, 0), ImageResult::Corrupt},
      {"png width 65535", WithPngSize(png, 65535, kSeedHeight), ImageResult::TooLarge},
      {"png height 65535", WithPngSize(png, kSeedWidth, 65535), ImageResult::TooLarge},
      {"png both 65535", WithPngSize(png, 65535, 65535), ImageResult::TooLarge},
      {"jpeg width 0", WithJpegSize(jpeg, 0, kSeedHeight), ImageResult::Corrupt},
      {"jpeg height 0", WithJpegSize(jpeg, kSeedWidth, 0), ImageResult::Corrupt},
      {"jpeg width 65535", WithJpegSize(jpeg, 65535, kSeedHeight), ImageResult::TooLarge},
      {"jpeg height 65535", WithJpegSize(jpeg, kSeedWidth, 65535), ImageResult::TooLarge},
      {"jpeg both 65535", WithJpegSize(jpeg, 65535, 65535), ImageResult::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.expected);
    EXPECT_TRUE(Check(c.bytes));
  }
}

// Every cut fails, except a PNG's last 12 bytes: the IEND chunk, which holds no pixels.
TEST_F(ImageMutationTest, EveryTruncationFails) {
  for (const std::string* seed : {&png, &jpeg}) {
    const size_t whole = seed == &png ? seed->size() - 12 : seed->size();
    for (size_t length = 0; length < whole; ++length) {
      const std::string cut = seed->substr(0, length);
      ASSERT_TRUE(Check(cut)) << "first " << length << " bytes";
      ASSERT_NE(Decode(cut), ImageResult::Ok) << "first " << length << " bytes";
    }
  }
}

// Thousands of damaged files, the same in every run. Half the PNG mutants get their
// checksums repaired, or libpng would stop nearly all of them at the first CRC.
TEST_F(ImageMutationTest, PngMutantsDecodeSafely) {
  ByteMutator mutator(png, 20261218u);
  for (int i = 0; i < kMutants; ++i) {
    std::string mutant = mutator.Next();
    if (i % 2 == 0) RepairPngChecksums(&mutant);
    ASSERT_TRUE(Check(mutant)) << "mutant " << i;
  }
}

TEST_F(ImageMutationTest, JpegMutantsDecodeSafely) {
  ByteMutator mutator(jpeg, 20261219u);
  for (int i = 0; i < kMutants; ++i) {
    const std::string mutant = mutator.Next();
    ASSERT_TRUE(Check(mutant)) << "mutant " << i;
  }
}

}  // namespace
