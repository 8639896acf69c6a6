/*
 * Turns the theme's state into calls on the media system. Play and an unpaused Resume start the
 * music and arm the samples; each Update then drops finished channels, fades out those near the
 * end of their play time, and plays the samples whose countdown ran out. Pause and Resume share
 * _paused, which also stops Update. The media system is looked up on each call, so without one the
 * music calls are skipped while the theme's own state still changes.
 */
#include "sound/CSoundTheme.h"

#include "kernel/AudioMarkers.h"
#include "scenes/game/depots/depot_xml.h"
#include "sound/CSoundSample.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

bool IsChannelActive(const channel_ptr& channel) { return channel && channel->IsActive(); }

}  // namespace zant

namespace {

zant::IMedia* ThemeMedia() { return zant::engine::media.IsAlive() ? zant::engine::media.Get() : nullptr; }

float ThemeSeconds(int ms) { return static_cast<float>(ms) / 1000.0f; }

// Slides a followed sample to a volume over its fade, pan and speed kept.
void SlideEntry(const CSoundTheme::PlayingSound& entry, int volume) {
  if (entry.channel) entry.channel->Slide(ThemeSeconds(entry.fade_time), volume, zant::kAudioOwnPan, -1.0f);
}

// Out over its fade and stopped; at once without a fade.
void FadeOutEntry(CSoundTheme::PlayingSound& entry) {
  if (entry.channel) {
    if (entry.fade_time != 0)
      SlideEntry(entry, zant::kAudioFadeOut);
    else
      entry.channel->Stop();
  }
  entry.active = false;
}

}  // namespace

CSoundTheme::CSoundTheme() = default;

CSoundTheme::~CSoundTheme() = default;

// Replaces the samples but leaves _playing and _paused alone; a Play afterwards resets both.
void CSoundTheme::Load(const zant::CXmlNode& node) {
  const zant::CXmlNode music = node.GetNode("Music");
  _music_alias = music.GetAttribute("alias", "");
  _music_volume = music.GetAttributeInt("volume", zant::kAudioOwnVolume);
  _music_pan = music.GetAttributeInt("pan", 0);
  _fade_time = SecondsToMs(music.GetAttributeFloat("fade_time", 0.0f), "SoundTheme Music fade_time");
  const zant::CXmlNodeList list = node.GetNodes("Environment/Sample");
  _samples.clear();
  // Resized from empty, so that each sample starts from its defaults before its element is read.
  _samples.resize(list.GetCount());
  for (unsigned i = 0; i < list.GetCount(); ++i) _samples[i].Load(list.GetNode(i));
}

// Clearing _paused first sends Resume down its fresh-start path; stopping the music without a fade
// keeps PlayMusic from continuing it.
void CSoundTheme::Play() {
  _paused = false;
  zant::IMedia* media = ThemeMedia();
  if (media && media->HasMusic(_music_alias)) media->StopMusic(_music_alias, 0);
  Resume();
}

void CSoundTheme::Resume() {
  zant::IMedia* media = ThemeMedia();
  if (_paused) {
    if (media) media->SetMusicVolume(_music_alias, _fade_time, 100, 0);
    for (PlayingSound& entry : _playing) {
      // An entry already told to fade out must not be slid back up.
      if (!entry.active) continue;
      SlideEntry(entry, entry.volume);
      entry.stopwatch.Run();
    }
    _paused = false;
    return;
  }
  // The theme holds the only handle of each followed channel: dropping it silences the
  // sample at once.
  _playing.clear();
  if (media) media->PlayMusic(_music_alias, _fade_time, _music_volume);
  for (CSoundSample& sample : _samples) sample.Arm();
}

void CSoundTheme::Pause() {
  // A second Pause changes nothing. Without a music alias _paused stays false, so Update goes on
  // playing samples.
  if (_paused || _music_alias.empty()) return;
  if (zant::IMedia* media = ThemeMedia()) media->SetMusicVolume(_music_alias, _fade_time, 0, 0);
  for (PlayingSound& entry : _playing) {
    if (!entry.active) continue;
    SlideEntry(entry, 0);
    entry.stopwatch.Pause();
  }
  _paused = true;
}

void CSoundTheme::Stop() {
  if (zant::IMedia* media = ThemeMedia()) media->PauseMusic(_music_alias, _fade_time);
  // The entries stay listed while they fade, since dropping a handle would cut the sound; Update
  // erases them once their channels end.
  for (PlayingSound& entry : _playing)
    if (entry.active) FadeOutEntry(entry);
}

void CSoundTheme::SetMusic(const std::string& alias) {
  if (alias == _music_alias) return;
  zant::IMedia* media = ThemeMedia();
  const bool was_playing = media && media->IsMusicPlaying(_music_alias);
  if (media && media->HasMusic(_music_alias)) media->StopMusic(_music_alias, _fade_time);
  _music_alias = alias;
  // was_playing can only be true with a media system, so the pointer needs no second check.
  if (was_playing) media->PlayMusic(_music_alias, _fade_time, _music_volume);
}

void CSoundTheme::Update() {
  if (_paused) return;
  for (auto it = _playing.begin(); it != _playing.end();) {
    // This also removes an entry that came back without a channel because nothing played.
    if (!zant::IsChannelActive(it->channel)) {
      it = _playing.erase(it);
      continue;
    }
    // The fade has to end with the play time: 5000 ms with a 1000 ms fade starts fading at 4000
    // ms.
    const auto due = static_cast<uint32_t>(it->play_time - it->fade_time);
    if (it->active && it->stopwatch.GetElapsed() >= due) FadeOutEntry(*it);
    ++it;
  }
  for (CSoundSample& sample : _samples) {
    if (sample.disabled || !sample.countdown.IsExpired()) continue;
    if (sample.loop || sample.HasPlayTime())
      _playing.push_back(sample.PlayTracked());
    else
      sample.PlayOnce();
    sample.Rearm();
  }
}
