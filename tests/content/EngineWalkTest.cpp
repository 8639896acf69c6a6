// The engine walk over a small content set of its own: one of our samples, and Oggs made
// here, two of them with a page of their sound data damaged (the headers intact). The
// engine starts once per process, so the walk runs once, in one case.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "EngineWalk.h"
#include "OggWriter.h"
#include "tests/support/BuildTreePath.h"
#include "tests/support/TempFolder.h"

namespace zant::content {
namespace {

// Half a second of seeded noise at full quality: the encoder needs many bytes for it, so
// its pages are short and the walk's moment of play reaches past the first few.
std::vector<uint8_t> NoiseOgg() {
  std::vector<float> samples(44100);
  uint32_t state = 12345;
  for (float& sample : samples) {
    state = state * 1664525u + 1013904223u;
    sample = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
  }
  std::vector<uint8_t> ogg;
  std::string why;
  EXPECT_TRUE(tools::EncodeOggVorbis(2, 44100, samples, 1.0f, ogg, why)) << why;
  return ogg;
}

// Flips bytes in the body of the second page that holds sound (a granule position above
// 0): the decoder restarts its stream at the first such page, so a loss there is not a
// gap it could see, while a later one is.
std::vector<uint8_t> DamageSecondSoundPage(std::vector<uint8_t> ogg) {
  int sound_pages = 0;
  for (size_t at = 0; at + 27 <= ogg.size();) {
    EXPECT_EQ(std::memcmp(&ogg[at], "OggS", 4), 0) << "page at " << at;
    const size_t segments = ogg[at + 26];
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += ogg[at + 27 + i];
    int64_t granule = 0;
    std::memcpy(&granule, &ogg[at + 6], sizeof granule);
    const size_t body_at = at + 27 + segments;
    if (granule > 0 && ++sound_pages == 2) {
      for (size_t i = body_at + body / 4; i < body_at + body / 4 + 16; ++i) ogg[i] ^= 0xFF;
      return ogg;
    }
    at = body_at + body;
  }
  ADD_FAILURE() << "no second page of sound";
  return ogg;
}

TEST(EngineWalk, ASoundThatDoesNotDecodeIsAFindingNamingItsFileAndTheRestPlayCleanly) {
  test::TempFolder data;
  const std::vector<uint8_t> good = NoiseOgg();
  ASSERT_FALSE(good.empty());
  const std::vector<uint8_t> damaged = DamageSecondSoundPage(good);
  test::WriteBytes(data / "Music/good.ogg", good);
  test::WriteBytes(data / "Music/damaged.ogg", damaged);
  // A sample is decoded whole at load, so it tells of damage anywhere in it.
  test::WriteBytes(data / "Sounds/damaged.ogg", damaged);
  data.WriteFile("Sounds/click.wav", test::ReadWholeFile(zant::test::InBuildTree(ZANT_DATA_DIR) + "/Sounds/click.wav"));
  data.WriteFile("Settings/samples.xml", R"(<ResourceScript>
      <Sample alias="click" file="Sounds/click.wav" volume="90"/>
      <Sample alias="crackle" file="Sounds/damaged.ogg" volume="90"/>
    </ResourceScript>)");
  data.WriteFile("Settings/musics.xml", R"(<ResourceScript>
      <Music alias="theme" file="Music/good.ogg" volume="80"/>
      <Music alias="broken" file="Music/damaged.ogg" volume="80"/>
    </ResourceScript>)");

  FolderSource source(data.Path(), false);
  ContentCheck check(source);
  check.Run();
  std::vector<std::string> lines;
  std::vector<Finding> findings;
  std::string why;
  ASSERT_TRUE(WalkThroughEngine(data.Path(), check.Found(), lines, findings, why)) << why;

  std::vector<std::string> found;
  for (const Finding& finding : findings) found.push_back(finding.Line());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "Sounds/damaged.ogg: sound-decode: Sample 'crackle' holds data its decoder could not read",
                       "Music/damaged.ogg: sound-decode: Music 'broken' holds data its decoder could not read"}));
  // The audio opened as a device would: no line about a missing one, and no load failed.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("Fail init BASS"), std::string::npos) << line;
    EXPECT_EQ(line.find("Fail load"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace zant::content
