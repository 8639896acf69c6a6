// Damaged sound files through every load path: each truncation step and seeded byte
// flips of a WAV, an Ogg and a MOD, loaded as a sound and as a music (file stream and
// memory stream) and mixed briefly. A load either works or is inert with one warning.
#include <gtest/gtest.h>

#include <random>

#include "AudioFixture.h"
#include "AudioTestData.h"

namespace zant::test {

namespace {

class DamagedFiles : public AudioFixture {
protected:
  // Loads the bytes every way and mixes whatever plays.
  void LoadEveryWay(const std::vector<uint8_t>& bytes) {
    const std::string path = Write("damaged.bin", bytes);
    for (bool in_memory : {false, true}) {
      kernel_impl::AudioPartDesc desc;
      desc.music_in_memory = in_memory;
      StartAudio(desc);
      _log->Clear();
      const sound_ptr sound = Audio().LoadSound(path.c_str());
      const channel_ptr sample = sound->PlayChannel(kAudioOwnVolume, false, kAudioOwnPan, kAudioOwnSpeed, true);
      const music_ptr music = Audio().LoadMusic(path.c_str());
      const channel_ptr stream = music->Play(kAudioOwnVolume, true, true);
      MixMs(30);
      const size_t failed = (HandleOf(sound) == 0 ? 1u : 0u) + (HandleOf(music) == 0 ? 1u : 0u);
      ASSERT_EQ(Warnings().size(), failed) << bytes.size() << " bytes, in memory " << in_memory;
    }
  }

  void Damage(const std::vector<uint8_t>& good, uint32_t seed) {
    const size_t step = std::max<size_t>(1, good.size() / 24);
    for (size_t size = 0; size < good.size(); size += step) {
      LoadEveryWay(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)));
      if (HasFatalFailure()) return;
    }
    std::mt19937 random(seed);
    for (int round = 0; round < 12; ++round) {
      std::vector<uint8_t> flipped = good;
      for (int flip = 0; flip < 4; ++flip)
        flipped[random() % flipped.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
      LoadEveryWay(flipped);
      if (HasFatalFailure()) return;
    }
  }
};

TEST_F(DamagedFiles, Wav) {
  WavShape shape;
  shape.seconds = 0.05;
  Damage(MakeWav(shape), 1);
}

TEST_F(DamagedFiles, Ogg) {
  WavShape shape;
  shape.seconds = 0.3;
  Damage(MakeOgg(shape, _folder.Path()), 2);
}

TEST_F(DamagedFiles, Mod) { Damage(MakeMod(), 3); }

}  // namespace

}  // namespace zant::test
