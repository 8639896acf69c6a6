/*
 * Keeps a loaded sample with its default volume, pan and speed, and starts playbacks of it. Both
 * play methods replace the own-value markers with the defaults and then go through PlaySample,
 * which takes a channel from the mixer and sets it up. The sample's handle is freed on
 * destruction.
 */
#include "kernel/audio/impl/CBassSound.h"

#include <algorithm>
#include <utility>

#include "kernel/audio/impl/CBassChannel.h"

namespace zant::kernel_impl {

namespace {

constexpr float kMinSoundSpeed = 0.01f;

}  // namespace

CBassSound::CBassSound(std::shared_ptr<platform::IPlatformAudio> audio, platform::AudioHandle handle)
    : _audio(std::move(audio)), _handle(_audio ? handle : 0) {}

CBassSound::~CBassSound() {
  if (_handle != 0) _audio->SampleFree(_handle);
}

void CBassSound::SetMaxChannels(int count) {
  if (_handle == 0) return;
  platform::AudioSampleInfo info;
  if (!_audio->SampleGetInfo(_handle, &info)) return;
  // The record is read first and written back whole, so the sample's other settings survive the
  // change.
  info.max_playbacks = count;
  _audio->SampleSetInfo(_handle, info);
}

int CBassSound::GetMaxChannels() {
  if (_handle == 0) return 0;
  platform::AudioSampleInfo info;
  _audio->SampleGetInfo(_handle, &info);
  return info.max_playbacks;
}

// The markers are tested before the limits, because limiting would turn them into ordinary values.
// Volume has a floor of 0 but no ceiling, pan is held to -100..100, and a speed of 0.001 becomes
// 0.01. Values given to a single play are not limited this way.
void CBassSound::SetDefaults(int volume, int pan, float speed) {
  if (volume == kAudioOwnVolume)
    _volume = 100;
  else
    _volume = std::max(volume, 0);
  _pan = pan == kAudioOwnPan ? 0 : std::clamp(pan, -100, 100);
  _speed = speed == kAudioOwnSpeed ? 1.0f : std::max(speed, kMinSoundSpeed);
}

void CBassSound::Play(int volume, int pan, float speed, bool reuse) {
  PlaySample(volume == kAudioOwnVolume ? _volume : volume, false, pan == kAudioOwnPan ? _pan : pan,
             speed == kAudioOwnSpeed ? _speed : speed, reuse);
}

// The returned channel stops the playback when it is destroyed, while Play leaves the playback to
// run without an owner.
channel_ptr CBassSound::PlayChannel(int volume, bool loop, int pan, float speed, bool reuse) {
  const platform::AudioHandle channel =
      PlaySample(volume == kAudioOwnVolume ? _volume : volume, loop, pan == kAudioOwnPan ? _pan : pan,
                 speed == kAudioOwnSpeed ? _speed : speed, reuse);
  return channel_ptr(new CBassChannel(_audio, channel));
}

platform::AudioHandle CBassSound::PlaySample(int volume, bool loop, int pan, float speed, bool reuse) {
  if (_handle == 0) return 0;
  platform::AudioSampleInfo info;
  _audio->SampleGetInfo(_handle, &info);
  // Without reuse a sample whose playbacks are all busy stays silent.
  const platform::AudioHandle channel = _audio->SampleGetChannel(_handle, !reuse);
  if (channel == 0) return 0;
  // The attributes and the loop flag are all set before the start, so nothing is heard with values
  // left on the channel. A sample of 22050 Hz at speed 2 plays at 44100.
  _audio->ChannelSetAttribute(channel, platform::kAttributeFrequency, static_cast<float>(info.frequency) * speed);
  _audio->ChannelSetAttribute(channel, platform::kAttributeVolume, static_cast<float>(volume) / 100.0f);
  _audio->ChannelSetAttribute(channel, platform::kAttributePan, static_cast<float>(pan) / 100.0f);
  _audio->ChannelSetLoop(channel, loop);
  _audio->ChannelPlay(channel, true);
  return channel;
}

}  // namespace zant::kernel_impl
