/*
 * Exercises the image decoder from encoded bytes to BGRA pixels, through a whole decode, a header
 * read and a decode into caller memory. Most tests build a PNG or JPEG in memory with the fixture
 * functions, then compare the result with pixels known beforehand or with a second decode. The
 * refusal tests damage or relabel such files and check the result code together with the cleared
 * output. Where a test loops over a table, the case name goes into the failure message.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/image/ImageDecoder.h"
#include "tests/platform/graphics/image/AllocationProbe.h"
#include "tests/platform/graphics/image/ImageFixtures.h"
#include "tests/platform/graphics/image/fuzz/ImageMutationHarness.h"

namespace {

using namespace zant::platform;
using namespace zant::test;

// Rows are tightly packed, so the stride follows from the level's own width, which halves per
// level and stops at 1. In a 512-wide image level 1 is 256 wide, and its pixel (37, 45) starts at
// byte (45 * 256 + 37) * 4 = 46228. Level and coordinates must lie inside the image, as nothing is
// checked here.
Bgra PixelAt(const DecodedImage& image, int x, int y, int level = 0) {
  const int width = std::max(1, image.width >> level);
  const uint8_t* p = image.levels[level].data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A string carries its own length, so zero bytes inside the encoded data do not cut it short.
ImageResult Decode(const std::string& bytes, DecodedImage* image, const DecodeOptions& options = DecodeOptions()) {
  return DecodeImage(bytes.data(), bytes.size(), options, image);
}

// What a refused decode has to leave behind, even in a struct that held an older result.
void ExpectEmpty(const DecodedImage& image) {
  EXPECT_TRUE(image.levels.empty());
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.image_width, 0);
}

// Each side grows to the next power of two on its own, 300 to 512 and 200 to 256, with the image
// kept in the top left corner.
TEST(ImageDecoderTest, PngIsPaddedToPowersOfTwoWithTransparentBlack) {
  DecodedImage image;
  ASSERT_EQ(Decode(PatternPng(300, 200), &image), ImageResult::Ok);
  EXPECT_EQ(image.image_width, 300);
  EXPECT_EQ(image.image_height, 200);
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.height, 256);
  ASSERT_EQ(image.levels.size(), 1u);
  // Checking the size first, fatally, keeps the pixel reads below inside the buffer.
  ASSERT_EQ(image.levels[0].size(), 512u * 256u * 4u);
  const Bgra clear{0, 0, 0, 0};
  int wrong = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 512; ++x) {
      const Bgra expected = x < 300 && y < 200 ? PatternPixel(x, y, 300, 200) : clear;
      // Counting goes on after the fifth mismatch but printing stops, since a wrong stride could
      // otherwise log most of the 131072 pixels.
      if (!(PixelAt(image, x, y) == expected) && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(ImageDecoderTest, WithoutPaddingTheTextureKeepsTheImageSize) {
  DecodeOptions options;
  options.pad_to_power_of_two = false;
  DecodedImage image;
  ASSERT_EQ(Decode(PatternPng(300, 200), &image, options), ImageResult::Ok);
  EXPECT_EQ(image.width, 300);
  EXPECT_EQ(image.height, 200);
  ASSERT_EQ(image.levels[0].size(), 300u * 200u * 4u);
  // The last pixel ends the buffer at 300 * 200 * 4 bytes, so it is right only if the rows follow
  // each other without padding.
  EXPECT_EQ(PixelAt(image, 299, 199), PatternPixel(299, 199, 300, 200));
}

// One row of four pixels per colour type; each case gives the BGRA the file means.
struct ColourCase {
  const char* name;
  // Holds width, height, colour type, bit depth, the rows as packed file bytes, the palette as RGB
  // triples and the alphas of the first palette entries.
  PngShape shape;
  std::vector<Bgra> expected;
};

// Samples of other depths are expected scaled to the full 8-bit range. The 2-bit byte 0x1B is 00
// 01 10 11, and each step is worth 255 / 3 = 85, giving 0, 85, 170, 255. The 16-bit sample 0x1234
// is 4660, and 4660 * 255 / 65535 is about 18.1, so it becomes 18.
std::vector<ColourCase> ColourCases() {
  // Colour stays unmultiplied by alpha: RGBA 1, 2, 3, 4 becomes BGRA 3, 2, 1, 4, and a gray of 90
  // survives an alpha of 0. With two tRNS alphas for three palette entries, the third entry is
  // opaque. Packed indices are read from the high bits down, so 0x10, 0x21 select entries 1, 0, 2,
  // 1.
  return {
      {"gray 8",
       {4, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 100, 200, 255}}, {}, {}},
       {{0, 0, 0, 255}, {100, 100, 100, 255}, {200, 200, 200, 255}, {255, 255, 255, 255}}},
      {"gray 2",
       {4, 1, PNG_COLOR_TYPE_GRAY, 2, {{0x1B}}, {}, {}},  // samples 0, 1, 2, 3
       {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
      {"gray 16",
       {4, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x00, 0x00, 0x12, 0x34, 0x80, 0x80, 0xFF, 0xFF}}, {}, {}},
       {{0, 0, 0, 255}, {18, 18, 18, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}},
      {"gray alpha 8",
       {4, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{10, 255, 60, 128, 200, 1, 90, 0}}, {}, {}},
       {{10, 10, 10, 255}, {60, 60, 60, 128}, {200, 200, 200, 1}, {90, 90, 90, 0}}},
      {"palette with tRNS",
       {4, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1, 2, 1}}, {255, 0, 0, 0, 128, 255, 30, 60, 90}, {0, 200}},
       {{0, 0, 255, 0}, {255, 128, 0, 200}, {90, 60, 30, 255}, {255, 128, 0, 200}}},
      {"palette 4-bit",
       {4, 1, PNG_COLOR_TYPE_PALETTE, 4, {{0x10, 0x21}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
       {{6, 5, 4, 255}, {3, 2, 1, 255}, {9, 8, 7, 255}, {6, 5, 4, 255}}},
      {"rgb 8",
       {4, 1, PNG_COLOR_TYPE_RGB, 8, {{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}}, {}, {}},
       {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {30, 20, 10, 255}}},
      {"rgb 16",
       {4,
        1,
        PNG_COLOR_TYPE_RGB,
        16,
        {{0xFF,   0xFF, 0, 0, 0,    0,    /**/ 0,    0,    0x80, 0x80, 0,    0,
          /**/ 0, 0,    0, 0, 0x12, 0x34, /**/ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {},
        {}},
       {{0, 0, 255, 255}, {0, 128, 0, 255}, {18, 0, 0, 255}, {255, 255, 255, 255}}},
      {"rgba 8",
       {4, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 4, 250, 0, 0, 255, 0, 0, 0, 0, 40, 50, 60, 128}}, {}, {}},
       {{3, 2, 1, 4}, {0, 0, 250, 255}, {0, 0, 0, 0}, {60, 50, 40, 128}}},
      {"rgba 16",
       {4,
        1,
        PNG_COLOR_TYPE_RGB_ALPHA,
        16,
        {{0xFF,   0xFF, 0, 0, 0, 0, 0xFF, 0xFF, /**/ 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
          /**/ 0, 0,    0, 0, 0, 0, 0,    0,    /**/ 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF}},
        {},
        {}},
       {{0, 0, 255, 255}, {128, 128, 128, 128}, {0, 0, 0, 0}, {0x9A, 0x56, 0x12, 255}}},
  };
}

