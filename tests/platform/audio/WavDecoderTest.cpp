// The WAV decoder over files made here: every width, float, the channel layouts and the
// odd shapes tools write, decoded to the mixer's 16-bit samples; and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MixerTestBase.h"
#include "platform/audio/IPlatformAudio.h"
#include "platform/audio/PcmData.h"
#include "platform/audio/WavDecoder.h"

namespace zant::test {
namespace {

using platform::PcmData;

// In the float cases a NaN is expected to decode to 0, and the infinities to the two extremes,
// 32767 and -32768, just as 1.5 and -2.0 do.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Format 1 is integer PCM and 3 is IEEE float. The channel count stays at WavLayout's default,
// which the cases built on this expect to come out as one channel.
WavLayout Mono(int format, int bits) {
  WavLayout shape;
  shape.format = format;
  shape.bits = bits;
  return shape;
}

// The speaker mask belongs to the extensible header, so the cases with no mask pass false to get
// the plain one. Width and format keep their defaults unless the caller sets them afterwards.
WavLayout Layout(int channels, uint32_t mask, bool extensible = true) {
  WavLayout shape;
  shape.channels = channels;
  shape.channel_mask = mask;
  shape.extensible = extensible;
  return shape;
}

// Takes the shape by value, so it can wrap the result of Mono inside a table entry.
WavLayout Extensible(WavLayout shape) {
  shape.extensible = true;
  return shape;
}

// Three stereo frames of 16 bits, in a layout `change` gives them.
WavLayout Stereo16(void (*change)(WavLayout*)) {
  // A plain function pointer accepts a lambda without captures, which lets a table entry state
  // just what differs from the default stereo shape.
  WavLayout shape;
  shape.channels = 2;
  change(&shape);
  return shape;
}

// Neighbouring values differ, so a lost frame, a slipped byte or swapped sides changes the result.
// Both vectors must stay above kDecodeCases: objects in one source file are initialised in order
// of definition, and the table copies them.
const std::vector<double> kStereoFrames = {1, -1, 2, -2, 3, -3};
const std::vector<int16_t> kStereoDecoded = {1, -1, 2, -2, 3, -3};

struct DecodeCase {
  const char* name;
  WavLayout shape;
  std::vector<double> input;  // in the file's own units
  int channels;               // decoded
  // Interleaved by the decoded channel count, not the file's: one 5.1 frame of six inputs leaves
  // two values here.
  std::vector<int16_t> expected;
  int tolerance;  // in output steps: 0 for integer input, at most 1 for float
};

// Expected integers follow from adding half an output step and shifting down: for 24 bits, -129
// gives (-129 + 128) >> 8 = -1, while 127 gives 255 >> 8 = 0 and 128 gives 1. The largest input
// would round to 32768 and is held at 32767. Eight-bit input is written centred on 0 and scales by
// 256, so 127 gives 32512. In the 5.1 case the left is 1000 + 0.707 × (2000 + 400) = 2697 and the
// right -1000 + 0.707 × (2000 - 400) = 131; the LFE's 30000 appears in neither.
const DecodeCase kDecodeCases[] = {
    // Widths. Halves round upwards; full scale of every width reaches the extremes.
    {"unsigned 8 bits", Mono(1, 8), {-128, -1, 0, 1, 127}, 1, {-32768, -256, 0, 256, 32512}, 0},
    {"16 bits", Mono(1, 16), {-32768, -1, 0, 1, 32767}, 1, {-32768, -1, 0, 1, 32767}, 0},
    {"24 bits",
     Mono(1, 24),
     {-8388608, -129, -128, -127, 127, 128, 383, 0x123456, 8388607},
     1,
     {-32768, -1, 0, 0, 0, 1, 1, 4660, 32767},
     0},
    {"32 bits",
     Mono(1, 32),
     {-2147483648.0, -32769, -32768, 32767, 32768, 0x12345678, 2147483647.0},
     1,
     {-32768, -1, 0, 0, 1, 4660, 32767},
     0},
    {"float",
     Mono(3, 32),
     {-1.0, 1.0, 0.5, -0.25, 0.0, 1.5, -2.0, kNan, kInf, -kInf, 1e-6},
     1,
     {-32768, 32767, 16384, -8192, 0, 32767, -32768, 0, 32767, -32768, 0},
     1},
    {"float through the extensible format",
     Extensible(Mono(3, 32)),
     {-1.0, 1.0, 0.75, kNan, 3.0},
     1,
     {-32768, 32767, 24576, 0, 32767},
     1},
    {"24 bits through the extensible format",
     Extensible(Mono(1, 24)),
     {-8388608, 256, 8388607},
     1,
     {-32768, 1, 32767},
     0},
    {"unsigned 8 bits through the extensible format", Extensible(Mono(1, 8)), {-128, 64}, 1, {-32768, 16384}, 0},
    // Channel layouts: fronts whole, centres and rears at 0.707, the LFE dropped.
    {"stereo by its mask", Layout(2, 0x3), {100, -200, 32767, -32768}, 2, {100, -200, 32767, -32768}, 0},
    {"mono by its mask", Layout(1, 0x4), {1234, -4321}, 1, {1234, -4321}, 0},
    {"quad with no mask", Layout(4, 0, false), {1000, 2000, 3000, 4000}, 2, {3121, 4828}, 0},
    {"5.1", Layout(6, 0x3F), {1000, -1000, 2000, 30000, 400, -400}, 2, {2697, 131}, 0},
    {"5.1 at full scale clips, never wraps",
     Layout(6, 0x3F),
     {32767, 32767, 32767, 32767, 32767, 32767, -32768, -32768, -32768, -32768, -32768, -32768},
     2,
     {32767, 32767, -32768, -32768},
     0},
    {"5.1 with side speakers", Layout(6, 0x60F), {0, 0, 0, 0, 1000, -1000}, 2, {707, -707}, 0},
    {"7.1 with no mask", Layout(8, 0, false), {0, 0, 0, 0, 1000, 0, 1000, 0}, 2, {1414, 0}, 0},
    {"three channels whose mask places a centre alone", Layout(3, 0x4), {1234, 5, 6}, 1, {1234}, 0},
    {"four channels whose mask says stereo", Layout(4, 0x3), {10, 20, 30, 40}, 2, {10, 20}, 0},
    {"5.1 of floats",
     [] {
       // Layout has no parameters for format and width. The input's full-scale 1.0 sits in the
       // LFE's place, so a share of it in the mix would push the fronts off 0.5 × 32768 = 16384.
       WavLayout shape = Layout(6, 0x3F);
       shape.format = 3;
       shape.bits = 32;
       return shape;
     }(),
     {0.5, -0.5, 0.0, 1.0, 0.0, 0.0},
     2,
     {16384, -16384},
     1},
    // The odd but legal shapes.
    {"chunks before the format", Stereo16([](WavLayout* s) {
       const Bytes list = Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 2, 0, 0, 0, 'x', 0});
       const Bytes bext = Chunk("bext", Bytes(602, 0));
       const Bytes junk = Chunk("JUNK", Bytes(28, 0xEE));
       // The format chunk ends up behind all three, so the decoder has to step from chunk to chunk
       // by their sizes instead of expecting it at a fixed offset.
       for (const Bytes* chunk : {&junk, &bext, &list})
         s->before_format.insert(s->before_format.end(), chunk->begin(), chunk->end());
     }),
     kStereoFrames, 2, kStereoDecoded, 0},
    {"a fact chunk", Stereo16([](WavLayout* s) {
       // The body is the number 3 in little-endian bytes, which agrees with the three frames.
       s->before_data = Chunk("fact", {3, 0, 0, 0});
     }),
     kStereoFrames, 2, kStereoDecoded, 0},
    {"odd chunk sizes with their pad bytes", Stereo16([](WavLayout* s) {
       // RIFF pads an odd body with one byte that its size does not count. Stepping on by 3 or 5
       // alone would read the next chunk's header one byte early.
       s->before_format = Chunk("JUNK", {1, 2, 3});
       s->before_data = Chunk("LIST", {'a', 'b', 'c', 'd', 'e'});
     }),
     kStereoFrames, 2, kStereoDecoded, 0},
    {"data size 0, as a streamed writer leaves it", Stereo16([](WavLayout* s) { s->data_size = WavLayout::kZero; }),
     kStereoFrames, 2, kStereoDecoded, 0},
    {"data size too large", Stereo16([](WavLayout* s) { s->data_size = WavLayout::kHuge; }), kStereoFrames, 2,
     kStereoDecoded, 0},
    {"data size too large and the file ends inside a frame", Stereo16([](WavLayout* s) {
       // The oversized data chunk runs to the end of the file and so takes in the three extra
       // bytes. A frame needs four, so they must be dropped rather than decoded or refused.
       s->data_size = WavLayout::kHuge;
       s->after_data = {9, 0, 9};
     }),
     kStereoFrames, 2, kStereoDecoded, 0},
    {"a block longer than its frame",
     Stereo16([](WavLayout* s) {
       // A stereo frame of 24 bits takes 6 bytes and its block 8, so the decoder must advance by
       // the block size; advancing by 6 would read padding as samples from the second frame on.
       s->bits = 24;
       s->block_padding = 2;
     }),
     {256, -256, 512, -512},
     2,
     {1, -1, 2, -2},
     0},
    {"an odd-sized data chunk of 8-bit mono and a chunk after it",
     [] {
       // Three one-byte frames make the data size odd. Neither the pad byte nor the LIST chunk
       // behind it may turn into further samples.
       WavLayout shape = Mono(1, 8);
       shape.after_data = Chunk("LIST", {'I', 'N', 'F', 'O'});
       return shape;
     }(),
     {0, 1, 2},
     1,
     {0, 256, 512},
     0},
};

