/*
 * Steers one playback through its mixer handle, turning percentages, speed factors and seconds
 * into the mixer's units and back. The handle is fixed at construction, and handle 0 turns the
 * setters into no-ops while the getters answer neutral values. Speed is always taken against the
 * frequency in the channel's info, not the one currently set. The object keeps a share of the
 * mixer, so the handle can still be stopped when the channel goes away.
 */
#include "kernel/audio/impl/CBassChannel.h"

#include <cmath>
#include <utility>

#include "kernel/AudioMarkers.h"
#include "kernel/audio/impl/ChannelPlayback.h"

namespace zant::kernel_impl {

using platform::kAttributeFrequency;
using platform::kAttributePan;
using platform::kAttributeVolume;

// The check reads the member _audio because the parameter has already been moved from, so _audio
// must stay declared before _handle. A null mixer forces handle 0, which is why the other methods
// test only the handle.
CBassChannel::CBassChannel(std::shared_ptr<platform::IPlatformAudio> audio, platform::AudioHandle handle)
    : _audio(std::move(audio)), _handle(_audio ? handle : 0) {}

// Dropping the last reference ends the playback, so a caller that wants to keep hearing it must
// hold the channel.
CBassChannel::~CBassChannel() {
  if (_handle != 0) _audio->ChannelStop(_handle);
}

void CBassChannel::SetVolume(int volume) {
  if (_handle != 0) _audio->ChannelSetAttribute(_handle, kAttributeVolume, static_cast<float>(volume) / 100.0f);
}

void CBassChannel::SetPan(int pan) {
  if (_handle != 0) _audio->ChannelSetAttribute(_handle, kAttributePan, static_cast<float>(pan) / 100.0f);
}

void CBassChannel::SetSpeed(float speed) {
  if (_handle == 0) return;
  platform::AudioChannelInfo info;
  _audio->ChannelGetInfo(_handle, &info);
  _audio->ChannelSetAttribute(_handle, kAttributeFrequency, static_cast<float>(info.frequency) * speed);
}

int CBassChannel::GetVolume() {
  if (_handle == 0) return 0;
  float value = 0.0f;
  _audio->ChannelGetAttribute(_handle, kAttributeVolume, &value);
  return AttributeToPercent(value);
}

int CBassChannel::GetPan() {
  if (_handle == 0) return 0;
  float value = 0.0f;
  _audio->ChannelGetAttribute(_handle, kAttributePan, &value);
  return AttributeToPercent(value);
}

float CBassChannel::GetSpeed() {
  if (_handle == 0) return 1.0f;
  platform::AudioChannelInfo info;
  _audio->ChannelGetInfo(_handle, &info);
  // Guards the division below; a channel without a known frequency answers normal speed.
  if (info.frequency == 0) return 1.0f;
  float frequency = 0.0f;
  _audio->ChannelGetAttribute(_handle, kAttributeFrequency, &frequency);
  return frequency / static_cast<float>(info.frequency);
}

float CBassChannel::GetPosition() {
  if (_handle == 0) return 0.0f;
  return static_cast<float>(_audio->ChannelBytesToSeconds(_handle, _audio->ChannelGetPosition(_handle)));
}

void CBassChannel::SetPosition(float seconds) {
  if (_handle != 0) _audio->ChannelSetPosition(_handle, _audio->ChannelSecondsToBytes(_handle, seconds));
}

void CBassChannel::Pause() {
  if (_handle != 0) _audio->ChannelPause(_handle);
}

// The false asks the mixer to play on from where it is, not from the start.
void CBassChannel::Resume() {
  if (_handle != 0) _audio->ChannelPlay(_handle, false);
}

void CBassChannel::Stop() {
  if (_handle != 0) _audio->ChannelStop(_handle);
}

bool CBassChannel::HadDecodeError() { return _handle != 0 && _audio->ChannelHadDecodeError(_handle); }

// A paused or stalled channel still counts as active, while IsPlaying is true only for the playing
// state.
bool CBassChannel::IsActive() {
  if (_handle == 0) return false;
  const int state = _audio->ChannelIsActive(_handle);
  return state == platform::kChannelPlaying || state == platform::kChannelStalled || state == platform::kChannelPaused;
}

bool CBassChannel::IsPlaying() { return _handle != 0 && _audio->ChannelIsActive(_handle) == platform::kChannelPlaying; }

// Values outside the accepted ranges leave that attribute alone, so one call can slide just some
// of them. Slide(1.5, 50, 200, 0) moves the volume to 0.5 over 1500 ms and touches neither pan nor
// speed.
void CBassChannel::Slide(float seconds, int volume, int pan, float speed) {
  if (_handle == 0) return;
  const int duration = static_cast<int>(std::trunc(seconds * 1000.0f));
  if (volume >= 0 && volume <= 100)
    _audio->ChannelSlideAttribute(_handle, kAttributeVolume, static_cast<float>(volume) / 100.0f, duration);
  else if (volume == kAudioFadeOut)
    _audio->ChannelSlideAttribute(_handle, kAttributeVolume, -1.0f, duration);
  if (speed > 0.0f) {
    platform::AudioChannelInfo info;
    _audio->ChannelGetInfo(_handle, &info);
    const double frequency = std::trunc(static_cast<double>(info.frequency) * speed);
    _audio->ChannelSlideAttribute(_handle, kAttributeFrequency, static_cast<float>(frequency), duration);
  }
  if (pan >= -100 && pan <= 100)
    _audio->ChannelSlideAttribute(_handle, kAttributePan, static_cast<float>(pan) / 100.0f, duration);
}

bool CBassChannel::IsSliding() {
  if (_handle == 0) return false;
  return _audio->ChannelIsSliding(_handle, kAttributeFrequency) ||
         _audio->ChannelIsSliding(_handle, kAttributeVolume) || _audio->ChannelIsSliding(_handle, kAttributePan);
}

}  // namespace zant::kernel_impl
