#include "effects/CSoundEffect.h"

#include <algorithm>

#include "kernel/AudioMarkers.h"
#include "kernel/IMusic.h"
#include "resources/IMusicCache.h"
#include "resources/resources.h"

CSoundEffect::CSoundEffect(const zant::CXmlNode& node) { _sample.Load(node); }

void CSoundEffect::Play() {
  if (!zant::resources::musics.IsAlive()) return;
  const zant::music_ptr music = zant::resources::musics->GetMusic(_sample.alias);
  if (!music) return;
  _playing.play_time = _sample.play_time.Pick();
  _playing.fade_time = std::min(_sample.fade_time, _playing.play_time);
  int volume = _sample.volume.GetCount() > 0 ? _sample.volume.Pick() : music->GetVolume();
  if (volume < 0) volume = 0;
  _playing.volume = volume;
  // Releasing a music's channel stops its one playback: let go of an earlier one before
  // starting, never after.
  _playing.channel.reset();
  _playing.channel = music->Play(_playing.fade_time != 0 ? 0 : volume, _sample.loop, true);
  if (_playing.channel && _playing.fade_time != 0)
    _playing.channel->Slide(static_cast<float>(_playing.fade_time) / 1000.0f, volume, zant::kAudioOwnPan, 0.0f);
  // The clock of the music starts now, also when an earlier play left it paused.
  if (!_timer.IsRunning()) _timer.Stop();
  _timer.Run();
}

void CSoundEffect::PlaySample() {
  // The earlier sample, if any, stops as its last handle goes.
  _playing = _sample.PlayTracked();
}

bool CSoundEffect::IsChannelActive() const { return _playing.channel && _playing.channel->IsActive(); }

float CSoundEffect::GetPosition() const { return IsChannelActive() ? _playing.channel->GetPosition() : 0.0f; }

void CSoundEffect::Advance(float seconds) {
  if (IsChannelActive()) _playing.channel->SetPosition(_playing.channel->GetPosition() + seconds);
}

void CSoundEffect::FadeOut() {
  if (IsChannelActive())
    _playing.channel->Slide(static_cast<float>(_playing.fade_time) / 1000.0f, 0, zant::kAudioKeepPan,
                            zant::kAudioKeepSpeed);
}

void CSoundEffect::SetMuted(bool mute) {
  if (IsChannelActive()) _playing.channel->SetVolume(mute ? 0 : 100);
}
