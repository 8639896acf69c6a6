// Sound output and our own mixer, with operations shaped like the audio-library calls the
// engine makes (device, global volumes, samples, streams, modules, channels, attributes
// and slides). Handles are 32-bit, never 0 on success, and carry a generation, so a
// handle whose playback ended or was taken over is refused instead of steering a new one.
// A failure answers 0 or false and leaves a code for GetLastError.
//
// Every call is made from the main thread, except Mix, which the output's own thread
// calls (tests call it directly on a mixer without a device). Main-thread calls take the
// mixer's lock; freeing a stream takes it out of the mix before returning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::platform {

using AudioHandle = uint32_t;

// GetLastError codes. Only kAudioErrorNotThisKind is fixed: loaders answer it for data
// that is not a file of the kind asked for, and the engine falls from module to stream on it.
enum AudioError : int {
  kAudioOk = 0,
  kAudioErrorMemory = 1,
  kAudioErrorFileOpen = 2,
  kAudioErrorNoDevice = 3,
  kAudioErrorHandle = 4,  // unknown, freed or ended handle
  kAudioErrorPosition = 5,
  kAudioErrorNotStarted = 6,  // Init has not run
  kAudioErrorNoFreePlayback = 7,
  kAudioErrorParameter = 8,
  kAudioErrorNotThisKind = 41,
};

// Init's device argument.
inline constexpr int kAudioDefaultDevice = -1;
inline constexpr int kAudioNoSoundDevice = 0;

enum AudioGlobalVolume : int { kGlobalSampleVolume = 0, kGlobalStreamVolume = 1, kGlobalModuleVolume = 2 };

// ChannelIsActive.
enum AudioChannelState : int { kChannelStopped = 0, kChannelPlaying = 1, kChannelStalled = 2, kChannelPaused = 3 };

enum AudioAttribute : int {
  kAttributeFrequency = 1,  // Hz; resampled linearly
  kAttributeVolume = 2,     // 0..1 (clamped)
  kAttributePan = 3,        // -1..1; both sides full in the centre
};

struct AudioDeviceInfo {
  std::string name;
  std::string driver;
};

struct AudioSampleInfo {
  int frequency = 0;  // the sample's own rate
  int channels = 0;
  int max_playbacks = 0;
};

struct AudioChannelInfo {
  int frequency = 0;  // the source's own rate
  int channels = 0;
};

class IPlatformAudio {
public:
  virtual ~IPlatformAudio() = default;

  // --- Device. kAudioDefaultDevice opens the output (float stereo at `frequency`);
  // kAudioNoSoundDevice mixes nothing out. False (with a code) when the device cannot open.
  [[nodiscard]] virtual bool Init(int device, int frequency) = 0;
  virtual void Free() = 0;
  virtual bool Start() = 0;  // resumes a paused output
  // Silence: positions and slides stay frozen until Start.
  virtual bool Pause() = 0;
  // Stops every playback and the output; Start brings the output back.
  virtual bool Stop() = 0;
  virtual bool GetDeviceInfo(AudioDeviceInfo* info) = 0;
  virtual int GetLastError() const = 0;
  // The output buffer's length in ms, kept and answered; false when it cannot be set.
  virtual bool SetBufferLength(int milliseconds) = 0;
  virtual int GetBufferLength() const = 0;
  // 0..10000.
  virtual void SetGlobalVolume(int which, int volume) = 0;
  virtual int GetGlobalVolume(int which) const = 0;

  // --- Samples: decoded from memory at load (the caller may free its data at once).
  // When all max_playbacks are busy, a new playback takes over the one furthest along.
  virtual AudioHandle SampleLoad(const void* data, size_t size, int max_playbacks) = 0;
  virtual bool SampleFree(AudioHandle sample) = 0;
  virtual bool SampleGetInfo(AudioHandle sample, AudioSampleInfo* info) = 0;
  virtual bool SampleSetInfo(AudioHandle sample, const AudioSampleInfo& info) = 0;  // max_playbacks
  // A playback of the sample; with only_new and every playback busy, 0.
  virtual AudioHandle SampleGetChannel(AudioHandle sample, bool only_new) = 0;

  // --- Modules (tracker music): copied at load; one playback, the module's own handle.
  virtual AudioHandle ModuleLoad(const void* data, size_t size) = 0;
  virtual AudioHandle ModuleLoadFile(const std::string& path) = 0;
  virtual bool ModuleFree(AudioHandle module) = 0;

  // --- Streams: decoded while they play; one playback, the stream's own handle. A
  // memory stream reads the caller's data for its whole life (not copied).
  virtual AudioHandle StreamCreateFile(const std::string& path) = 0;
  virtual AudioHandle StreamCreateMemory(const void* data, size_t size) = 0;
  virtual bool StreamFree(AudioHandle stream) = 0;

  // --- Channels: a sample playback, a stream or a module.
  virtual bool ChannelPlay(AudioHandle channel, bool restart) = 0;
  virtual bool ChannelPause(AudioHandle channel) = 0;
  virtual bool ChannelStop(AudioHandle channel) = 0;
  virtual int ChannelIsActive(AudioHandle channel) = 0;  // AudioChannelState
  virtual bool ChannelSetLoop(AudioHandle channel, bool loop) = 0;
  virtual bool ChannelGetInfo(AudioHandle channel, AudioChannelInfo* info) = 0;
  virtual bool ChannelSetAttribute(AudioHandle channel, int attribute, float value) = 0;
  virtual bool ChannelGetAttribute(AudioHandle channel, int attribute, float* value) = 0;
  // Slides the attribute to value over milliseconds of mixed audio. A volume slide to −1
  // fades to silence and then stops the channel. A direct set during a slide changes the
  // current value; the slide goes on to its target in the time it has left.
  virtual bool ChannelSlideAttribute(AudioHandle channel, int attribute, float value, int milliseconds) = 0;
  virtual bool ChannelIsSliding(AudioHandle channel, int attribute) = 0;
  // Positions in bytes of 16-bit PCM frames at the source's own rate and channel count.
  virtual uint64_t ChannelGetPosition(AudioHandle channel) = 0;
  virtual bool ChannelSetPosition(AudioHandle channel, uint64_t bytes) = 0;
  virtual double ChannelBytesToSeconds(AudioHandle channel, uint64_t bytes) = 0;
  virtual uint64_t ChannelSecondsToBytes(AudioHandle channel, double seconds) = 0;
  // True once after the channel's decoder met data it could not decode while mixing
  // (where nothing may be logged): a damaged part it skipped, or one it could not read
  // past. A sample decoded at load tells each playback of what its load skipped. Asking
  // clears it. False for a bad handle.
  virtual bool ChannelHadDecodeError(AudioHandle channel) = 0;

  // --- The one mixing entry: `frames` frames of interleaved stereo float into `out`.
  virtual void Mix(float* out, uint32_t frames) = 0;
};

}  // namespace zant::platform
