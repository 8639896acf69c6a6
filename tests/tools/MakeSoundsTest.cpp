// make_sounds: the envelope, the lengths the content relies on, a loop that joins without
// a click, the Ogg stream decoding to its length, and the command line.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "OggWriter.h"
#include "SoundMaker.h"
#include "Synth.h"
#include "tests/support/BuildTreePath.h"
#include "tests/support/TempFolder.h"

namespace zant::tools {
namespace {

TEST(SynthEnvelopeTest, RisesDecaysHoldsAndReleases) {
  const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
  // The last case is released during the attack, from the level it had reached.
  struct Case {
    // Both times are in seconds from the start of the note: t is when the level is read, held is
    // when the release begins.
    float t, held, level;
  } cases[] = {
      {-0.1f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},  {0.05f, 1.0f, 0.5f}, {0.1f, 1.0f, 1.0f},    {0.15f, 1.0f, 0.75f},
      {0.5f, 1.0f, 0.5f},  {1.1f, 1.0f, 0.25f}, {1.2f, 1.0f, 0.0f},  {0.1f, 0.05f, 0.375f},
  };
  // At 0.15 the decay is half done, so the level is midway between 1 and 0.5. At 1.1 half of the
  // 0.2 s release has run, so 0.5 has fallen to 0.25. In the last case the attack had reached 0.5
  // at 0.05 and a quarter of the release has passed: 0.5 * 0.75 = 0.375.
  for (const Case& c : cases) EXPECT_NEAR(e.At(c.t, c.held), c.level, 1e-4f) << "t " << c.t << " held " << c.held;
  EXPECT_FLOAT_EQ(e.Length(1.0f), 1.2f);
}

TEST(SynthNoteTest, NoteLastsItsEnvelopeAndNoiseRepeatsWithItsSeed) {
  Voice voice;
  voice.wave = Wave::noise;
  voice.envelope = {0.0f, 0.0f, 1.0f, 0.1f};
  std::vector<float> a, b;
  AddNote(a, 10, voice, 0.1f);
  AddNote(b, 10, voice, 0.1f);
  // The 10 is the start offset in samples; the 0.2 s is the 0.1 s hold plus the 0.1 s release.
  EXPECT_EQ(a.size(), 10u + static_cast<size_t>(std::ceil(0.2f * kSynthRate)));
  EXPECT_EQ(a, b);
  // Only the seed changes, so a difference between a and c can come from nothing but the noise.
  voice.seed = 2;
  std::vector<float> c;
  AddNote(c, 10, voice, 0.1f);
  EXPECT_NE(a, c);
  // The samples before the note's start are filled with silence, not left out.
  EXPECT_EQ(std::count(a.begin(), a.begin() + 10, 0.0f), 10);
  EXPECT_FLOAT_EQ(NoteHz(69), 440.0f);
  // Twelve semitones above note 69 is one octave, which doubles 440 Hz.
  EXPECT_NEAR(NoteHz(81), 880.0f, 1e-3f);
}

class MadeSoundsTest : public testing::Test {
protected:
  // The sounds are made once and shared by the suite's tests, which must therefore only read them.
  static void SetUpTestSuite() { sounds = new std::vector<MadeSound>(MakeSounds()); }
  static void TearDownTestSuite() { delete sounds; }
  // A missing path records a failure but does not stop the test, so the caller gets an empty sound
  // to go on with. It is static because the returned reference must outlive the call.
  static const MadeSound& Sound(const std::string& path) {
    for (const MadeSound& s : *sounds)
      if (s.path == path) return s;
    static MadeSound none;
    ADD_FAILURE() << "no " << path;
    return none;
  }
  // Samples of all channels are interleaved in one vector, so the count is divided by the channels
  // before the rate.
  static float Seconds(const MadeSound& s) {
    return static_cast<float>(s.samples.size()) / static_cast<float>(s.channels) / kSynthRate;
  }
  static std::vector<MadeSound>* sounds;
};

std::vector<MadeSound>* MadeSoundsTest::sounds = nullptr;

TEST_F(MadeSoundsTest, EverySoundTheScriptsNameIsMadeWithinFullScale) {
  for (const char* name : {"click", "hover", "open", "close", "tick", "chime", "buzz", "whoosh", "video_track", "fall1",
                           "fall2", "fall3", "chain"}) {
    const MadeSound& s = Sound(std::string("Sounds/") + name + ".wav");
    EXPECT_FALSE(s.samples.empty()) << name;
    EXPECT_FALSE(s.ogg) << name;
  }
  for (const MadeSound& s : *sounds) {
    const auto [low, high] = std::minmax_element(s.samples.begin(), s.samples.end());
    EXPECT_LT(*high, 1.0f) << s.path << " clips";
    EXPECT_GT(*low, -1.0f) << s.path << " clips";
    EXPECT_GT(*high, 0.1f) << s.path << " is nearly silent";
  }
  EXPECT_GT(Seconds(Sound("Sounds/chime.wav")), 2.0f) << "too short to hear the music duck";
}

TEST_F(MadeSoundsTest, LengthsMatchWhatTheContentExpects) {
  // The raw count is compared with no channel factor, so the track has to be mono.
  EXPECT_EQ(Sound("Sounds/video_track.wav").samples.size(), static_cast<size_t>(kVideoTrackSeconds * kSynthRate));
  EXPECT_FLOAT_EQ(Seconds(Sound("Music/gallery_theme.ogg")), kGalleryThemeSeconds);
  EXPECT_FLOAT_EQ(Seconds(Sound("Music/ambient.ogg")), kAmbientSeconds);
}

TEST_F(MadeSoundsTest, MusicsLoopWithoutAClick) {
  for (const char* path : {"Music/gallery_theme.ogg", "Music/ambient.ogg"}) {
    const std::vector<float>& s = Sound(path).samples;
    // Guards the indexing from the end below.
    ASSERT_GT(s.size(), 4u);
    // Every note has ended before the loop point, and the first starts from nothing.
    EXPECT_NEAR(s[s.size() - 1], 0.0f, 1e-4f) << path;
    EXPECT_NEAR(s[s.size() - 2], 0.0f, 1e-4f) << path;
    EXPECT_NEAR(s[0], 0.0f, 1e-3f) << path;
  }
}

TEST_F(MadeSoundsTest, SameSoundsEveryRun) {
  const std::vector<MadeSound> again = MakeSounds();
  // Checked first, because the loop uses one index for both vectors.
  ASSERT_EQ(again.size(), sounds->size());
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].samples, (*sounds)[i].samples) << again[i].path;
}

