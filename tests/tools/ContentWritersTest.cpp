// The generators' shared writers: what a WAV header says, PNG pixels surviving the trip,
// and a failed write leaving the old file alone.
#include <gtest/gtest.h>

#include "PngWriter.h"
#include "ReplaceFile.h"
#include "WavWriter.h"
#include "tests/support/TempFolder.h"

namespace zant::tools {
namespace {

// Pins the byte layout and failure behaviour of the WAV, PNG and whole-file writers. WAV bytes are
// built in memory and picked apart through WavField, which assembles them lowest byte first
// whatever the host's byte order. The tests that touch the disk each work in a fresh TempFolder,
// then read the result back or check what the folder holds.
uint32_t WavField(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
  uint32_t value = 0;
  // The bytes 44 AC 00 00 read as 0xAC44, which is 44100. A size above 4 would shift past the
  // 32-bit result.
  for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

TEST(WavWriterTest, HeaderDescribesSixteenBitPcm) {
  struct Case {
    int channels;
    int rate;
    size_t samples;
  } cases[] = {{1, 44100, 10}, {2, 44100, 8}, {2, 22050, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
    const std::vector<uint8_t> wav = WavBytes(c.channels, c.rate, std::vector<float>(c.samples, 0.0f));
    // The sample count covers all channels, so 8 stereo samples are 4 frames and 16 data bytes.
    // This is an ASSERT because the reads below index straight into the header.
    ASSERT_EQ(wav.size(), 44 + 2 * c.samples);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 10 samples give 36 + 20 = 56.
    EXPECT_EQ(WavField(wav, 4, 4), 36 + 2 * c.samples);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(WavField(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(WavField(wav, 22, 2), static_cast<uint32_t>(c.channels));
    EXPECT_EQ(WavField(wav, 24, 4), static_cast<uint32_t>(c.rate));
    EXPECT_EQ(WavField(wav, 28, 4), static_cast<uint32_t>(c.rate * c.channels * 2));
    EXPECT_EQ(WavField(wav, 32, 2), static_cast<uint32_t>(c.channels * 2));
    EXPECT_EQ(WavField(wav, 34, 2), 16u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(WavField(wav, 40, 4), 2 * c.samples);
  }
}

TEST(WavWriterTest, SamplesAreRoundedAndClampedToSixteenBits) {
  const std::vector<uint8_t> wav = WavBytes(1, 44100, {0.0f, 1.0f, -1.0f, 2.5f, -7.0f, 0.5f});
  // Full scale is 32767 both ways, so -1.0 gives -32767 and not -32768. Half scale is 16383.5 and
  // rounds up.
  const int16_t expected[] = {0, 32767, -32767, 32767, -32767, 16384};
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(static_cast<int16_t>(WavField(wav, 44 + 2 * i, 2)), expected[i]) << "sample " << i;
}

TEST(WavWriterTest, RefusesSamplesThatDoNotFillWholeFrames) {
  test::TempFolder folder;
  std::string why;
  // Three samples over two channels leave the second frame half full.
  EXPECT_FALSE(WriteWav(folder / "odd.wav", 2, 44100, {0.1f, 0.2f, 0.3f}, &why));
  EXPECT_NE(why.find("odd.wav"), std::string::npos) << why;
  EXPECT_FALSE(folder.Has("odd.wav"));
  ASSERT_TRUE(WriteWav(folder / "even.wav", 2, 44100, {0.1f, 0.2f}));
  EXPECT_EQ(test::ReadBytes(folder / "even.wav"), WavBytes(2, 44100, {0.1f, 0.2f}));
}

TEST(PngWriterTest, PixelsComeBackAsWritten) {
  test::TempFolder folder;
  BgraImage image{3, 2, {}};
  // All 24 bytes differ, from 0 to 230, so swapped channels, swapped rows or a lost alpha would
  // show.
  for (int i = 0; i < 3 * 2 * 4; ++i) image.bgra.push_back(static_cast<uint8_t>(i * 10));
  ASSERT_TRUE(WritePng(folder / "sheet.png", image));
  BgraImage read;
  ASSERT_TRUE(ReadPng(folder / "sheet.png", read));
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.bgra, image.bgra);
  EXPECT_EQ(folder.Listing(), "sheet.png");  // no temporary left behind
}

TEST(PngWriterTest, RefusesAnImageWhosePixelsDoNotMatchItsSize) {
  test::TempFolder folder;
  std::string why;
  // A 4 x 4 image needs 64 bytes, not 15.
  EXPECT_FALSE(WritePng(folder / "bad.png", BgraImage{4, 4, std::vector<uint8_t>(15)}, &why));
  EXPECT_FALSE(WritePng(folder / "bad.png", BgraImage{}, &why));
  EXPECT_FALSE(folder.Has("bad.png"));
}

TEST(PngWriterTest, DamagedFileIsNotRead) {
  test::TempFolder folder;
  BgraImage image;
  EXPECT_FALSE(ReadPng(folder / "missing.png", image));
  // The signature is genuine, so the reader has to notice the damage after it.
  folder.WriteFile("broken.png", "\x89PNG\r\n\x1a\n not really");
  EXPECT_FALSE(ReadPng(folder / "broken.png", image));
  EXPECT_EQ(image.width, 0);
}

TEST(ReplaceFileTest, FailedReplaceKeepsWhatWasThereAndNoTemporary) {
  test::TempFolder folder;
  // A folder in the way makes the final rename fail even for root.
  folder.WriteFile("out/keep.xml/inside.txt", "good");
  std::string why;
  EXPECT_FALSE(ReplaceFile(folder / "out/keep.xml", std::string("half"), &why));
  EXPECT_NE(why.find("keep.xml"), std::string::npos) << why;
  EXPECT_EQ(folder.Read("out/keep.xml/inside.txt"), "good");
  EXPECT_EQ(folder.Listing("out"), "keep.xml");
  EXPECT_FALSE(ReplaceFile(folder / "no/such/folder.xml", std::string("x"), &why));
}

TEST(ReplaceFileTest, ReplacesWholeFile) {
  test::TempFolder folder;
  const std::string path = folder.WriteFile("keep.xml", "a much longer old text");
  // The new text is shorter, so an overwrite without truncation would leave the old tail behind.
  ASSERT_TRUE(ReplaceFile(path, std::string("new")));
  EXPECT_EQ(folder.Read("keep.xml"), "new");
  EXPECT_EQ(folder.Listing(), "keep.xml");
}

}  // namespace
}  // namespace zant::tools