TEST(WavDecoder, EveryWidthLayoutAndShapeDecodesToTheExpectedFrames) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    const Bytes wav = MakeShapedWav(c.shape, c.input);
    PcmData pcm;
    ASSERT_TRUE(platform::DecodeWav(wav.data(), wav.size(), &pcm));
    EXPECT_EQ(pcm.rate, c.shape.rate);
    EXPECT_EQ(pcm.channels, c.channels);
    // Must stop the test on a mismatch, since the loop below indexes the decoded samples by the
    // expected count.
    ASSERT_EQ(pcm.samples.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(pcm.samples[i], c.expected[i], c.tolerance) << "sample " << i;
  }
}

// The format chunk's body begins 20 bytes into a file with nothing before "fmt ".
constexpr size_t kFormatAt = 20;

// Overwrites two bytes in place, low byte first, so the file keeps its length: 64 becomes 0x40,
// 0x00. The offset counts from the start of the file, and both bytes must already exist.
void PatchFormat16(Bytes* bytes, size_t offset, uint32_t value) {
  (*bytes)[offset] = static_cast<unsigned char>(value & 0xFF);
  (*bytes)[offset + 1] = static_cast<unsigned char>(value >> 8 & 0xFF);
}

WavLayout Tagged(int format, int bits, bool extensible = false) {
  WavLayout shape = Mono(format, bits);
  shape.extensible = extensible;
  return shape;
}

