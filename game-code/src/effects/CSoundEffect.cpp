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
  _play_time = _sample.play_time.Pick();
  _fade_time = std::min(_sample.fade_time, _play_time);
  int volume = _sample.volume.GetCount() > 0 ? _sample.volume.Pick() : music->GetVolume();
  if (volume < 0) volume = 0;
  // Releasing a music's channel stops its one playback: let go of an earlier one before
  // starting, never after.
  _channel.reset();
  _channel = music->Play(_fade_time != 0 ? 0 : volume, _sample.loop, true);
  if (_channel && _fade_time != 0)
    _channel->Slide(static_cast<float>(_fade_time) / 1000.0f, volume, zant::kAudioOwnPan, 0.0f);
  // The clock of the music starts now, also when an earlier play left it paused.
  if (!_timer.IsRunning()) _timer.Stop();
  _timer.Run();
}

bool CSoundEffect::IsChannelActive() const { return _channel && _channel->IsActive(); }

float CSoundEffect::GetPosition() const { return IsChannelActive() ? _channel->GetPosition() : 0.0f; }

void CSoundEffect::Advance(float seconds) {
  if (IsChannelActive()) _channel->SetPosition(_channel->GetPosition() + seconds);
}