TEST(ImageDecoderTest, EveryPngColourTypeDecodesToBgra) {
  for (const ColourCase& c : ColourCases()) {
    SCOPED_TRACE(c.name);
    DecodedImage image;
    ASSERT_EQ(Decode(EncodePng(c.shape), &image), ImageResult::Ok);
    // Both 4 and 1 are powers of two already, so the default padding adds nothing and the row
    // holds just the four expected pixels.
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 1);
    for (int x = 0; x < 4; ++x) {
      const Bgra got = PixelAt(image, x, 0);
      const Bgra want = c.expected[x];
      // The channels are cast to int because a stream would print uint8_t values as characters.
      EXPECT_EQ(got, want) << "pixel " << x << ": got " << int(got.b) << "," << int(got.g) << "," << int(got.r) << ","
                           << int(got.a) << " want " << int(want.b) << "," << int(want.g) << "," << int(want.r) << ","
                           << int(want.a);
    }
  }
}

TEST(ImageDecoderTest, InterlacedPngDecodesLikeAPlainOne) {
  // Neither 13 nor 9 is a multiple of the 8 × 8 tile that PNG interlacing works in, so the passes
  // must also cope with partial tiles at the right and bottom.
  PngShape shape{13, 9, PNG_COLOR_TYPE_RGB, 8, {}, {}, {}, true};
  for (int y = 0; y < 9; ++y) {
    std::vector<uint8_t> row;
    // The factors keep each channel within a byte: at most 12 * 19 = 228, 8 * 28 = 224 and 12 * 8
    // = 96.
    for (int x = 0; x < 13; ++x) row.insert(row.end(), {uint8_t(x * 19), uint8_t(y * 28), uint8_t(x * y)});
    shape.rows.push_back(row);
  }
  DecodedImage interlaced, plain;
  ASSERT_EQ(Decode(EncodePng(shape), &interlaced), ImageResult::Ok);
  // The rows stay the same and only the flag changes, so a difference between the two results can
  // come only from the interlacing.
  shape.interlaced = false;
  ASSERT_EQ(Decode(EncodePng(shape), &plain), ImageResult::Ok);
  EXPECT_EQ(interlaced.levels, plain.levels);
  // Two equal decodes could share one mistake, so a pixel is also held against its source: R 228,
  // G 224, B 96 at (12, 8), here in BGRA order.
  EXPECT_EQ(PixelAt(plain, 12, 8), (Bgra{96, 224, 228, 255}));
}