// The shape is built into a whole file first and damage then edits its bytes, which reaches header
// values that contradict the samples.
struct RefuseCase {
  const char* name;
  WavLayout shape;
  void (*damage)(Bytes*);
};

// Offsets into the format body are 2 for channels, 4 for the rate, 12 for the block size and 14
// for the bits. With a plain 16-byte body the data chunk's name is at 36, its size at 40 and its
// samples at 44. The extensible body has 40 bytes and ends with the sub-format's identifier, whose
// last byte one case flips.
const RefuseCase kRefuseCases[] = {
    {"IMA ADPCM", Tagged(0x11, 8), [](Bytes*) {}},
    {"Microsoft ADPCM", Tagged(2, 8), [](Bytes*) {}},
    {"mu-law", Tagged(7, 8), [](Bytes*) {}},
    {"A-law", Tagged(6, 8), [](Bytes*) {}},
    {"MP3 in WAV", Tagged(0x55, 8), [](Bytes*) {}},
    {"ADPCM through the extensible format", Tagged(2, 8, true), [](Bytes*) {}},
    {"an extensible sub-format of another family", Tagged(1, 16, true),
     [](Bytes* b) { (*b)[kFormatAt + 40 - 1] ^= 0xFF; }},
    {"float of 64 bits", Tagged(3, 32), [](Bytes* b) { PatchFormat16(b, kFormatAt + 14, 64); }},
    {"float of 16 bits", Tagged(3, 32), [](Bytes* b) { PatchFormat16(b, kFormatAt + 14, 16); }},
    {"integers of 12 bits", Tagged(1, 16), [](Bytes* b) { PatchFormat16(b, kFormatAt + 14, 12); }},
    {"0 channels", Tagged(1, 16), [](Bytes* b) { PatchFormat16(b, kFormatAt + 2, 0); }},
    {"19 channels", Layout(19, 0x3FFFF), [](Bytes*) {}},
    {"9 channels with no mask to place them", Layout(9, 0, false), [](Bytes*) {}},
    {"a rate of 0", Tagged(1, 16), [](Bytes* b) { PatchFormat16(b, kFormatAt + 4, 0); }},
    {"a block shorter than its frame", Tagged(1, 24), [](Bytes* b) { PatchFormat16(b, kFormatAt + 12, 2); }},
    {"a frame cut in the middle", Tagged(1, 16),
     [](Bytes* b) {
       (*b)[40] = 3;  // the data size: one and a half frames
       // Leaves four sample bytes: the three that the size now claims and the pad byte an odd size
       // calls for.
       b->resize(44 + 4);
     }},
    {"a format chunk too short", Tagged(1, 16), [](Bytes* b) { (*b)[16] = 14; }},
    {"data before the format", Tagged(1, 16),
     [](Bytes* b) {
       // Copies the data chunk, then the 24 bytes of the format chunk, before the resize discards
       // both. The file keeps its length, so only the order of the chunks is wrong.
       Bytes moved(b->begin() + 36, b->end());
       moved.insert(moved.end(), b->begin() + 12, b->begin() + 36);
       b->resize(12);
       b->insert(b->end(), moved.begin(), moved.end());
     }},
    {"a chunk past the end where the data should be", Tagged(1, 16),
     [](Bytes* b) {
       (*b)[36] = 'J';  // "Jata": a huge size is read to the end only for data
       // Offset 42 is the upper half of the size field, so the chunk claims at least 0xFFFF0000
       // bytes.
       PatchFormat16(b, 42, 0xFFFF);
     }},
    {"no data chunk", Tagged(1, 16), [](Bytes* b) { (*b)[36] = 'J'; }},
};