TEST(OggWriterTest, DecodesToItsLengthAndChannels) {
  std::vector<float> stereo;
  // One second of sound as left and right pairs: kSynthRate frames, twice as many floats.
  for (int i = 0; i < kSynthRate; ++i) {
    const float v = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    stereo.push_back(v);
    stereo.push_back(-v);
  }
  std::vector<uint8_t> bytes;
  std::string why;
  ASSERT_TRUE(EncodeOggVorbis(2, kSynthRate, stereo, 0.3f, bytes, why)) << why;
  test::TempFolder folder;
  test::WriteBytes(folder / "one.ogg", bytes);
  OggVorbis_File file;
  ASSERT_EQ(ov_fopen((folder / "one.ogg").c_str(), &file), 0);
  EXPECT_EQ(ov_info(&file, -1)->channels, 2);
  EXPECT_EQ(ov_info(&file, -1)->rate, kSynthRate);
  // The total is counted per channel, so it equals the frames written, not the floats. Link -1
  // asks for the whole stream.
  EXPECT_EQ(ov_pcm_total(&file, -1), kSynthRate);
  // Also closes the file that ov_fopen opened, before the folder goes away.
  ov_clear(&file);
  std::vector<uint8_t> again;
  ASSERT_TRUE(EncodeOggVorbis(2, kSynthRate, stereo, 0.3f, again, why));
  EXPECT_EQ(again, bytes);
  // A single sample cannot fill a stereo frame, so the encoder must refuse it.
  EXPECT_FALSE(EncodeOggVorbis(2, kSynthRate, {0.1f}, 0.3f, bytes, why));
}

TEST(MakeSoundsCommandTest, BadArgumentsGiveUsageAndStatusTwo) {
  test::TempFolder folder;
  // In turn: nothing given, an option without its value, an unknown option, and one argument too
  // many.
  for (const char* args : {"", "--data", "--bogus x", "--data a b"}) {
    const std::string command =
        zant::test::InBuildTree(ZANT_MAKE_SOUNDS) + " " + args + " 2>" + (folder / "err.txt") + " >/dev/null";
    const int status = std::system(command.c_str());
    // The exit status means something only if the command ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    EXPECT_NE(folder.Read("err.txt").find("usage: make_sounds"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace zant::tools
