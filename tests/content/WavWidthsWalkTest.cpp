// The content check over a copy of our content whose samples were written again as
// sound tools write them: every width, float, surround layouts and the odd chunk shapes
// of streamed writers. Each still loads and plays cleanly through the engine; a
// compressed WAV under an alias of its own is refused with the load warning. The engine
// starts once per process, so the walk runs once, in one case.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "EngineWalk.h"
#include "platform/audio/PcmData.h"
#include "platform/audio/WavDecoder.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/support/BuildTreePath.h"
#include "tests/support/TempFolder.h"

namespace zant::content {
namespace {

using test::Bytes;
using test::WavLayout;

struct Rewrite {
  const char* file;
  WavLayout shape;
};

WavLayout Shape(int format, int bits, int channels, bool extensible = false, uint32_t mask = 0) {
  WavLayout shape;
  shape.format = format;
  shape.bits = bits;
  shape.channels = channels;
  shape.extensible = extensible;
  shape.channel_mask = mask;
  return shape;
}

WavLayout StreamedWithChunksAround() {
  WavLayout shape = Shape(1, 24, 2);
  shape.before_format = test::Chunk("JUNK", Bytes(27, 0));
  const Bytes list = test::Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'a', 'b', 0});
  shape.before_format.insert(shape.before_format.end(), list.begin(), list.end());
  shape.before_data = test::Chunk("fact", {0, 0, 0, 0});
  shape.data_size = WavLayout::kZero;
  shape.block_padding = 2;
  return shape;
}

// One file of our content per width and layout; the gallery clip's sound stays as it is.
std::vector<Rewrite> Rewrites() {
  return {
      {"Sounds/click.wav", Shape(1, 8, 1)},
      {"Sounds/hover.wav", Shape(1, 24, 1, true, 0x4)},
      {"Sounds/open.wav", Shape(1, 32, 2)},
      {"Sounds/close.wav", Shape(3, 32, 1)},
      {"Sounds/tick.wav", Shape(3, 32, 2, true, 0x3)},
      {"Sounds/chime.wav", Shape(1, 24, 6, true, 0x3F)},
      {"Sounds/buzz.wav", Shape(3, 32, 4)},
      {"Sounds/whoosh.wav", StreamedWithChunksAround()},
  };
}

// Our 16-bit mono sound in the units of `shape`, on its front left and right, every
// other speaker silent.
std::vector<double> InUnitsOf(const WavLayout& shape, const std::vector<int16_t>& mono) {
  std::vector<double> out;
  for (const int16_t sample : mono) {
    const double value = shape.format == 3 ? sample / 32768.0 : std::floor(std::ldexp(sample, shape.bits - 16));
    for (int c = 0; c < shape.channels; ++c) out.push_back(c < 2 ? value : 0.0);
  }
  return out;
}

TEST(WavWidthsWalk, SamplesOfEveryWidthAndLayoutLoadCleanlyAndACompressedOneIsRefused) {
  namespace fs = std::filesystem;
  test::TempFolder data;
  fs::copy(zant::test::InBuildTree(ZANT_DATA_DIR), data.Path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const Rewrite& rewrite : Rewrites()) {
    SCOPED_TRACE(rewrite.file);
    const std::string ours = test::ReadWholeFile(data / rewrite.file);
    platform::PcmData pcm;
    ASSERT_TRUE(platform::DecodeWav(ours.data(), ours.size(), &pcm));
    ASSERT_EQ(pcm.channels, 1);
    WavLayout shape = rewrite.shape;
    shape.rate = pcm.rate;
    test::WriteBytes(data / rewrite.file, MakeShapedWav(shape, InUnitsOf(shape, pcm.samples)));
  }
  WavLayout adpcm = Shape(2, 8, 1);
  adpcm.rate = 22050;
  test::WriteBytes(data / "Sounds/compressed.wav", MakeShapedWav(adpcm, std::vector<double>(400, 0.0)));
  std::string samples = test::ReadWholeFile(data / "Settings/samples.xml");
  const size_t end = samples.rfind("</ResourceScript>");
  ASSERT_NE(end, std::string::npos);
  samples.insert(end, "  <Sample alias=\"compressed\" file=\"Sounds/compressed.wav\" group=\"-1\" volume=\"80\"/>\n");
  data.WriteFile("Settings/samples.xml", samples);

  FolderSource source(data.Path(), false);
  ScriptNames scripts;
  scripts.layouts = {"Settings/Scenes/Gallery/gallery.xml"};
  ContentCheck check(source, scripts);
  std::vector<std::string> found;
  for (const Finding& finding : check.Run()) found.push_back(finding.Line());
  EXPECT_EQ(found, std::vector<std::string>());

  std::vector<std::string> lines;
  std::vector<Finding> played;
  std::string why;
  ASSERT_TRUE(WalkThroughEngine(data.Path(), check.Found(), lines, played, why)) << why;
  for (const Finding& finding : played) ADD_FAILURE() << finding.Line();
  EXPECT_EQ(lines, std::vector<std::string>{"Warning: Fail load sound Sounds/compressed.wav: error code 41."});
}

}  // namespace
}  // namespace zant::content