// Each file goes through the decoder directly, then through sample loading and stream creation,
// and both mixer calls must return handle 0 with the same error. The error is read right after
// each call, before another can replace it.
TEST_F(MixerTest, CompressedAndMalformedWavsAreRefusedAsNotThisKind) {
  for (const RefuseCase& c : kRefuseCases) {
    SCOPED_TRACE(c.name);
    WavLayout shape = c.shape;
    // Sizes that hold, so only the format is wrong.
    std::vector<double> input(static_cast<size_t>(shape.channels) * 4, 1.0);
    Bytes wav = MakeShapedWav(shape, input);
    if (c.damage != nullptr) c.damage(&wav);
    PcmData pcm;
    EXPECT_FALSE(platform::DecodeWav(wav.data(), wav.size(), &pcm));
    // A refusal must not leave partly decoded samples with the caller.
    EXPECT_TRUE(pcm.samples.empty());
    EXPECT_EQ(LoadSample(wav), 0u);
    EXPECT_EQ(audio->GetLastError(), platform::kAudioErrorNotThisKind);
    EXPECT_EQ(audio->StreamCreateMemory(wav.data(), wav.size()), 0u);
    EXPECT_EQ(audio->GetLastError(), platform::kAudioErrorNotThisKind);
  }
}

// Loaded by the mixer, a 24-bit 5.1 file plays as the stereo its fronts and centre make.
TEST_F(MixerTest, ASurroundFileOfTwentyFourBitsPlaysAsStereo) {
  WavLayout shape = Layout(6, 0x3F);
  shape.bits = 24;
  shape.rate = kRate;
  std::vector<double> input;
  // A fifth of a second is twice what is mixed below, so the channel cannot run out during the
  // measurement.
  for (int i = 0; i < kRate / 5; ++i) {
    const double v = 0.5 * std::sin(2.0 * M_PI * 440.0 * i / kRate) * 8388607.0;
    // The channels run front left, front right, centre, LFE, back left, back right. The tone is
    // equally loud in the front left and the LFE, so a leaking LFE would show on the silent right
    // side.
    for (const double weight : {1.0, 0.0, 0.0, 1.0, 0.0, 0.0}) input.push_back(std::round(v * weight));
  }
  // The file's bytes are a temporary that dies with this statement, so the sample has to play from
  // what the mixer kept.
  const platform::AudioHandle sample = LoadSample(MakeShapedWav(shape, input));
  ASSERT_NE(sample, 0u) << audio->GetLastError();
  platform::AudioSampleInfo info;
  ASSERT_TRUE(audio->SampleGetInfo(sample, &info));
  EXPECT_EQ(info.channels, 2);
  PlaySample(sample);
  const std::vector<float> out = MixMs(100);
  // A sine of amplitude 0.5 has an RMS of about 0.354. The 4410 frames hold 44 whole periods of
  // 440 Hz, so no partial period shifts the result.
  EXPECT_NEAR(Rms(out, 0, 0, 4410), 0.5 / std::sqrt(2.0), 0.01);  // the front left
  EXPECT_NEAR(Rms(out, 1, 0, 4410), 0.0, 1e-4);                   // the LFE left out
}

}  // namespace
}  // namespace zant::test
