/*
 * Makes small sound files as byte vectors, so the tests need no stored ones. MakeWav appends a PCM
 * header and a sine through the little-endian helpers, while MakeMod fills an image of fixed size
 * in place with big-endian words. MakeOgg writes a MakeWav result to disk, has the sox program
 * encode it and reads the output back.
 */
#include "AudioTestData.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>

#include "support/TempFolder.h"

extern char** environ;

namespace zant::test {

namespace {

// Low byte first; higher bits are dropped. Put32 relies on this: 0x12345678 becomes 78 56 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void PutText(std::vector<uint8_t>& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

void PutBig16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

// True only when the program was found, exited by itself and returned 0. The argv pointers point
// into arguments, which must stay unchanged until the spawn.
bool Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<uint8_t> MakeWav(const WavShape& shape) {
  const uint32_t frames = static_cast<uint32_t>(std::lround(shape.seconds * shape.rate));
  const uint32_t frame_bytes = static_cast<uint32_t>(shape.channels * shape.bits / 8);
  const uint32_t data_bytes = frames * frame_bytes;
  std::vector<uint8_t> out;
  PutText(out, "RIFF");
  // The size of all that follows this field: the default shape has 44100 frames of 2 bytes, so 36
  // + 88200.
  Put32(out, 36 + data_bytes);
  PutText(out, "WAVEfmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint32_t>(shape.channels));
  Put32(out, static_cast<uint32_t>(shape.rate));
  Put32(out, static_cast<uint32_t>(shape.rate) * frame_bytes);
  Put16(out, frame_bytes);
  Put16(out, static_cast<uint32_t>(shape.bits));
  PutText(out, "data");
  Put32(out, data_bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const double value = 0.5 * std::sin(2.0 * M_PI * shape.frequency * i / shape.rate);
    for (int c = 0; c < shape.channels; ++c) {
      // 8-bit WAV samples are unsigned around 128, 16-bit ones signed around 0.
      if (shape.bits == 8)
        out.push_back(static_cast<uint8_t>(128 + std::lround(value * 127)));
      else
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))));
    }
  }
  return out;
}

std::vector<uint8_t> MakeMod() {
  constexpr size_t kHeader = 1084;
  constexpr size_t kPattern = 64 * 4 * 4;
  constexpr size_t kSampleBytes = 128;
  std::vector<uint8_t> out(kHeader + kPattern + kSampleBytes, 0);
  std::memcpy(out.data(), "zant test module", 16);
  uint8_t* sample = out.data() + 20;  // the first of 31 sample headers
  std::memcpy(sample, "square", 6);
  PutBig16(sample + 22, kSampleBytes / 2);  // length in words
  sample[25] = 64;                          // volume
  PutBig16(sample + 28, kSampleBytes / 2);  // repeat length in words: looped
  // A repeat length of one word means no loop in this format.
  for (int i = 1; i < 31; ++i) PutBig16(out.data() + 20 + 30 * i + 28, 1);
  out[950] = 1;    // song length
  out[951] = 127;  // restart
  std::memcpy(out.data() + 1080, "M.K.", 4);
  uint8_t* note = out.data() + kHeader;  // row 0, channel 0: sample 1 at period 428
  // 428 is 0x1AC, so the bytes are 0x01 and 0xAC.
  note[0] = 428 >> 8;
  note[1] = 428 & 0xFF;
  note[2] = 1 << 4;
  // As signed bytes these are -96 and 96, in half periods of 16 samples.
  for (size_t i = 0; i < kSampleBytes; ++i) out[kHeader + kPattern + i] = (i / 16) % 2 ? 0x60 : 0xA0;
  return out;
}

std::vector<uint8_t> MakeOgg(const WavShape& shape, const std::string& work_folder) {
  const std::string wav = work_folder + "/sox-source.wav";
  const std::string ogg = work_folder + "/sox-output.ogg";
  WriteBytes(wav, MakeWav(shape));
  const bool encoded = Run({"sox", "-q", wav, ogg});
  EXPECT_TRUE(encoded) << "sox could not encode " << wav;
  std::vector<uint8_t> bytes = encoded ? ReadBytes(ogg) : std::vector<uint8_t>();
  // Both names are fixed, so calls sharing a folder must not overlap.
  std::remove(wav.c_str());
  std::remove(ogg.c_str());
  return bytes;
}

}  // namespace zant::test
