// The audio system over our mixer, driven by Mix, with the OS services over
// the headless OS (so the case rule applies), the pak file system without an archive
// (or with one the test packs) and a recording log, in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PakWriter.h"
#include "kernel/IAudio.h"
#include "kernel/KernelPartDescs.h"
#include "kernel/audio/IAudioManager.h"
#include "kernel/file_system/IFileSystemManager.h"
#include "os/services/IOsServicesProvider.h"
#include "platform/audio/IPlatformAudio.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"

namespace zant::test {

inline constexpr int kMixRate = 44100;
// Frames of one Mix call: 10 ms.
inline constexpr uint32_t kMixBlock = kMixRate / 100;

class AudioFixture : public ::testing::Test {
protected:
  AudioFixture();
  ~AudioFixture() override;

  // The audio over a mixer whose output opens like a device and mixes only in MixMs and
  // MixBlock (or over the given mixer), at 44100 Hz.
  IAudio& StartAudio(const kernel_impl::AudioPartDesc& desc = {});
  IAudio& StartAudio(const kernel_impl::AudioPartDesc& desc, std::unique_ptr<platform::IPlatformAudio> mixer);
  void StopAudio();
  IAudio& Audio() { return *_audio->GetAudio().ptr; }
  platform::IPlatformAudio& Mixer() { return *_mixer; }

  // Replaces the archive-less file system by one that mounts these entries.
  void MountPak(const std::vector<zpak::PakSource>& files);
  // Writes the bytes under the temporary folder; answers the full path.
  std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes);

  // Mixes ms of output in 10 ms blocks; answers the largest magnitude of a left or
  // right sample over the whole time.
  float MixMs(int ms);
  // One 10 ms block: the left and right RMS.
  void MixBlock(float* left_rms, float* right_rms);

  std::vector<std::string> Warnings() { return _log.log().Lines("Warning"); }
  std::vector<std::string> Lines(const std::string& kind) { return _log.log().Lines(kind); }

  // The mixer handle under a channel, sample, stream or music object (0 when inert).
  static platform::AudioHandle HandleOf(const channel_ptr& channel);
  static platform::AudioHandle HandleOf(const sound_ptr& sound);
  static platform::AudioHandle HandleOf(const music_ptr& music);

  ScopedRecordingLog _log;
  TempFolder _folder;

private:
  void StartFileSystem(const char* pak_name);
  void StopFileSystem();

  core::singleton_ptr<os_impl::IOsServicesProvider> _os;
  core::singleton_ptr<kernel_impl::IFileSystemManager> _fs;
  core::singleton_ptr<kernel_impl::IAudioManager> _audio;
  platform::IPlatformAudio* _mixer = nullptr;
};

}  // namespace zant::test
