// config.xml as bytes: what the player's file gives, damaged text, clamped volumes, and
// what is written reading back to the same values.
#include <string>

#include <gtest/gtest.h>

#include "ConfigFileHarness.h"
#include "scenes/game/depots/config_file.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"

namespace zant::test {
namespace {

// Feeds config text straight to ReadUserConfig and checks what comes back together: the options,
// the damaged flag and the list of clamped volumes. The fixture gives each test fresh defaults,
// which a test may change before it reads. The writing test goes the other way, from
// MakeUserConfigDocument through a string writer and back into the reader. The last test hands cut
// seeds to RunConfigBytes, where an empty answer means that no rule was broken.
class ConfigFileTest : public ::testing::Test {
protected:
  ScopedRecordingLog log;
  UserConfig defaults;  // 50, 75, true, true
};

TEST_F(ConfigFileTest, ReadsTheFourOptions) {
  const UserConfigRead read = ReadUserConfig(
      R"(<?xml version="1.0"?><Config mus_vol="80" snd_vol="10" custom_cursor="0" windowed="true"/>)", defaults);
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ(80, read.config.music_volume);
  EXPECT_EQ(10, read.config.sound_volume);
  EXPECT_FALSE(read.config.custom_cursor);
  EXPECT_TRUE(read.config.windowed);
  EXPECT_TRUE(read.clamped.empty());
}

TEST_F(ConfigFileTest, MissingAttributesTakeTheDefaults) {
  // Turned away from its usual true, so the last check proves that the caller's defaults fill the
  // gaps, not constants inside the reader.
  defaults.windowed = false;
  const UserConfigRead read = ReadUserConfig("<Config mus_vol=\"7\"/>", defaults);
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ(7, read.config.music_volume);
  EXPECT_EQ(75, read.config.sound_volume);
  EXPECT_TRUE(read.config.custom_cursor);
  EXPECT_FALSE(read.config.windowed);
}

TEST_F(ConfigFileTest, VolumesAreBroughtIntoRange) {
  const struct {
    int written;
    int read;
  } rows[] = {{-5, 0}, {250, 100}, {80, 80}, {0, 0}, {100, 100}};
  for (const auto& row : rows) {
    const std::string text =
        "<Config mus_vol=\"" + std::to_string(row.written) + "\" snd_vol=\"" + std::to_string(row.written) + "\"/>";
    const UserConfigRead read = ReadUserConfig(text, defaults);
    EXPECT_EQ(row.read, read.config.music_volume) << row.written;
    EXPECT_EQ(row.read, read.config.sound_volume) << row.written;
    // Both volumes get the same number, so a row out of range leaves two notes: -5 is read as 0
    // and counts 2, while 80 stays 80 and counts none.
    EXPECT_EQ(row.read == row.written ? 0u : 2u, read.clamped.size()) << row.written;
    if (!read.clamped.empty()) {
      EXPECT_NE(std::string::npos, read.clamped[0].find("mus_vol=" + std::to_string(row.written)));
    }
  }
}

TEST_F(ConfigFileTest, TextThatDoesNotParseIsDamaged) {
  for (const char* text :
       {"", "<Config mus_vol=\"80\"", "<?xml version=\"1.0\"?>\n<Conf", "\x01\x02garbage", "<Other mus_vol=\"80\"/>"}) {
    // The last text is well-formed XML under another root element, and its 80 must not get
    // through: the music volume stays at the default 50.
    const UserConfigRead read = ReadUserConfig(text, defaults);
    EXPECT_TRUE(read.damaged) << text;
    EXPECT_EQ(50, read.config.music_volume) << text;
    EXPECT_TRUE(read.config.windowed) << text;
  }
}

TEST_F(ConfigFileTest, WhatIsWrittenReadsBack) {
  ScopedMemoryFileSystem fs;
  // Sound 0 and windowed false differ from the defaults 75 and true, so an attribute lost in
  // writing would show.
  const UserConfig written{80, 0, true, false};
  StringWriteData out;
  ASSERT_TRUE(MakeUserConfigDocument(written)->SaveTo(&out));
  EXPECT_NE(std::string::npos, out.text.find(R"(<Config mus_vol="80" snd_vol="0" custom_cursor="1" windowed="0")"));
  const UserConfigRead read = ReadUserConfig(out.text, defaults);
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ(80, read.config.music_volume);
  EXPECT_EQ(0, read.config.sound_volume);
  EXPECT_TRUE(read.config.custom_cursor);
  EXPECT_FALSE(read.config.windowed);
}

// The fuzz target's promise over its seeds and every truncation of them.
TEST_F(ConfigFileTest, EverySeedAndItsTruncationsKeepThePromise) {
  for (const char* seed : kConfigSeeds) {
    const std::string text = seed;
    // Both ends are included: size 0 gives the empty text, size text.size() the whole seed.
    for (size_t size = 0; size <= text.size(); ++size)
      EXPECT_EQ("", RunConfigBytes(text.substr(0, size))) << text.substr(0, size);
  }
}

}  // namespace
}  // namespace zant::test
