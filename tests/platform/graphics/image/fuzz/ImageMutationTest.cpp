#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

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

// The process's peak resident size so far, in KiB.
long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string BigEndian32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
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

// A chunk before the image data whose length reaches past the file is refused before
// libpng allocates and clears what the length claims; one that fits still decodes.
TEST_F(ImageMutationTest, ChunkLengthsPastTheEndAreRefusedWithoutAllocating) {
  const size_t after_header = 8 + 8 + 13 + 4;  // signature, IHDR
  const std::string text = std::string("Title\0seed", 10);
  // The bytes from the claimed chunk's data to the end of the file.
  const size_t left = text.size() + 4 + (png.size() - after_header);
  struct Case {
    const char* name;
    uint32_t claim;
    ImageResult expected;
  };
  const Case cases[] = {
      {"its own length", static_cast<uint32_t>(text.size()), ImageResult::Ok},
      {"as the fuzzer found it", 0x29000049u, ImageResult::Corrupt},
      {"PNG's largest length", 0x7FFFFFFFu, ImageResult::Corrupt},
      {"the file's rest, leaving no checksum", static_cast<uint32_t>(left - 3), ImageResult::Corrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes =
        png.substr(0, after_header) + BigEndian32(c.claim) + "tEXt" + text + "CRC!" + png.substr(after_header);
    RepairPngChecksums(&bytes);
    const long peak_before = PeakResidentKb();
    EXPECT_EQ(Decode(bytes), c.expected);
    EXPECT_TRUE(Check(bytes));
    EXPECT_LT(PeakResidentKb() - peak_before, 64 * 1024);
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

struct Seed {
  const char* name;
  std::string bytes;
  int mutants;
  bool repair_png_checksums;
};

// The main seeds of each format get the most mutants; the others reach the colour
// conversions and the progressive JPEG path. Half the PNG mutants get their checksums
// repaired, or libpng would stop nearly all of them at the first CRC.
std::vector<Seed> Seeds() {
  std::vector<uint8_t> gray(24 * 16);
  for (size_t i = 0; i < gray.size(); ++i) gray[i] = static_cast<uint8_t>(i * 7);
  PngShape palette{13, 7, PNG_COLOR_TYPE_PALETTE, 4, {}, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 100}};
  palette.rows.assign(7, std::vector<uint8_t>{0x01, 0x23, 0x12, 0x30, 0x21, 0x02, 0x10});
  PngShape deep{9, 5, PNG_COLOR_TYPE_RGB_ALPHA, 16, {}, {}, {}};
  for (int y = 0; y < 5; ++y) {
    std::vector<uint8_t> row;
    for (int i = 0; i < 9 * 8; ++i) row.push_back(static_cast<uint8_t>(y * 50 + i * 3));
    deep.rows.push_back(row);
  }
  return {
      {"png rgba", PatternPng(kSeedWidth, kSeedHeight), kMutants, true},
      {"png palette", EncodePng(palette), kMutants / 3, true},
      {"png 16-bit", EncodePng(deep), kMutants / 3, true},
      {"jpeg baseline", GradientJpeg(kSeedWidth, kSeedHeight), kMutants, false},
      {"jpeg progressive", GradientJpeg(kSeedWidth, kSeedHeight, true), kMutants / 3, false},
      {"jpeg gray", EncodeJpeg(gray, 24, 16, 1), kMutants / 3, false},
  };
}

// Thousands of damaged files, the same in every run. Each seed's mutants must also come
// out both ways, so the damage reaches the decoders and not only their signature test.
TEST(ImageMutationSetTest, MutantsDecodeSafely) {
  uint32_t seed_number = 20261218u;
  for (const Seed& seed : Seeds()) {
    SCOPED_TRACE(seed.name);
    ASSERT_EQ(Decode(seed.bytes), ImageResult::Ok);
    ByteMutator mutator(seed.bytes, seed_number++);
    std::map<ImageResult, int> outcomes;
    for (int i = 0; i < seed.mutants; ++i) {
      std::string mutant = mutator.Next();
      if (seed.repair_png_checksums && i % 2 == 0) RepairPngChecksums(&mutant);
      ASSERT_TRUE(Check(mutant)) << "mutant " << i;
      ++outcomes[Decode(mutant)];
    }
    EXPECT_GT(outcomes[ImageResult::Ok], 0);
    EXPECT_GT(outcomes[ImageResult::Corrupt], seed.mutants / 2);
  }
}

}  // namespace
