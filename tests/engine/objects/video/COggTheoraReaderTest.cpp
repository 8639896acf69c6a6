// The Ogg Theora reader on clips made at test time: the header's picture region and
// frame rate, the planes it hands over, streams it must skip, and files it must refuse
// or survive (truncated, damaged, not Ogg, not Theora, not 4:2:0, frame rate 0).
#include <gtest/gtest.h>

#include <random>

#include "VideoClips.h"
#include "VideoMutationHarness.h"
#include "objects/COggTheoraReader.h"
#include "objects/CYuvConverter.h"

namespace zant::test {
namespace {

using tools::TestVideoDesc;
using tools::TestVideoFrame;
using Step = COggTheoraReader::Step;

// The converted picture, rows in picture order (the converter writes them upside down).
std::vector<uint32_t> Pixels(const YuvPicture& picture) {
  // The product is taken in size_t, so a large width times height does not overflow int.
  std::vector<uint32_t> texture(static_cast<size_t>(picture.width) * picture.height);
  CYuvConverter::Convert(picture, texture.data(), picture.width);
  std::vector<uint32_t> rows(texture.size());
  // Turns the rows back over: picture row r is copied from texture row height - 1 - r. In a
  // picture 3 rows high, row 0 comes from texture row 2.
  for (int r = 0; r < picture.height; ++r)
    std::copy_n(texture.begin() + static_cast<std::ptrdiff_t>(picture.height - 1 - r) * picture.width, picture.width,
                rows.begin() + static_cast<std::ptrdiff_t>(r) * picture.width);
  return rows;
}

// Every pixel of a decoded picture is its half's colour, the rows beside the split aside;
// the tolerance allows for the coding, which rings a little beside the padding.
void ExpectHalves(const YuvPicture& picture, uint32_t top, uint32_t bottom, int tolerance) {
  const std::vector<uint32_t> pixels = Pixels(picture);
  // An odd height gives the extra row to the lower half: 21 rows split at 10, so rows 0 to 9 are
  // the top and 10 to 20 the bottom.
  const int split = picture.height / 2;
  int wrong = 0;
  for (int r = 0; r < picture.height; ++r) {
    // Leaves out the five rows from split - 2 to split + 2, which are rows 28 to 32 at height 60.
    // Pictures of 8 rows or fewer are compared in full, as the gap would swallow most of them.
    if (std::abs(r - split) <= 2 && picture.height > 8) continue;
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t want = r < split ? top : bottom;
      const uint32_t got = pixels[static_cast<size_t>(r) * picture.width + x];
      // The count rises only for a pixel beyond the tolerance, and only the first five are
      // reported, so a wholly wrong picture does not flood the output.
      if (ColourDistance(want, got) > tolerance && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << r << " is " << std::hex << got << ", not " << want;
    }
  }
}

// TEST_F bodies are classes derived from this fixture, so they can still reach what VideoClips
// brings in through protected inheritance.
class OggTheoraReader : public ::testing::Test, protected VideoClips {};

TEST_F(OggTheoraReader, OpensThePictureRegionAndFrameRateOfTheHeader) {
  // Theora codes frames in multiples of 16, so 100x60 is padded to at least 112x64. A reader that
  // reported the coded size would fail here.
  TestVideoDesc desc = ClipOf(100, 60, {{kRed, kBlue}, {kGreen, kWhite}});
  desc.fps_numerator = 30000;
  desc.fps_denominator = 1001;
  COggTheoraReader reader;
  ASSERT_TRUE(reader.Open(Make("clip.ogv", desc)));
  EXPECT_EQ(100, reader.GetPictureWidth());
  EXPECT_EQ(60, reader.GetPictureHeight());
  EXPECT_EQ(30000u, reader.GetFpsNumerator());
  EXPECT_EQ(1001u, reader.GetFpsDenominator());
  EXPECT_FLOAT_EQ(1001.0f / 30000.0f, reader.GetFrameTime());

  ASSERT_EQ(Step::Picture, reader.NextPicture());
  ExpectHalves(reader.GetPicture(), kRed, kBlue, 16);
  ASSERT_EQ(Step::Picture, reader.NextPicture());
  ExpectHalves(reader.GetPicture(), kGreen, kWhite, 16);
  EXPECT_EQ(Step::End, reader.NextPicture());
}

TEST_F(OggTheoraReader, ShowsThePictureRegionNotThePaddedFrame) {
  // The picture sits at an odd place in its coded frame, whose padding is blue.
  struct Case {
    int width, height, x, y;
  };
  // The offsets cover odd and even on each axis. 16x16 at column 1 needs 17 columns, so the
  // picture crosses into a second block of 16, while 9 rows at offset 7 end exactly at 16.
  for (const Case& c : {Case{37, 21, 3, 5}, Case{33, 17, 0, 0}, Case{16, 16, 1, 0}, Case{20, 9, 0, 7}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
    TestVideoDesc desc = ClipOf(c.width, c.height, {{kYellow, kGreen}});
    desc.pic_x = c.x;
    desc.pic_y = c.y;
    COggTheoraReader reader;
    ASSERT_TRUE(reader.Open(Make("region.ogv", desc)));
    EXPECT_EQ(c.width, reader.GetPictureWidth());
    EXPECT_EQ(c.height, reader.GetPictureHeight());
    ASSERT_EQ(Step::Picture, reader.NextPicture());
    // In 4:2:0 two columns and two rows share one chroma sample. An odd offset starts the picture
    // on the second of a pair, so the converter needs the parity: offset 3,5 gives 1,1 and offset
    // 0,7 gives 0,1.
    EXPECT_EQ(c.x & 1, reader.GetPicture().x_odd);
    EXPECT_EQ(c.y & 1, reader.GetPicture().y_odd);
    ExpectHalves(reader.GetPicture(), kYellow, kGreen, 24);
  }
}

TEST_F(OggTheoraReader, SkipsStreamsThatAreNotTheora) {
  TestVideoDesc desc = ClipOf(64, 32, {{kRed, kBlue}, {kBlack, kWhite}, {kGreen, kRed}});
  desc.dummy_stream_first = true;
  COggTheoraReader reader;
  ASSERT_TRUE(reader.Open(Make("two streams.ogv", desc)));
  int pictures = 0;
  while (reader.NextPicture() == Step::Picture) ++pictures;
  EXPECT_EQ(3, pictures);
}

TEST_F(OggTheoraReader, ReopeningStartsOver) {
  const std::string path = Make("clip.ogv", ClipOf(32, 32, {{kRed, kRed}, {kBlue, kBlue}}));
  COggTheoraReader reader;
  // The second round calls Open while the reader is still open with the blue picture unread.
  // Seeing red again shows that decoding restarted instead of going on.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(reader.Open(path));
    ASSERT_EQ(Step::Picture, reader.NextPicture());
    ExpectHalves(reader.GetPicture(), kRed, kRed, 8);
  }
  reader.Close();
  EXPECT_FALSE(reader.IsOpen());
  // A closed reader answers Failed, not End, so a caller can tell it from a clip that has run out.
  EXPECT_EQ(Step::Failed, reader.NextPicture());
}

TEST_F(OggTheoraReader, RefusesFilesWithoutAUsableTheoraStream) {
  // Builds each bad clip from the same valid one, so a refusal comes from the edit alone.
  const auto with = [](auto edit) {
    TestVideoDesc desc = ClipOf(32, 16, {{kRed, kBlue}});
    edit(desc);
    return desc;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // Null accepts any reason that is not empty.
    const char* why;
  };
  const std::string text = "This is not an Ogg file at all, just some words.";
  const Case cases[] = {
      {"empty", {}, "no Theora stream"},
      {"words", std::vector<uint8_t>(text.begin(), text.end()), "no Theora stream"},
      {"dummy stream only", tools::MakeTestVideo(with([](TestVideoDesc& s) {
         s.theora = false;
         s.dummy_stream_first = true;
       })),
       "no Theora stream"},
      {"frame rate numerator 0", tools::MakeTestVideo(with([](TestVideoDesc& s) {
         s.edit_identification = [](std::vector<uint8_t>& h) { tools::SetHeaderFrameRate(h, 0, 1); };
       })),
       nullptr},
      {"frame rate denominator 0", tools::MakeTestVideo(with([](TestVideoDesc& s) {
         s.edit_identification = [](std::vector<uint8_t>& h) { tools::SetHeaderFrameRate(h, 25, 0); };
       })),
       nullptr},
      {"4:4:4", tools::MakeTestVideo(with([](TestVideoDesc& s) { s.pixel_format = 3; })), "the pictures are not 4:2:0"},
      {"4:2:2", tools::MakeTestVideo(with([](TestVideoDesc& s) { s.pixel_format = 2; })), "the pictures are not 4:2:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COggTheoraReader reader;
    std::string why;
    EXPECT_FALSE(reader.Open(Write("bad.ogv", c.bytes), &why));
    EXPECT_FALSE(reader.IsOpen());
    // Frame rate 0 is refused by the header parser itself or by our own check.
    if (c.why) {
      EXPECT_EQ(c.why, why);
    }
    EXPECT_FALSE(why.empty());
  }
  COggTheoraReader reader;
  std::string why;
  EXPECT_FALSE(reader.Open(PathOf("missing.ogv"), &why));
  EXPECT_EQ("cannot open the file", why);
}

TEST_F(OggTheoraReader, HeadersWithoutFramesEndAtOnce) {
  COggTheoraReader reader;
  ASSERT_TRUE(reader.Open(Make("headers.ogv", ClipOf(32, 16, {}))));
  // A clip with no pictures is still valid: it opens, and the first step is End, not Failed.
  EXPECT_EQ(Step::End, reader.NextPicture());
}

TEST_F(OggTheoraReader, AHugePictureClaimOpensWithoutMakingItsFrames) {
  // The size is the caller's to refuse before the first picture makes the decoder's frames.
  TestVideoDesc desc = ClipOf(32, 16, {{kRed, kBlue}});
  // 1048560 is 65535 times 16, the largest frame side a Theora header can state. The luma plane
  // alone would take about 1.1 TB, so the test must not ask for a picture.
  desc.edit_identification = [](std::vector<uint8_t>& h) { tools::SetHeaderPictureSize(h, 1048560, 1048560); };
  COggTheoraReader reader;
  ASSERT_TRUE(reader.Open(Make("huge.ogv", desc)));
  EXPECT_EQ(1048560, reader.GetPictureWidth());
  EXPECT_EQ(1048560, reader.GetPictureHeight());
}

TEST_F(OggTheoraReader, SurvivesClipsTruncatedAnywhere) {
  TestVideoDesc desc = ClipOf(33, 17, {{kRed, kBlue}, {kGreen, kWhite}, {kBlack, kYellow}, {kWhite, kRed}});
  desc.dummy_stream_first = true;
  const std::vector<uint8_t> whole = tools::MakeTestVideo(desc);
  ASSERT_FALSE(whole.empty());
  int opened = 0;
  // Tries every length up to 300, then every 13th. It starts with the empty file and stops short
  // of the whole clip, which is read after the loop.
  for (size_t length = 0; length < whole.size(); length += length < 300 ? 1 : 13) {
    const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    const int pictures = ReadClipPictures(Write("cut.ogv", part));
    ASSERT_LE(pictures, 4) << "cut at " << length;
    if (pictures >= 0) ++opened;
  }
  // Without this the loop would also pass if no cut clip ever opened.
  EXPECT_GT(opened, 0);
  EXPECT_EQ(4, ReadClipPictures(Write("whole.ogv", whole)));
}

TEST_F(OggTheoraReader, SurvivesFlippedBytes) {
  TestVideoDesc desc = ClipOf(33, 17, {{kRed, kBlue}, {kGreen, kWhite}, {kBlack, kYellow}});
  const std::vector<uint8_t> whole = tools::MakeTestVideo(desc);
  ASSERT_FALSE(whole.empty());
  // The fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 random(20261216);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes = whole;
    const int flips = 1 + static_cast<int>(random() % 8);
    // Two flips may hit the same bit and cancel out, so a round can leave the clip intact.
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
    // Most rounds keep the page checksums right, so the damage reaches the Theora decoder.
    if (round % 4 != 0) tools::FixPageChecksums(bytes);
    // The count is ignored because any outcome is allowed; the round only has to return.
    ReadClipPictures(Write("flipped.ogv", bytes));
  }
}

}  // namespace
}  // namespace zant::test
