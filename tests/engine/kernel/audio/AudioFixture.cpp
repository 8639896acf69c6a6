/*
 * Builds and tears down the engine services an audio test runs on, and turns mixed output into
 * numbers a test can check. The constructor publishes the OS services and then a file system
 * without an archive; StartAudio hands a mixer to the audio system but keeps a raw pointer to it,
 * through which MixMs and MixBlock pull sound. Both therefore need a started audio system. The
 * destructor undoes these steps in reverse order.
 */
#include "AudioFixture.h"

#include <cmath>

#include "kernel/audio/impl/CBassAudio24.h"
#include "kernel/audio/impl/CBassChannel.h"
#include "kernel/audio/impl/CBassMusic.h"
#include "kernel/audio/impl/CBassSound.h"
#include "kernel/audio/impl/CBassStream.h"
#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/Backends.h"
#include "platform/os/headless/CHeadlessOs.h"

namespace zant::test {

AudioFixture::AudioFixture() {
  _os = os_impl::CreateOsServices(std::make_unique<platform::CHeadlessOs>());
  os::io.Set(_os->GetIo());
  StartFileSystem(nullptr);
}

AudioFixture::~AudioFixture() {
  StopAudio();
  StopFileSystem();
  os::io.Reset();
  _os->Destroy();
}

IAudio& AudioFixture::StartAudio(const kernel_impl::AudioPartDesc& desc) {
  return StartAudio(desc, platform::CreateAudio(platform::Backend::Headless, true));
}

IAudio& AudioFixture::StartAudio(const kernel_impl::AudioPartDesc& desc,
                                 std::unique_ptr<platform::IPlatformAudio> mixer) {
  // Ends the audio of an earlier call, so a test may start again with another description.
  StopAudio();
  // Taken before the move, which leaves mixer empty; ownership passes on with the move.
  _mixer = mixer.get();
  _audio = kernel_impl::CreateBassAudio(desc, std::move(mixer));
  EXPECT_FALSE(_audio.IsEmpty());
  return Audio();
}

void AudioFixture::StopAudio() {
  // A test may stop the audio itself, and the destructor still calls this.
  if (_audio.IsEmpty()) return;
  _audio->Destroy();
  _audio = {};
  _mixer = nullptr;
}

void AudioFixture::StartFileSystem(const char* pak_name) {
  _fs = kernel_impl::CreatePakFileSystem(pak_name, 2);
  kernel::fs.Set(_fs->GetFileSystem());
}

void AudioFixture::StopFileSystem() {
  if (_fs.IsEmpty()) return;
  // The global is cleared before the object behind it is destroyed.
  kernel::fs.Reset();
  _fs->Destroy();
  _fs = {};
}

void AudioFixture::MountPak(const std::vector<zpak::PakSource>& files) {
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(zpak::WritePak(files, kernel_impl::kPakDefaultKeyText, &image, &error)) << error;
  const std::string path = Write("test.pak", image);
  StopFileSystem();
  StartFileSystem(path.c_str());
}

std::string AudioFixture::Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
  const std::string path = _folder / relative;
  WriteBytes(path, bytes);
  return path;
}

float AudioFixture::MixMs(int ms) {
  std::vector<float> out(kMixBlock * 2);
  float peak = 0.0f;
  // Rounds up to whole blocks: MixMs(15) mixes 20 ms.
  for (int done = 0; done < ms; done += 10) {
    _mixer->Mix(out.data(), kMixBlock);
    for (float sample : out) peak = std::max(peak, std::fabs(sample));
  }
  return peak;
}

void AudioFixture::MixBlock(float* left_rms, float* right_rms) {
  std::vector<float> out(kMixBlock * 2);
  _mixer->Mix(out.data(), kMixBlock);
  double left = 0.0, right = 0.0;
  for (uint32_t i = 0; i < kMixBlock; ++i) {
    // Frames are interleaved, left sample first.
    left += out[2 * i] * out[2 * i];
    right += out[2 * i + 1] * out[2 * i + 1];
  }
  *left_rms = static_cast<float>(std::sqrt(left / kMixBlock));
  *right_rms = static_cast<float>(std::sqrt(right / kMixBlock));
}

platform::AudioHandle AudioFixture::HandleOf(const channel_ptr& channel) {
  return static_cast<kernel_impl::CBassChannel*>(channel.get())->GetHandle();
}

platform::AudioHandle AudioFixture::HandleOf(const sound_ptr& sound) {
  return static_cast<kernel_impl::CBassSound*>(sound.get())->GetHandle();
}

platform::AudioHandle AudioFixture::HandleOf(const music_ptr& music) {
  // Only the stream cast is checked; what is not a stream is taken for a CBassMusic.
  if (auto* stream = dynamic_cast<kernel_impl::CBassStream*>(music.get())) return stream->GetHandle();
  return static_cast<kernel_impl::CBassMusic*>(music.get())->GetHandle();
}

}  // namespace zant::test