TEST(ImageDecoderTest, JpegLoadsOpaqueAndPadded) {
  DecodedImage image;
  ASSERT_EQ(Decode(GradientJpeg(300, 200), &image), ImageResult::Ok);
  EXPECT_EQ(image.image_width, 300);
  EXPECT_EQ(image.image_height, 200);
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.height, 256);
  int worst = 0;
  bool opaque = true;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const Bgra got = PixelAt(image, x, y);
      const Bgra want = GradientPixel(x, y, 300, 200);
      // JPEG is lossy, so the test tracks the largest error of any colour channel instead of
      // asking for equality. The byte subtractions are done in int, so a negative difference keeps
      // its sign until abs.
      worst = std::max({worst, std::abs(got.b - want.b), std::abs(got.g - want.g), std::abs(got.r - want.r)});
      opaque = opaque && got.a == 255;
    }
  EXPECT_LE(worst, 4);
  EXPECT_TRUE(opaque);
  // The first pixels to the right of and below the image are transparent, although the JPEG itself
  // is opaque throughout.
  EXPECT_EQ(PixelAt(image, 300, 0), (Bgra{0, 0, 0, 0}));
  EXPECT_EQ(PixelAt(image, 0, 200), (Bgra{0, 0, 0, 0}));
}

TEST(ImageDecoderTest, GrayJpegComesOutAsEqualChannels) {
  std::vector<uint8_t> samples;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) samples.push_back(static_cast<uint8_t>(x * 10));
  DecodedImage image;
  // The last argument is the number of components per pixel; the samples repeat a ramp of 10 per
  // column, up to 230.
  ASSERT_EQ(Decode(EncodeJpeg(samples, 24, 16, 1), &image), ImageResult::Ok);
  EXPECT_EQ(image.width, 32);
  const Bgra pixel = PixelAt(image, 12, 8);
  EXPECT_EQ(pixel.b, pixel.g);
  EXPECT_EQ(pixel.g, pixel.r);
  // Column 12 was encoded as 12 * 10 = 120, and the margin of 3 leaves room for compression loss.
  EXPECT_NEAR(pixel.r, 120, 3);
  EXPECT_EQ(pixel.a, 255);
}

