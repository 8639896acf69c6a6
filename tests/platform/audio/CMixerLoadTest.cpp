/*
 * Checks what the mixer accepts as sound data, how it refuses the rest and how it reports damage
 * found while decoding. The tests build a file in memory, often alter its bytes, load it through
 * the fixture's mixer and judge the mixed output by its level. A refused load answers handle 0 and
 * leaves its reason in GetLastError, which is read before the next call can replace it. The Ogg
 * tests need sox and are skipped without it, while the last test goes on without its Ogg seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "MixerTestBase.h"
#include "support/TempFolder.h"
#include "tests/platform/audio/AudioMutationHarness.h"

namespace zant::test {
namespace {

using namespace zant::platform;

void Patch32(Bytes* bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[offset + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

void Patch16(Bytes* bytes, size_t offset, uint32_t value) {
  (*bytes)[offset] = static_cast<unsigned char>(value & 0xFF);
  (*bytes)[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// Offsets in MakeWav's output: fmt body at 20, data size at 40, data at 44.
struct WavCase {
  const char* name;
  void (*damage)(Bytes*);
  bool loads;
};

// The unharmed file holds 2205 mono frames of 2 bytes, 4410 data bytes after a 44-byte header. The
// format fields patched below are channels at 22, rate at 24, block size at 32 and bits at 34.
const WavCase kWavCases[] = {
    {"intact", [](Bytes*) {}, true},
    {"truncated header", [](Bytes* b) { b->resize(30); }, false},
    {"only the riff header", [](Bytes* b) { b->resize(12); }, false},
    {"fmt size past the end", [](Bytes* b) { Patch32(b, 16, 0x7FFFFFF0u); }, false},
    {"zero channels", [](Bytes* b) { Patch16(b, 22, 0); }, false},
    {"three channels in a block of one", [](Bytes* b) { Patch16(b, 22, 3); }, false},
    {"zero hertz", [](Bytes* b) { Patch32(b, 24, 0); }, false},
    {"read as 24-bit samples",
     [](Bytes* b) {
       // Width and block size have to change together: 3 bytes a frame divide the 4410 data bytes
       // into 1470 whole frames, so the header stays consistent though the samples mean nothing
       // now.
       Patch16(b, 34, 24);
       Patch16(b, 32, 3);
     },
     true},
    {"float of 16 bits", [](Bytes* b) { Patch16(b, 20, 3); }, false},
    {"compressed", [](Bytes* b) { Patch16(b, 20, 2); }, false},
    // Streamed writers leave the data size so: the file's whole frames are read.
    {"data longer than the file", [](Bytes* b) { Patch32(b, 40, 0xFFFFFFF0u); }, true},
    {"data cut short", [](Bytes* b) { b->resize(b->size() - 101); }, true},
    {"data cut inside a frame of honest size",
     [](Bytes* b) {
       // Size and file agree on 101 bytes, which is 50 frames of 2 bytes and half of another. In
       // the earlier row cut by 101 bytes the size still claims 4410, so the odd end counts as a
       // cut and the whole frames are kept.
       Patch32(b, 40, 101);
       b->resize(44 + 101);
     },
     false},
    {"riff size wrong", [](Bytes* b) { Patch32(b, 4, 7); }, true},
    {"no data chunk",
     [](Bytes* b) {
       b->resize(44);
       (*b)[36] = 'j';
       Patch32(b, 40, 0);
     },
     false},
};

// Each row damages its own copy, so rows do not build on each other. Both loaders must agree on
// every row, and the sample's error is read before the stream load can change it.
TEST_F(MixerTest, DamagedWavsAreRefusedAsNotThisKindAndGoodOnesLoad) {
  const Bytes good = MakeSineWav(440, 0.1, 22050, 1);
  for (const WavCase& c : kWavCases) {
    Bytes wav = good;
    c.damage(&wav);
    const AudioHandle sample = LoadSample(wav);
    EXPECT_EQ(sample != 0, c.loads) << c.name;
    if (!c.loads) {
      EXPECT_EQ(audio->GetLastError(), kAudioErrorNotThisKind) << c.name;
    }
    const AudioHandle stream = audio->StreamCreateMemory(wav.data(), wav.size());
    EXPECT_EQ(stream != 0, c.loads) << c.name;
  }
}

TEST_F(MixerTest, EightBitStereoAndOddChunksBeforeTheDataDecode) {
  Bytes wav = MakeWav(Sine(441, 0.2, 11025, 2, 0.5), 11025, 2, 8);
  // An odd-sized chunk before "data" is padded to an even length.
  const Bytes extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // The chunk goes in at 36, where the 16-byte fmt body that starts at 20 ends. Its size field
  // says 3 but its body takes 4 bytes, so a reader that skips by the size alone would look for
  // "data" one byte early. The RIFF size is not adjusted, which the table above shows to be
  // tolerated.
  wav.insert(wav.begin() + 36, extra.begin(), extra.end());
  const AudioHandle sample = LoadSample(wav);
  ASSERT_NE(sample, 0u);
  AudioSampleInfo info;
  ASSERT_TRUE(audio->SampleGetInfo(sample, &info));
  EXPECT_EQ(info.frequency, 11025);
  EXPECT_EQ(info.channels, 2);
  PlaySample(sample);
  const std::vector<float> out = MixMs(100);
  EXPECT_NEAR(Rms(out, 0, 0, 4410), 0.5 / std::sqrt(2.0), 0.02);
  EXPECT_NEAR(Rms(out, 1, 0, 4410), 0.5 / std::sqrt(2.0), 0.02);
}

TEST_F(MixerTest, AnythingElseIsNotThisKind) {
  const std::string text = "this is plainly not a sound file, just some words";
  EXPECT_EQ(audio->SampleLoad(text.data(), text.size(), 4), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorNotThisKind);
  EXPECT_EQ(audio->StreamCreateMemory(text.data(), text.size()), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorNotThisKind);
  EXPECT_EQ(audio->ModuleLoad(text.data(), text.size()), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorNotThisKind);
  const Bytes wav = MakeSineWav(440, 0.1, kRate, 1);
  EXPECT_EQ(audio->ModuleLoad(wav.data(), wav.size()), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorNotThisKind);
  EXPECT_EQ(audio->StreamCreateFile("/nonexistent/zant/nothing.ogg"), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorFileOpen);
  EXPECT_EQ(audio->ModuleLoadFile("/nonexistent/zant/nothing.mod"), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorFileOpen);
}

TEST_F(MixerTest, AModuleLoadsFromMemoryAndFileAndSounds) {
  TempFolder folder;
  Bytes mod = MakeMod();
  const AudioHandle module = audio->ModuleLoad(mod.data(), mod.size());
  ASSERT_NE(module, 0u) << audio->GetLastError();
  std::fill(mod.begin(), mod.end(), 0);  // copied at load
  AudioChannelInfo info;
  ASSERT_TRUE(audio->ChannelGetInfo(module, &info));
  // The module has four channels of its own, but the mixer hands it out as a stereo source.
  EXPECT_EQ(info.channels, 2);
  ASSERT_TRUE(audio->ChannelPlay(module, true));
  EXPECT_GT(Rms(MixMs(300), 0, 0, 13230), 0.01);
  audio->SetGlobalVolume(kGlobalModuleVolume, 0);
  EXPECT_EQ(Rms(MixMs(100), 0, 0, 4410), 0.0);
  EXPECT_TRUE(audio->ModuleFree(module));
  EXPECT_FALSE(audio->ModuleFree(module));
  const std::string path = folder / "tune.mod";
  WriteBytes(path, MakeMod());
  const AudioHandle from_file = audio->ModuleLoadFile(path);
  ASSERT_NE(from_file, 0u);
  EXPECT_TRUE(audio->ModuleFree(from_file));
}

class OggTest : public MixerTest {
protected:
  // GTEST_SKIP in SetUp keeps the test body from running, so the tests can rely on ogg holding a
  // second of stereo at 22050 Hz.
  void SetUp() override {
    MixerTest::SetUp();
    path = folder / "tone.ogg";
    if (!MakeOggWithSox(path, 440, 1.0, 22050, 2)) GTEST_SKIP() << "sox with Ogg Vorbis is missing: no Ogg test data";
    ogg = ReadBytes(path);
  }
  TempFolder folder;
  std::string path;
  Bytes ogg;
};

TEST_F(OggTest, OggLoadsAsASampleAMemoryStreamAndAFileStream) {
  const AudioHandle sample = LoadSample(ogg);
  ASSERT_NE(sample, 0u);
  AudioSampleInfo info;
  ASSERT_TRUE(audio->SampleGetInfo(sample, &info));
  EXPECT_EQ(info.frequency, 22050);
  EXPECT_EQ(info.channels, 2);
  const AudioHandle memory = audio->StreamCreateMemory(ogg.data(), ogg.size());
  const AudioHandle file = audio->StreamCreateFile(path);
  ASSERT_NE(memory, 0u);
  ASSERT_NE(file, 0u);
  EXPECT_EQ(audio->ModuleLoad(ogg.data(), ogg.size()), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorNotThisKind);
  // Each alone: about sox's 0.5 amplitude, and the stream ends after its second.
  for (AudioHandle channel : {PlaySample(sample), memory, file}) {
    // PlaySample had already started the sample when the list was built, so this call starts it
    // afresh. Each sound lasts 1000 ms and 1100 are mixed, so it is over before the next one
    // begins.
    ASSERT_TRUE(audio->ChannelPlay(channel, true));
    const std::vector<float> out = MixMs(1100);
    EXPECT_NEAR(Rms(out, 0, 4410, 39690), 0.5 / std::sqrt(2.0), 0.03) << channel;
    EXPECT_EQ(audio->ChannelIsActive(channel), kChannelStopped) << channel;
  }
  ASSERT_TRUE(audio->ChannelSetPosition(file, audio->ChannelSecondsToBytes(file, 0.5)));
  EXPECT_EQ(audio->ChannelGetPosition(file), 11025u * 4);
  EXPECT_TRUE(audio->StreamFree(memory));
  EXPECT_TRUE(audio->StreamFree(file));
}

TEST_F(OggTest, ACorruptPagePartwayPlaysWhatIsValidEndsAndIsToldOnce) {
  // Long enough for several pages, so the damage lands behind the headers.
  ASSERT_TRUE(MakeOggWithSox(folder / "long.ogg", 440, 4.0, 22050, 2));
  Bytes damaged = ReadBytes(folder / "long.ogg");
  // The 200 bytes start 60 percent in, about 2.4 of 4 seconds, so the first second measured below
  // lies ahead of them. An Ogg page carries a checksum, and XOR with a nonzero value changes every
  // byte it touches.
  for (size_t i = damaged.size() * 6 / 10; i < damaged.size() * 6 / 10 + 200; ++i) damaged[i] ^= 0x5A;
  const AudioHandle stream = audio->StreamCreateMemory(damaged.data(), damaged.size());
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(audio->ChannelPlay(stream, true));
  const std::vector<float> out = MixMs(4500);
  EXPECT_NEAR(Rms(out, 0, 4410, 44100), 0.5 / std::sqrt(2.0), 0.03);
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelStopped);
  EXPECT_TRUE(audio->ChannelHadDecodeError(stream));
  EXPECT_FALSE(audio->ChannelHadDecodeError(stream));

  // As a sample the whole file is decoded at load: each playback tells of the damage,
  // before it is mixed; the whole file's playbacks tell nothing.
  const AudioHandle sample = LoadSample(damaged);
  const AudioHandle whole = LoadSample(ogg);
  ASSERT_NE(sample, 0u);
  ASSERT_NE(whole, 0u);
  // Both playbacks exist before the first is asked, so reading one's report must not clear the
  // other's.
  for (AudioHandle playback : {PlaySample(sample), PlaySample(sample)}) {
    EXPECT_TRUE(audio->ChannelHadDecodeError(playback));
    EXPECT_FALSE(audio->ChannelHadDecodeError(playback));
  }
  EXPECT_FALSE(audio->ChannelHadDecodeError(PlaySample(whole)));
}

TEST_F(OggTest, ADecodeErrorWhileMixingIsToldOnceOnTheMainThread) {
  // A chained file whose second link changes the channel count cannot play on.
  ASSERT_TRUE(MakeOggWithSox(folder / "mono.ogg", 330, 0.5, 22050, 1));
  Bytes chained = ReadBytes(folder / "mono.ogg");
  // The first link is 0.5 seconds of mono and the second a full second of stereo, so the change
  // comes up in the middle of the 1500 ms mixed below.
  chained.insert(chained.end(), ogg.begin(), ogg.end());
  const AudioHandle broken = audio->StreamCreateMemory(chained.data(), chained.size());
  const AudioHandle good = audio->StreamCreateMemory(ogg.data(), ogg.size());
  ASSERT_NE(broken, 0u);
  ASSERT_NE(good, 0u);
  ASSERT_TRUE(audio->ChannelPlay(broken, true));
  ASSERT_TRUE(audio->ChannelPlay(good, true));
  MixMs(1500);
  EXPECT_EQ(audio->ChannelIsActive(broken), kChannelStopped);
  EXPECT_TRUE(audio->ChannelHadDecodeError(broken));
  EXPECT_FALSE(audio->ChannelHadDecodeError(broken));
  EXPECT_FALSE(audio->ChannelHadDecodeError(good));
  // The decode error does not show in GetLastError, which speaks for failed calls. Once the stream
  // is freed, asking about it is itself a failed call and sets kAudioErrorHandle.
  EXPECT_EQ(audio->GetLastError(), kAudioOk);
  EXPECT_TRUE(audio->StreamFree(broken));
  EXPECT_FALSE(audio->ChannelHadDecodeError(broken));
  EXPECT_EQ(audio->GetLastError(), kAudioErrorHandle);
}

// Damaged copies of every kind of file, loaded each way and mixed briefly: under the
// sanitizers this shows that no decoder reads outside its buffer.
void LoadEveryWayAndMix(IPlatformAudio* audio, const Bytes& bytes, std::vector<float>* out) {
  // The qualifier is needed: this overload hides the four-argument one from unqualified lookup,
  // and the call would not compile.
  test::LoadEveryWayAndMix(audio, bytes.data(), bytes.size(), out);
}

TEST_F(MixerTest, TruncatedAndFlippedFilesNeverReadOutOfBounds) {
  TempFolder folder;
  std::vector<Bytes> seeds = {MakeSineWav(440, 0.05, 8000, 2), MakeWav(Sine(440, 0.05, 8000, 1, 0.5), 8000, 1, 8),
                              MakeMod()};
  for (const auto& [name, wav] : WavLayoutSeeds()) seeds.push_back(wav);
  // Added last, so a machine without sox still draws the same random damage for the seeds before
  // it.
  if (MakeOggWithSox(folder / "seed.ogg", 440, 0.2, 8000, 1)) seeds.push_back(ReadBytes(folder / "seed.ogg"));
  std::vector<float> out(512 * 2);
  // std::mt19937 yields the same sequence for one seed everywhere, so a failing input comes back
  // on the next run.
  std::mt19937 random(20261216);
  for (const Bytes& seed : seeds) {
    // Around 40 lengths for each larger seed, from the empty buffer up and never the whole file: a
    // seed of 1644 bytes is cut at 0, 41, 82 and so on to 1640. The max keeps the step from being
    // 0 for a seed under 40 bytes, which would loop forever.
    for (size_t length = 0; length < seed.size(); length += std::max<size_t>(1, seed.size() / 40)) {
      // An exact-size copy, so a read past the end is a heap overflow the sanitizer sees.
      const Bytes cut(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length));
      LoadEveryWayAndMix(audio.get(), cut, &out);
    }
    for (int round = 0; round < 60; ++round) {
      Bytes flipped = seed;
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int f = 0; f < flips; ++f) {
        // Headers are where the damage matters most.
        const size_t limit = (random() % 2 == 0) ? std::min<size_t>(flipped.size(), 128) : flipped.size();
        flipped[random() % limit] ^= static_cast<unsigned char>(1u << (random() % 8));
      }
      LoadEveryWayAndMix(audio.get(), flipped, &out);
    }
  }
  // The damage left nothing behind: a good sound still plays.
  const AudioHandle channel = PlaySample(LoadSample(MakeSineWav(440, 0.5, kRate, 1)));
  EXPECT_NEAR(Rms(MixMs(100), 0, 0, 4410), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelPlaying);
}

}  // namespace
}  // namespace zant::test
