// LoadTexture: decoding, padding, mip chains, statistics, files and bad input.
#include <gmock/gmock.h>
#include <zlib.h>

#include "ResourcesFixture.h"
#include "core/object_chain.h"
#include "kernel/graphics/impl/CDx9Texture.h"
#include "platform/graphics/image/ImageDecoder.h"
#include "support/TestImages.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// Both helpers act on the fixture's shared resources and log, so the counters and log entries left
// by one load are still there for the next step of the same test.
class LoadTextureTest : public ResourcesTest {
protected:
  // Passing size 0 makes LoadTexture read its first argument as a file name, so data must hold at
  // least one byte here. In flags, bit 0 asks for the mip chain and bit 1 for graying.
  texture_ptr Load(const std::vector<uint8_t>& data, int flags = 0, const char* name = nullptr) {
    return resources.LoadTexture(data.data(), static_cast<int>(data.size()), flags, name);
  }
  // Answers the statistics text that LoadTexture logs as a Message. The log is cleared first so
  // the last line comes from this call, which also drops earlier warnings: check those before
  // calling. The call sets the counters back to zero, so a second one reports only what was loaded
  // in between.
  std::string StatisticsLine() {
    log->Clear();
    // Null data, size 0 and flags -1 together ask for the statistics instead of a load, and the
    // answer is a null texture.
    EXPECT_FALSE(resources.LoadTexture(nullptr, 0, -1, nullptr));
    const auto lines = log->Lines("Message");
    return lines.empty() ? std::string() : lines.back();
  }
};

TEST_F(LoadTextureTest, PngIsPaddedToPowersOfTwoWithTransparentBlack) {
  const BgraImage image = BgraImage::Pattern(300, 200);
  const texture_ptr texture = Load(EncodePng(image), 0, "picture");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetName(), "picture");
  EXPECT_FALSE(texture->IsGray());
  // Each side rounds up to a power of two on its own: 300 becomes 512 and 200 becomes 256, while
  // the image size keeps the original numbers.
  EXPECT_EQ(texture->GetWidth(), 512);
  EXPECT_EQ(texture->GetHeight(), 256);
  EXPECT_EQ(texture->GetImageWidth(), 300);
  EXPECT_EQ(texture->GetImageHeight(), 200);
  EXPECT_EQ(LevelCount(texture.get()), 1);
  // Two top corners, one inner point and the last pixel of the image; comparing all four bytes
  // covers alpha as well as colour.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {299, 0}, {17, 123}, {299, 199}}) {
    const uint8_t* expected = image.At(x, y);
    EXPECT_EQ(Pixel(texture.get(), 0, x, y), std::vector<uint8_t>(expected, expected + 4)) << x << "," << y;
  }
  // Points in the padding: just right of the first and last image rows, just below the image, and
  // the far corner of the 512 × 256 surface.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{300, 0}, {0, 200}, {511, 255}, {300, 199}})
    EXPECT_THAT(Pixel(texture.get(), 0, x, y), ElementsAre(0, 0, 0, 0)) << x << "," << y;
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(LoadTextureTest, StatisticsCountAttemptsFileBytesAndImagePixelsThenStartAgain) {
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(300, 200));
  ASSERT_TRUE(Load(png));
  // 100 bytes are enough for the PNG signature and IHDR, which take 33, but not for the whole
  // file, so decoding starts and then fails.
  const std::vector<uint8_t> broken(png.begin(), png.begin() + 100);
  EXPECT_FALSE(Load(broken));
  // The failed load raises the attempt count to 2 but adds no bytes to either total. Memory counts
  // the image, not the padded surface: 240000 / 1024 is cut to 234, where 512 × 256 × 4 would give
  // 512K.
  const std::string expected = "Loaded 2 textures. Total size: " + std::to_string(png.size() / 1024) +
                               "K in files, 234K in memory.";  // 300 × 200 × 4 = 240000 bytes
  EXPECT_EQ(StatisticsLine(), expected);
  EXPECT_EQ(StatisticsLine(), "Loaded 0 textures. Total size: 0K in files, 0K in memory.");
}

TEST_F(LoadTextureTest, JpegLoads) {
  BgraImage image = BgraImage::Pattern(40, 24);
  // A flat colour survives JPEG's lossy coding almost unchanged, so a tolerance of 3 is enough
  // below. The bytes are in b, g, r order.
  for (size_t i = 0; i < image.bytes.size(); i += 4) {
    image.bytes[i] = 200;
    image.bytes[i + 1] = 100;
    image.bytes[i + 2] = 50;
  }
  const texture_ptr texture = Load(EncodeJpeg(image));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetWidth(), 64);
  EXPECT_EQ(texture->GetHeight(), 32);
  EXPECT_EQ(texture->GetImageWidth(), 40);
  const std::vector<uint8_t> pixel = Pixel(texture.get(), 0, 20, 12);
  ASSERT_EQ(pixel.size(), 4u);
  EXPECT_NEAR(pixel[0], 200, 3);
  EXPECT_NEAR(pixel[1], 100, 3);
  EXPECT_NEAR(pixel[2], 50, 3);
  // JPEG stores no alpha, so the loader has to supply an opaque 255.
  EXPECT_EQ(pixel[3], 255);
}

