/*
 * Plays a module through the PlayWhole helper and frees the module's handle on destruction. No
 * volume is stored here, so the own-volume marker simply becomes 100. Play wraps the resulting
 * handle in a new channel, which does nothing when that handle is 0.
 */
#include "kernel/audio/impl/CBassMusic.h"

#include <utility>

#include "kernel/AudioMarkers.h"
#include "kernel/audio/impl/CBassChannel.h"
#include "kernel/audio/impl/ChannelPlayback.h"

namespace zant::kernel_impl {

namespace {

int ModuleVolume(int volume) { return volume == kAudioOwnVolume ? 100 : volume; }

}  // namespace

CBassMusic::CBassMusic(std::shared_ptr<platform::IPlatformAudio> audio, platform::AudioHandle handle)
    : _audio(std::move(audio)), _handle(_audio ? handle : 0) {}

CBassMusic::~CBassMusic() {
  if (_handle != 0) _audio->ModuleFree(_handle);
}

void CBassMusic::PlayRaw(int volume, bool restart) {
  // No channel object is made, so none can stop the playback by being destroyed.
  if (_handle != 0) PlayWhole(*_audio, _handle, ModuleVolume(volume), false, restart);
}

channel_ptr CBassMusic::Play(int volume, bool loop, bool restart) {
  const platform::AudioHandle channel =
      _handle != 0 ? PlayWhole(*_audio, _handle, ModuleVolume(volume), loop, restart) : 0;
  return channel_ptr(new CBassChannel(_audio, channel));
}

}  // namespace zant::kernel_impl
