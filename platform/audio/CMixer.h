// Our mixer behind IPlatformAudio: samples decoded at load, streams decoded while they
// play, modules through libxmp, all mixed by Mix into float stereo at the rate given to
// Init. Without an output (or with the "no sound" device) nothing calls Mix but the
// caller, which is how tests drive it frame by frame.
//
// Stop stops every playback (handles stay valid) and silences the output until Start, so
// a restart is Stop then Start. A sample playback's handle is spent when it runs to its
// end or is taken over; a fade to -1 stops it like ChannelStop.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/CMixerSlots.h"
#include "platform/audio/IAudioOutput.h"
#include "platform/audio/IAudioSource.h"
#include "platform/audio/IPlatformAudio.h"
#include "platform/audio/PcmData.h"

namespace zant::platform {

class CMixer final : public IPlatformAudio {
public:
  // A null output makes kAudioDefaultDevice fail like a machine without sound.
  explicit CMixer(std::unique_ptr<IAudioOutput> output);
  ~CMixer() override;
  CMixer(const CMixer&) = delete;
  CMixer& operator=(const CMixer&) = delete;

  bool Init(int device, int frequency) override;
  void Free() override;
  bool Start() override;
  bool Pause() override;
  bool Stop() override;
  bool GetDeviceInfo(AudioDeviceInfo* info) override;
  int GetLastError() const override;
  bool SetBufferLength(int milliseconds) override;
  int GetBufferLength() const override;
  void SetGlobalVolume(int which, int volume) override;
  int GetGlobalVolume(int which) const override;

  AudioHandle SampleLoad(const void* data, size_t size, int max_playbacks) override;
  bool SampleFree(AudioHandle sample) override;
  bool SampleGetInfo(AudioHandle sample, AudioSampleInfo* info) override;
  bool SampleSetInfo(AudioHandle sample, const AudioSampleInfo& info) override;
  AudioHandle SampleGetChannel(AudioHandle sample, bool only_new) override;

  AudioHandle ModuleLoad(const void* data, size_t size) override;
  AudioHandle ModuleLoadFile(const std::string& path) override;
  bool ModuleFree(AudioHandle module) override;

  AudioHandle StreamCreateFile(const std::string& path) override;
  AudioHandle StreamCreateMemory(const void* data, size_t size) override;
  bool StreamFree(AudioHandle stream) override;

  bool ChannelPlay(AudioHandle channel, bool restart) override;
  bool ChannelPause(AudioHandle channel) override;
  bool ChannelStop(AudioHandle channel) override;
  int ChannelIsActive(AudioHandle channel) override;
  bool ChannelSetLoop(AudioHandle channel, bool loop) override;
  bool ChannelGetInfo(AudioHandle channel, AudioChannelInfo* info) override;
  bool ChannelSetAttribute(AudioHandle channel, int attribute, float value) override;
  bool ChannelGetAttribute(AudioHandle channel, int attribute, float* value) override;
  bool ChannelSlideAttribute(AudioHandle channel, int attribute, float value, int milliseconds) override;
  bool ChannelIsSliding(AudioHandle channel, int attribute) override;
  uint64_t ChannelGetPosition(AudioHandle channel) override;
  bool ChannelSetPosition(AudioHandle channel, uint64_t bytes) override;
  double ChannelBytesToSeconds(AudioHandle channel, uint64_t bytes) override;
  uint64_t ChannelSecondsToBytes(AudioHandle channel, double seconds) override;
  bool ChannelHadDecodeError(AudioHandle channel) override;

  void Mix(float* out, uint32_t frames) override;

private:
  using Kind = MixerKind;
  using Slide = MixerSlide;
  using Playback = MixerPlayback;
  using Sample = MixerSample;
  using Slot = MixerSlot;

  Playback* FindChannel(AudioHandle handle);
  AudioHandle AddChannelSource(Kind kind, std::unique_ptr<IAudioSource> source);
  void ResetPlayback(Playback* playback);
  void Rewind(Playback* playback, uint64_t frame);
  uint32_t ReadInto(Playback* playback, uint32_t offset);
  bool Refill(Playback* playback);
  void EndPlayback(uint32_t index);
  void MixPlayback(uint32_t index, float* out, uint32_t frames);
  bool Fail(int error);
  bool Succeed();
  bool CheckStarted();

  std::unique_ptr<IAudioOutput> output_;
  mutable std::mutex mutex_;
  CMixerSlots slots_;
  int last_error_ = kAudioOk;
  bool started_ = false;     // Init has run
  bool has_output_ = false;  // an output device calls Mix
  bool paused_ = false;
  bool stopped_ = false;
  int frequency_ = 0;
  int buffer_ms_ = 500;
  int global_volumes_[3] = {10000, 10000, 10000};
};

}  // namespace zant::platform