TEST_F(LoadTextureTest, FlagBitZeroGivesTheFullMipChainAndBitOneGrays) {
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(300, 200));
  const texture_ptr mipped = Load(png, 1);
  ASSERT_TRUE(mipped);
  // The longer side sets the count: 512 halves nine times to reach 1, which makes ten levels, and
  // the shorter side stays at 1 once it gets there.
  EXPECT_EQ(LevelCount(mipped.get()), 10);  // 512 × 256 down to 1 × 1
  const texture_ptr gray = Load(png, 2);
  ASSERT_TRUE(gray);
  EXPECT_TRUE(gray->IsGray());
  // The expected 15 is 0.6 × 10 + 0.3 × 20 + 0.1 × 30 = 6 + 6 + 3; a plain average would give 20.
  const std::vector<uint8_t> pixel = Pixel(gray.get(), 0, 10, 20);  // b 10, g 20, r 30
  EXPECT_THAT(pixel, ElementsAre(15, 15, 15, 255));
}

// The texture is decoded in place and its chain filtered level by level: every level
// holds exactly what the decoder's own chain holds.
TEST_F(LoadTextureTest, EveryLevelHoldsTheDecodersChain) {
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(300, 200));
  platform::DecodeOptions options;
  // Must match flag bit 0 of the load below, or the two chains would differ in length.
  options.mip_chain = true;
  platform::DecodedImage decoded;
  ASSERT_EQ(platform::DecodeImage(png.data(), png.size(), options, &decoded), platform::ImageResult::Ok);
  const texture_ptr texture = Load(png, 1);
  ASSERT_TRUE(texture);
  platform::IDeviceTexture* levels = kernel_impl::CDx9Resources::DeviceTexture(texture.get());
  ASSERT_NE(levels, nullptr);
  // Has to be an ASSERT: the loop indexes decoded.levels with the texture's level numbers, which
  // is in range only when the counts agree.
  ASSERT_EQ(levels->GetLevelCount(), static_cast<int>(decoded.levels.size()));
  for (int level = 0; level < levels->GetLevelCount(); ++level) {
    platform::SurfaceDesc desc;
    platform::LockedRect locked;
    ASSERT_TRUE(levels->GetLevelDesc(level, &desc));
    ASSERT_EQ(levels->LockRect(level, &locked, nullptr, platform::kLockReadOnly), platform::DeviceResult::Ok);
    const auto* bytes = static_cast<const uint8_t*>(locked.bits);
    std::vector<uint8_t> pixels;
    // Rows are gathered one at a time because the locked pitch may be wider than width × 4, while
    // the decoder's levels are compared as tightly packed pixels.
    for (int row = 0; row < desc.height; ++row) {
      const uint8_t* line = bytes + static_cast<size_t>(row) * static_cast<size_t>(locked.pitch);
      pixels.insert(pixels.end(), line, line + static_cast<size_t>(desc.width) * 4);
    }
    levels->UnlockRect(level);
    EXPECT_TRUE(pixels == decoded.levels[static_cast<size_t>(level)]) << "level " << level;
  }
}

TEST_F(LoadTextureTest, FileNamesAreReadThroughTheFileSystem) {
  // No call receives this object; the loads reach it through the engine's file system, so it has
  // to exist before the first of them.
  ImageFiles files;
  files.files["images/tile.png"] = EncodePng(BgraImage::Pattern(16, 16));
  files.files["images/empty.png"] = {};
  // Not empty, so the load gets past reading the file and fails in decoding, which is the case
  // that warns.
  files.files["images/broken.png"] = {1, 2, 3, 4, 5};

  const texture_ptr texture = resources.LoadTexture("images/tile.png", 0, 0, "tile");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetWidth(), 16);
  // Missing and empty files answer null quietly, and are no attempts.
  EXPECT_FALSE(resources.LoadTexture("images/missing.png", 0, 0, nullptr));
  EXPECT_FALSE(resources.LoadTexture("images/empty.png", 0, 0, nullptr));
  EXPECT_TRUE(log->Entries().empty());
  EXPECT_FALSE(resources.LoadTexture("images/broken.png", 0, 0, nullptr));
  // Stops the test before Warnings()[0] is read from an empty list.
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0],
              MatchesRegex("Error: can't load texture images/broken\\.png \\(error code [0-9A-F]+\\)\\."));
  // The two counted attempts are the tile and the broken file. This comes last because
  // StatisticsLine clears the log.
  EXPECT_THAT(StatisticsLine(), MatchesRegex("Loaded 2 textures\\..*"));
}