TEST(ImageDecoderTest, MipChainRunsDownToOnePixel) {
  DecodeOptions options;
  options.mip_chain = true;
  DecodedImage image;
  ASSERT_EQ(Decode(PatternPng(300, 200), &image, options), ImageResult::Ok);
  // 512×256, 256×128, ... 2×1, 1×1.
  ASSERT_EQ(image.levels.size(), 10u);
  for (size_t level = 0; level < image.levels.size(); ++level) {
    // Sides are clamped at 1 because the height runs out first: 256 >> 8 is 1 and 256 >> 9 is 0,
    // while the width still needs level 9 to get from 2 to 1.
    const size_t width = std::max(1, 512 >> level);
    const size_t height = std::max(1, 256 >> level);
    EXPECT_EQ(image.levels[level].size(), width * height * 4) << "level " << level;
  }
  // Level 1 is the 2×2 average of level 0, here over the pattern and the padding.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{37, 45}, std::pair{149, 99}, std::pair{150, 60}}) {
    // The sample points surround the image's edge. Level 1 pixel (149, 99) averages columns 298
    // and 299 of rows 198 and 199, the image's last block, while (150, 60) averages columns 300
    // and 301, which are all padding.
    const Bgra a = PixelAt(image, 2 * x, 2 * y), b = PixelAt(image, 2 * x + 1, 2 * y);
    const Bgra c = PixelAt(image, 2 * x, 2 * y + 1), d = PixelAt(image, 2 * x + 1, 2 * y + 1);
    // Adding 2 before the division rounds to nearest: a channel sum of 10 gives 12 / 4 = 3, where
    // plain division would give 2. The sums are formed in int, so four bytes cannot overflow.
    const Bgra expected{
        static_cast<uint8_t>((a.b + b.b + c.b + d.b + 2) / 4), static_cast<uint8_t>((a.g + b.g + c.g + d.g + 2) / 4),
        static_cast<uint8_t>((a.r + b.r + c.r + d.r + 2) / 4), static_cast<uint8_t>((a.a + b.a + c.a + d.a + 2) / 4)};
    EXPECT_EQ(PixelAt(image, x, y, 1), expected) << x << "," << y;
  }
}

