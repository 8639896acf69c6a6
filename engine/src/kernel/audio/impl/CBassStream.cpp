/*
 * Plays streamed music through its single mixer handle, replacing the own-volume marker with the
 * stored default. Play and PlayRaw both go through the virtual PlayStream, so an override affects
 * both. Only Play makes a channel object, and that channel stops the stream when destroyed.
 */
#include "kernel/audio/impl/CBassStream.h"

#include <utility>

#include "kernel/AudioMarkers.h"
#include "kernel/audio/impl/CBassChannel.h"
#include "kernel/audio/impl/ChannelPlayback.h"

namespace zant::kernel_impl {

CBassStream::CBassStream(std::shared_ptr<platform::IPlatformAudio> audio, platform::AudioHandle handle,
                         read_data_ptr data)
    : _audio(std::move(audio)), _handle(_audio ? handle : 0), _data(std::move(data)) {}

CBassStream::~CBassStream() {
  // The mixer lets go of the data before it is released with _data.
  if (_handle != 0) _audio->StreamFree(_handle);
}

// Changes only the default for later plays, not a running playback. Apart from the marker,
// negative values become 0.
void CBassStream::SetVolume(int volume) {
  if (volume == kAudioOwnVolume)
    _volume = 100;
  else
    _volume = volume < 0 ? 0 : volume;
}

void CBassStream::PlayRaw(int volume, bool restart) {
  PlayStream(volume == kAudioOwnVolume ? _volume : volume, false, restart);
}

channel_ptr CBassStream::Play(int volume, bool loop, bool restart) {
  const platform::AudioHandle channel = PlayStream(volume == kAudioOwnVolume ? _volume : volume, loop, restart);
  return channel_ptr(new CBassChannel(_audio, channel));
}

platform::AudioHandle CBassStream::PlayStream(int volume, bool loop, bool restart) {
  if (_handle == 0) return 0;
  return PlayWhole(*_audio, _handle, volume, loop, restart);
}

}  // namespace zant::kernel_impl