// With no ImageFiles set up, a name is answered like a missing file: null and no log entry.
TEST_F(LoadTextureTest, FileNamesWithoutAFileSystemAnswerNull) {
  EXPECT_FALSE(resources.LoadTexture("images/tile.png", 0, 0, nullptr));
  EXPECT_TRUE(log->Entries().empty());
}

// Sets a PNG's IHDR size and mends the chunk's CRC, so only the size is wrong.
std::vector<uint8_t> PngWithSize(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(4, 4));
  // The signature takes 8 bytes and the chunk's length and type 4 each, so width starts at byte 16
  // and height at 20. Both are big-endian: 65535 is written as 00 00 FF FF.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  // A PNG chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset
  // 12. It is stored right behind them, at 12 + 17 = 29.
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return png;
}

// Sets the frame size of a JPEG's first SOF0 marker.
std::vector<uint8_t> JpegWithSize(uint16_t width, uint16_t height) {
  std::vector<uint8_t> jpeg = EncodeJpeg(BgraImage::Pattern(8, 8));
  // The bound keeps i + 8, the farthest byte written, inside the data.
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;
    // After the two marker bytes come a two-byte length and one byte of precision, so the size
    // starts at i + 5, with height ahead of width.
    jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
    jpeg[i + 6] = static_cast<uint8_t>(height);
    jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
    jpeg[i + 8] = static_cast<uint8_t>(width);
    break;
  }
  return jpeg;
}

TEST_F(LoadTextureTest, BadDataGivesTheLoadWarningAndNull) {
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(64, 64));
  const std::vector<uint8_t> jpeg = EncodeJpeg(BgraImage::Pattern(64, 64));
  std::vector<uint8_t> dds = {'D', 'D', 'S', ' '};
  // Sized like a 64 × 64 DDS with 32-bit pixels: 128 bytes of magic and header, then the pixels.
  // Past the magic everything is zero.
  dds.resize(128 + 64 * 64 * 4, 0);
  std::vector<uint8_t> flipped = png;
  // Starts behind the 33 bytes of signature and IHDR, so the size still reads correctly and the
  // damage lies in the later chunks.
  for (size_t i = 40; i < flipped.size(); i += 7) flipped[i] ^= 0x5A;
  const struct {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"not an image", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"one byte", {0x89}},
      {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"corrupt png", flipped},
      {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 3))},
      {"dds", dds},
      {"png 65535 × 65535", PngWithSize(65535, 65535)},
      {"png 0 × 4", PngWithSize(0, 4)},
      {"png 2^31 wide", PngWithSize(0x7FFFFFFF, 1)},
      {"jpeg 65535 × 65535", JpegWithSize(65535, 65535)},
      {"jpeg 0 high", JpegWithSize(8, 0)},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.what);
    // Cleared for each case so that the single entry required below belongs to this load.
    log->Clear();
    EXPECT_FALSE(Load(bad.data, 1, "bad"));
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_THAT(Warnings(),
                ElementsAre(MatchesRegex("Error: can't load texture from memory \\(error code [0-9A-F]+\\)\\.")));
    // A failed load must not leave a half-made texture linked in the engine's chain.
    EXPECT_EQ(core::object_chain<kernel_impl::CDx9Texture>::Head(), nullptr);
  }
  // One attempt for each of the eleven cases and no bytes for any of them; a case added to the
  // table has to raise this number.
  EXPECT_EQ(StatisticsLine(), "Loaded 11 textures. Total size: 0K in files, 0K in memory.");
}

TEST_F(LoadTextureTest, ImagesLargerThanTheDeviceTakesAreRefused) {
  // The padded width equals this limit, so the first load shows that the limit itself is allowed.
  device.Facts().caps.max_texture_width = 512;
  device.Facts().caps.max_texture_height = 512;
  EXPECT_TRUE(Load(EncodePng(BgraImage::Pattern(300, 200))));  // 512 × 256 fits
  // Only the width limit drops; one side that is too large is enough to refuse the image.
  device.Facts().caps.max_texture_width = 256;
  EXPECT_FALSE(Load(EncodePng(BgraImage::Pattern(300, 200))));
  EXPECT_THAT(Warnings(),
              ElementsAre(MatchesRegex("Error: can't load texture from memory \\(error code [0-9A-F]+\\)\\.")));
}

TEST_F(LoadTextureTest, ADeviceThatCannotMakeTheTextureGivesTheLoadWarning) {
  // failing is the device behind failing_resources, so this switch leaves the fixture's other
  // device and resources alone.
  failing.fail_textures = true;
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(8, 8));
  EXPECT_FALSE(failing_resources.LoadTexture(png.data(), static_cast<int>(png.size()), 0, nullptr));
  // 8007000E is the HRESULT E_OUTOFMEMORY, matching the OutOfMemory that FailingDevice reports
  // unless its failure field is changed.
  EXPECT_THAT(Warnings(), ElementsAre("Error: can't load texture from memory (error code 8007000E)."));
}

}  // namespace
}  // namespace zant::test