TEST(ImageDecoderTest, UnknownAndDdsDataAreRefused) {
  struct Case {
    const char* name;
    std::string bytes;
    ImageResult expected;
  };
  std::string dds = "DDS ";
  // Four magic bytes and 124 zeros make 128 bytes, the length of a DDS magic with its header.
  dds.append(124, '\0');
  const std::vector<uint8_t> cmyk(8 * 8 * 4, 100);
  // The signature decides between two failures. Data that stops before a full signature, 6 of
  // PNG's 8 bytes or 2 of JPEG's 3, is no image at all; once the signature is complete, missing
  // content makes it a corrupt one.
  const Case cases[] = {
      {"dds", dds, ImageResult::Unsupported},
      {"cmyk jpeg", EncodeJpeg(cmyk, 8, 8, 4), ImageResult::Unsupported},
      {"empty", "", ImageResult::NotAnImage},
      {"text", "<texture name='x'/>", ImageResult::NotAnImage},
      {"png signature cut short", std::string("\x89PNG\r\n", 6), ImageResult::NotAnImage},
      {"jpeg start only", std::string("\xFF\xD8", 2), ImageResult::NotAnImage},
      {"bare png signature", std::string("\x89PNG\r\n\x1A\n", 8), ImageResult::Corrupt},
      {"bare jpeg signature", std::string("\xFF\xD8\xFF", 3), ImageResult::Corrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage image;
    image.width = 7;  // left over from an earlier use: a failure must clear it
    image.levels.resize(1);
    EXPECT_EQ(Decode(c.bytes, &image), c.expected);
    ExpectEmpty(image);
  }
  DecodedImage image;
  // A null pointer must be refused even though the length claims 10 bytes.
  EXPECT_EQ(DecodeImage(nullptr, 10, DecodeOptions(), &image), ImageResult::NotAnImage);
}

TEST(ImageDecoderTest, DamagedDataIsCorrupt) {
  const std::string png = PatternPng(300, 200);
  const std::string jpeg = GradientJpeg(300, 200);
  // Each variant starts from a copy, so the kinds of damage stay separate; only the deflate case
  // builds on another, the one with the bad checksum.
  std::string png_bad_idat = png;
  png_bad_idat[png.size() / 2] ^= 0x55;  // inside the image data, so its CRC no longer holds
  std::string png_bad_stream = png_bad_idat;
  RepairPngChecksums(&png_bad_stream);  // the checksum is right; the deflate stream is not
  std::string jpeg_bad_scan = jpeg;
  // In JPEG 0xFF introduces a marker, so a run of 16 in the middle breaks the compressed scan
  // while the headers stay intact.
  for (size_t at = jpeg.size() / 2; at < jpeg.size() / 2 + 16; ++at) jpeg_bad_scan[at] = '\xFF';
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"png cut in half", png.substr(0, png.size() / 2)}, {"png bad crc", png_bad_idat},
      {"png bad deflate stream", png_bad_stream},         {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
      {"jpeg header only", jpeg.substr(0, 300)},          {"jpeg scan overwritten", jpeg_bad_scan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage image;
    EXPECT_EQ(Decode(c.bytes, &image), ImageResult::Corrupt);
    // A partly decoded picture is not handed out: even a file cut in half, whose upper rows might
    // be readable, must leave the result empty.
    ExpectEmpty(image);
  }
}

// libpng's simplified reader stops after the image data, so a file that lost only its
// IEND chunk still has every pixel and decodes.
TEST(ImageDecoderTest, PngWithoutItsEndChunkKeepsItsPixels) {
  const std::string png = PatternPng(300, 200);
  // An IEND chunk is 12 bytes, made of a length, the type and a CRC of 4 bytes each, so its name
  // starts 8 bytes before the end. This guards the cut of 12 below, which must not reach the image
  // data.
  ASSERT_EQ(png.compare(png.size() - 8, 4, "IEND"), 0);
  DecodedImage whole, cut;
  ASSERT_EQ(Decode(png, &whole), ImageResult::Ok);
  ASSERT_EQ(Decode(png.substr(0, png.size() - 12), &cut), ImageResult::Ok);
  EXPECT_EQ(cut.levels, whole.levels);
}

// A header that claims a huge image is refused before its pixels are allocated.
TEST(ImageDecoderTest, HugeHeadersAreRefusedWithoutAllocating) {
  struct Case {
    const char* name;
    std::string bytes;
    int max_size;
    ImageResult expected;
  };
  const std::string png = PatternPng(30, 20);
  const std::string jpeg = GradientJpeg(30, 20);
  // The limit applies to the padded side: a height of 4097 grows to 8192 and so exceeds 4096. Only
  // the size in the header is rewritten, so each file stays as small as the 30 × 20 original.
  const Case cases[] = {
      {"png 65535 square", WithPngSize(png, 65535, 65535), 8192, ImageResult::TooLarge},
      {"png 8193 wide", WithPngSize(png, 8193, 20), 8192, ImageResult::TooLarge},
      {"png 4097 pads past 4096", WithPngSize(png, 30, 4097), 4096, ImageResult::TooLarge},
      {"png at libpng's own limit", WithPngSize(png, 1000000, 1000000), 8192, ImageResult::TooLarge},
      // Beyond a million pixels a side libpng itself rejects the header.
      {"png PNG's largest side", WithPngSize(png, 0x7FFFFFFF, 1), 8192, ImageResult::Corrupt},
      {"jpeg 65535 square", WithJpegSize(jpeg, 65535, 65535), 8192, ImageResult::TooLarge},
      {"jpeg 60000 high", WithJpegSize(jpeg, 30, 60000), 8192, ImageResult::TooLarge},
      {"jpeg 8193 wide", WithJpegSize(jpeg, 8193, 20), 8192, ImageResult::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodeOptions options;
    options.max_size = c.max_size;
    DecodedImage image;
    // Created after the case's bytes, options and result struct, so allocations made while
    // building those are not counted.
    AllocationProbe probe;
    EXPECT_EQ(Decode(c.bytes, &image, options), c.expected);
    // The smallest padded buffer in the table, for 30 × 4097, would take 32 * 8192 * 4 bytes,
    // which is exactly 1 << 20. The strict comparison therefore catches even that one, yet leaves
    // room for smaller working buffers.
    EXPECT_LT(probe.Largest(), 1u << 20);
    ExpectEmpty(image);
  }
}

TEST(ImageDecoderTest, TheLargestSideFitsExactly) {
  DecodedImage image;
  ASSERT_EQ(Decode(PatternPng(8192, 1), &image), ImageResult::Ok);
  EXPECT_EQ(image.width, 8192);
  EXPECT_EQ(image.height, 1);
  DecodeOptions small;
  small.max_size = 256;
  // The limit is inclusive, so 256 passes; 257 would pad to 512 and is refused, however low the
  // image is. The same struct is reused, so each decode also has to replace the previous result.
  EXPECT_EQ(Decode(PatternPng(256, 256), &image, small), ImageResult::Ok);
  EXPECT_EQ(Decode(PatternPng(257, 3), &image, small), ImageResult::TooLarge);
}

// The header read answers the sizes and the header failures the whole decode answers.
TEST(ImageDecoderTest, HeaderReadAgreesWithTheWholeDecode) {
  DecodeOptions exact;
  exact.pad_to_power_of_two = false;
  DecodeOptions small;
  small.max_size = 256;
  struct Case {
    const char* name;
    std::string bytes;
    DecodeOptions options;
  };
  // The failing cases fail by their first bytes or their header. Damage further into the data is
  // left out, because agreement is asked only for what a header can tell.
  const Case cases[] = {
      {"png padded", PatternPng(300, 200), DecodeOptions()},
      {"png exact", PatternPng(300, 200), exact},
      {"jpeg padded", GradientJpeg(40, 24), DecodeOptions()},
      {"png too large", PatternPng(257, 3), small},
      {"png 65535 square", WithPngSize(PatternPng(30, 20), 65535, 65535), DecodeOptions()},
      {"jpeg 0 high", WithJpegSize(GradientJpeg(30, 20), 30, 0), DecodeOptions()},
      {"dds", std::string("DDS ") + std::string(124, '\0'), DecodeOptions()},
      {"text", "<texture/>", DecodeOptions()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage image;
    const ImageResult decoded = Decode(c.bytes, &image, c.options);
    // Starts with nonzero sizes so that a refused read which left them untouched would differ from
    // the cleared sizes of the refused decode.
    ImageInfo info{1, 2, 3, 4};
    EXPECT_EQ(ReadImageInfo(c.bytes.data(), c.bytes.size(), c.options, &info), decoded);
    EXPECT_EQ(info.image_width, image.image_width);
    EXPECT_EQ(info.image_height, image.image_height);
    EXPECT_EQ(info.width, image.width);
    EXPECT_EQ(info.height, image.height);
  }
}

// Caller memory starts as anything and has its own pitch: the rows come out as the
// decoder's own level 0, padding cleared, and nothing past each row's width is touched.
TEST(ImageDecoderTest, DecodingIntoCallerMemoryWritesEveryPixelOfEachRow) {
  DecodeOptions exact;
  exact.pad_to_power_of_two = false;
  struct Case {
    const char* name;
    std::string bytes;
    DecodeOptions options;
  };
  const Case cases[] = {
      {"png padded", PatternPng(300, 200), DecodeOptions()},
      {"png exact", PatternPng(300, 200), exact},
      {"jpeg padded", GradientJpeg(40, 24), DecodeOptions()},
  };
  // Makes the pitch differ from the row length: a 512-pixel row takes 2048 bytes and the next one
  // starts at 2060, so code that mixes up the two shifts every later row.
  constexpr size_t kSlack = 12;
  // Not zero, so padding that was skipped instead of cleared shows up as a mismatch.
  constexpr uint8_t kGarbage = 0xCD;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage image;
    ASSERT_EQ(Decode(c.bytes, &image, c.options), ImageResult::Ok);
    ImageInfo info;
    // The header read comes first because its sizes determine the buffer, and the same info then
    // tells DecodeImageInto what layout to write.
    ASSERT_EQ(ReadImageInfo(c.bytes.data(), c.bytes.size(), c.options, &info), ImageResult::Ok);
    const size_t row_bytes = static_cast<size_t>(info.width) * 4;
    const size_t pitch = row_bytes + kSlack;
    // The last row has its slack too, so a write up to 12 bytes past its end lands in memory that
    // is checked below.
    std::vector<uint8_t> memory(pitch * static_cast<size_t>(info.height), kGarbage);
    ASSERT_EQ(DecodeImageInto(c.bytes.data(), c.bytes.size(), info, memory.data(), pitch), ImageResult::Ok);
    int wrong_rows = 0;
    for (int y = 0; y < info.height; ++y) {
      const uint8_t* row = memory.data() + static_cast<size_t>(y) * pitch;
      // The two sides step differently: caller rows are a pitch apart, while level 0 rows follow
      // each other directly.
      const bool same = std::equal(row, row + row_bytes, image.levels[0].data() + static_cast<size_t>(y) * row_bytes);
      const bool slack_kept = std::all_of(row + row_bytes, row + pitch, [](uint8_t b) { return b == kGarbage; });
      if ((!same || !slack_kept) && ++wrong_rows <= 3) ADD_FAILURE() << "row " << y;
    }
    EXPECT_EQ(wrong_rows, 0);
  }
}

TEST(ImageDecoderTest, DecodingIntoAWrongDestinationWritesNothing) {
  const std::string png = PatternPng(30, 20);
  ImageInfo info;
  ASSERT_EQ(ReadImageInfo(png.data(), png.size(), DecodeOptions(), &info), ImageResult::Ok);  // 32 × 32
  const size_t pitch = static_cast<size_t>(info.width) * 4;
  ImageInfo other_image = info;
  // One less than the real width of 30, so the info no longer describes this file although the
  // padded size of 32 would still hold it.
  other_image.image_width = 31;
  ImageInfo narrower = info;
  // A power of two, but smaller than the 30 pixels that each row has to hold.
  narrower.width = 16;
  struct Case {
    const char* name;
    ImageInfo info;
    bool null_pixels;
    size_t pitch;
  };
  // Each case spoils one thing and leaves the rest valid, so a refusal can be traced to that
  // argument. The short pitch is 124 bytes, one pixel less than the 128 a 32-pixel row needs.
  const Case cases[] = {
      {"another image's size", other_image, false, pitch},
      {"padded size below the image", narrower, false, pitch},
      {"null memory", info, true, pitch},
      {"pitch below a row", info, false, pitch - 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sized from the correct info and pitch, 128 * 32 = 4096 bytes, whatever the case passes in,
    // so a stray write within that area shows as a changed byte.
    std::vector<uint8_t> memory(pitch * static_cast<size_t>(info.height), 0xCD);
    EXPECT_EQ(DecodeImageInto(png.data(), png.size(), c.info, c.null_pixels ? nullptr : memory.data(), c.pitch),
              ImageResult::Corrupt);
    EXPECT_TRUE(std::all_of(memory.begin(), memory.end(), [](uint8_t b) { return b == 0xCD; }));
  }
}

TEST(ImageDecoderTest, ResultsHaveNamesAndLoaderCodes) {
  struct Case {
    ImageResult result;
    const char* name;
    uint32_t code;
  };
  // Four of the failures share one code, so a caller holding only the code cannot tell them apart
  // and needs the name; running out of memory has a code of its own.
  const Case cases[] = {
      {ImageResult::Ok, "ok", 0},
      {ImageResult::NotAnImage, "not an image", 0x88760B59},
      {ImageResult::Corrupt, "corrupt image", 0x88760B59},
      {ImageResult::TooLarge, "image too large", 0x88760B59},
      {ImageResult::Unsupported, "unsupported image format", 0x88760B59},
      {ImageResult::OutOfMemory, "out of memory", 0x8007000E},
  };
  for (const Case& c : cases) {
    // Compares the text; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(ImageResultName(c.result), c.name);
    EXPECT_EQ(ImageResultCode(c.result), c.code) << c.name;
  }
}

}  // namespace
