/*
 * Plays music by alias with fades, timed holds and ducking, and starts sounds at once or from a
 * queue. Each music has one entry in _musics with its state, volume, channel and timers. Play,
 * pause, stop and volume calls set a target; Update then moves the entry towards it, so fades,
 * holds and queued sounds advance only while Update is being called. Sounds pass through
 * PrepareSound, which may duck the music first. Reaching kStopped erases the entry, so a pointer
 * from Find must not outlive that.
 */
#include "systems/media/impl/CMediaSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "kernel/SafeLog.h"
#include "resources/IMusicCache.h"
#include "resources/ISoundCache.h"
#include "resources/resources.h"

namespace zant::engine_impl {

namespace {

// A negative time would run a timer for weeks; it counts as "at once".
int NotNegative(int ms) { return std::max(ms, 0); }

// Takes 64 bits because Advance subtracts two terms whose difference may not fit an int.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

CMediaSystem::CMediaSystem() { log::Trace("Media system creating..."); }

CMediaSystem::~CMediaSystem() {
  log::Trace("Media system destroying...");
  for (auto& [alias, entry] : _musics)
    if (entry._state != MusicEntry::kPaused && entry._state != MusicEntry::kStopped && entry._channel)
      entry._channel->Stop();
  _musics.clear();
  _queue.clear();
}

MusicEntry* CMediaSystem::Find(const std::string& alias) {
  const auto found = _musics.find(alias);
  return found == _musics.end() ? nullptr : &found->second;
}

void CMediaSystem::CancelHold(MusicEntry& entry) {
  entry._held = false;
  entry._hold_timer.Stop();
}

// The fade starts from the present volume, so a call in mid-fade turns without a jump. The speed
// is signed volume per millisecond: 0 to 100 in 400 ms gives 0.25, 100 to 0 gives -0.25. With no
// time or no difference the target applies at once.
void CMediaSystem::FadeTo(MusicEntry& entry, int fade_ms, int volume, bool was_playing) {
  const bool fade = fade_ms != 0 && entry._volume != volume;
  if (fade) {
    entry._state = entry._volume < volume ? MusicEntry::kFadingUp : MusicEntry::kFadingDown;
    entry._fade_speed = (static_cast<float>(volume) - static_cast<float>(entry._volume)) / static_cast<float>(fade_ms);
    entry._fade_timer.Restart(static_cast<uint32_t>(fade_ms));
  } else {
    entry._state = MusicEntry::kPlaying;
    entry._volume = volume;
    entry._fade_speed = 0.0f;
  }
  entry._target_state = MusicEntry::kPlaying;
  entry._target_volume = volume;

  if (!was_playing) {
    // Every channel of a stream steers its one playback and releasing any of them stops
    // it, so an old channel goes before the new one is asked for, never after.
    entry._channel = nullptr;
    entry._channel = entry._music->Play(entry._volume, true, true);
  } else if (!fade && entry._channel) {
    entry._channel->SetVolume(entry._volume);
  }
}

void CMediaSystem::PlayMusic(const std::string& alias, int fade_ms, int volume) {
  if (alias.empty()) return;
  fade_ms = NotNegative(fade_ms);
  MusicEntry* entry = Find(alias);
  if (!entry) {
    if (!resources::musics.IsAlive()) return;
    // The entry is made only once the cache has returned a music, so a failed lookup adds nothing
    // to _musics.
    music_ptr music = resources::musics->GetMusic(alias);
    if (!music) return;
    entry = &_musics[alias];
    entry->_music = std::move(music);
  }
  const int target = volume == kAudioOwnVolume ? entry->_music->GetVolume() : volume;
  // Read before FadeTo overwrites the state: it decides whether a new channel is started or the
  // running one is kept.
  const bool was_playing = entry->IsPlaying();
  CancelHold(*entry);
  FadeTo(*entry, fade_ms, target, was_playing);
}

void CMediaSystem::PauseMusic(const std::string& alias, int fade_ms) { EndMusic(alias, fade_ms, MusicEntry::kPaused); }

void CMediaSystem::StopMusic(const std::string& alias, int fade_ms) { EndMusic(alias, fade_ms, MusicEntry::kStopped); }

// A paused entry stays in the map at volume 0, so a later PlayMusic can fade up from silence; a
// stopped one is erased, and the entry reference is invalid from then on.
void CMediaSystem::EndMusic(const std::string& alias, int fade_ms, int target_state) {
  if (alias.empty()) return;
  fade_ms = NotNegative(fade_ms);
  const auto found = _musics.find(alias);
  if (found == _musics.end()) return;
  MusicEntry& entry = found->second;
  if (!entry.IsPlaying()) {
    if (target_state == MusicEntry::kStopped) _musics.erase(found);
    return;
  }

  const bool fade = fade_ms != 0 && entry._volume != 0;
  // Otherwise an expiring hold would make Update call SetVolume and bring the music back during
  // its fade-out.
  CancelHold(entry);
  entry._target_state = target_state;
  entry._target_volume = 0;
  if (fade) {
    // Update finishes the job when the fade runs out.
    entry._state = MusicEntry::kFadingDown;
    entry._fade_speed = -static_cast<float>(entry._volume) / static_cast<float>(fade_ms);
    entry._fade_timer.Restart(static_cast<uint32_t>(fade_ms));
    return;
  }
  entry._state = target_state;
  entry._volume = 0;
  entry._fade_speed = 0.0f;
  if (entry._channel) entry._channel->Stop();
  if (target_state == MusicEntry::kPaused)
    entry._channel = nullptr;
  else
    _musics.erase(found);
}

void CMediaSystem::SetMusicVolume(const std::string& alias, int fade_ms, int volume, int hold_ms) {
  if (alias.empty()) return;
  if (MusicEntry* entry = Find(alias)) SetVolume(*entry, NotNegative(fade_ms), volume, NotNegative(hold_ms));
}

void CMediaSystem::SetVolume(MusicEntry& entry, int fade_ms, int volume, int hold_ms) {
  const bool was_playing = entry.IsPlaying();
  // A paused music takes a volume change without a hold, and FadeTo then sets it playing again;
  // with a hold it is left alone.
  if (!was_playing && !(entry._state == MusicEntry::kPaused && hold_ms == 0)) return;
  if (hold_ms > 0) {
    // A second hold while one waits keeps the first saved volume: that is the one to go back to.
    if (!entry._held) {
      entry._held = true;
      // The target, not the momentary volume: a hold begun while fading from 100 to 50 goes back
      // to 50.
      entry._saved_volume = entry._target_volume;
    }
    entry._saved_fade = fade_ms;
    // The way back takes fade_ms as well, so it starts early: hold 1000 and fade 300 set the timer
    // to 700, and the saved volume is reached at about 1000.
    entry._hold_timer.Restart(static_cast<uint32_t>(hold_ms > fade_ms ? hold_ms - fade_ms : 0));
  } else {
    CancelHold(entry);
  }
  FadeTo(entry, fade_ms, volume, was_playing);
}

bool CMediaSystem::HasMusic(const std::string& alias) { return !alias.empty() && Find(alias) != nullptr; }

bool CMediaSystem::IsMusicPlaying(const std::string& alias) {
  const MusicEntry* entry = alias.empty() ? nullptr : Find(alias);
  return entry && entry->IsPlaying();
}

bool CMediaSystem::IsMusicFading(const std::string& alias) {
  const MusicEntry* entry = alias.empty() ? nullptr : Find(alias);
  return entry && entry->IsFading();
}

int CMediaSystem::GetMusicVolume(const std::string& alias) {
  const MusicEntry* entry = alias.empty() ? nullptr : Find(alias);
  return entry && entry->IsPlaying() ? entry->_volume : 0;
}

// Hold timers are not touched and keep counting.
void CMediaSystem::PauseFades(bool pause) {
  for (auto& [alias, entry] : _musics) {
    if (!entry.IsFading()) continue;
    if (pause)
      entry._fade_timer.Pause();
    else
      entry._fade_timer.Run();
  }
}

void CMediaSystem::Duck(const PlayParams& params) {
  if (params.hold <= 0) return;
  const int fade = NotNegative(params.fade);
  for (auto& [alias, entry] : _musics) {
    // A music on its way to pause or stop is left alone: ducking it would turn its fade
    // into a hold that brings it back.
    if (!entry.IsPlaying() || entry._target_state != MusicEntry::kPlaying) continue;
    // Ducking only lowers: with params.volume 40 a music at 100 goes down to 40 and one at 30
    // stays there.
    if (entry._volume > params.volume) SetVolume(entry, fade, params.volume, params.hold);
  }
}

sound_ptr CMediaSystem::PrepareSound(const std::string& alias, const PlayParams* params) {
  if (alias.empty() || !resources::sounds.IsAlive()) return nullptr;
  PlayParams own;
  sound_ptr sound = resources::sounds->GetSound(alias, &own);
  if (!sound) return nullptr;
  // The caller's parameters replace the sound's own as a whole. A missing sound has returned
  // before this, so it ducks nothing.
  Duck(params ? *params : own);
  return sound;
}

channel_ptr CMediaSystem::PlaySound(const std::string& alias, int volume, bool loop, int pan, float speed,
                                    const PlayParams* params, bool reuse) {
  const sound_ptr sound = PrepareSound(alias, params);
  return sound ? sound->PlayChannel(volume, loop, pan, speed, reuse) : nullptr;
}

void CMediaSystem::PlaySound(const std::string& alias, int volume, int pan, float speed, const PlayParams* params,
                             bool reuse) {
  if (const sound_ptr sound = PrepareSound(alias, params)) sound->Play(volume, pan, speed, reuse);
}

void CMediaSystem::PlaySound(const std::string& alias) {
  if (const sound_ptr sound = PrepareSound(alias, nullptr))
    sound->Play(kAudioOwnVolume, kAudioOwnPan, kAudioOwnSpeed, true);
}

void CMediaSystem::QueueSound(const std::string& alias) {
  // A set, so an alias queued several times before the next Update sounds once.
  if (!alias.empty()) _queue.insert(alias);
}

void CMediaSystem::Advance(MusicEntry& entry) {
  const int old_volume = entry._volume;
  if (entry._fade_timer.IsExpired()) {
    entry._state = entry._target_state;
    entry._volume = entry._target_volume;
    if (entry._state == MusicEntry::kPaused || entry._state == MusicEntry::kStopped) {
      if (entry._channel) entry._channel->Stop();
      entry._channel = nullptr;
    }
  } else {
    // Counts back from the target: rising to 100 at 0.25 with 100 ms left gives 100 - 25 = 75. On
    // the way down the speed is negative, so the rest is added.
    const float left = static_cast<float>(entry._fade_timer.GetRemaining()) * entry._fade_speed;
    entry._volume = ClampToInt(static_cast<int64_t>(entry._target_volume) - static_cast<int64_t>(left));
  }
  if (entry._volume != old_volume && entry._channel) entry._channel->SetVolume(entry._volume);
}

void CMediaSystem::Update() {
  for (auto it = _musics.begin(); it != _musics.end();) {
    MusicEntry& entry = it->second;
    if (entry.IsFading()) Advance(entry);
    // Runs after Advance, so the way back starts from the volume just reached. The hold of 0
    // clears _held, so this fires once.
    if (entry._held && entry._hold_timer.IsExpired()) SetVolume(entry, entry._saved_fade, entry._saved_volume, 0);
    if (entry._state == MusicEntry::kStopped)
      it = _musics.erase(it);
    else
      ++it;
  }

  std::set<std::string, std::less<>> queue;
  // Swapped out first, so a sound queued while these start waits for the next Update and the set
  // being walked does not change.
  queue.swap(_queue);
  for (const std::string& alias : queue)
    if (const sound_ptr sound = PrepareSound(alias, nullptr))
      sound->Play(kAudioOwnVolume, kAudioOwnPan, kAudioOwnSpeed, true);
}

core::singleton_ptr<IMediaProvider> CreateMediaSystem() {
  return core::singleton<CMediaSystem>::Create<IMediaProvider>();
}

}  // namespace zant::engine_impl
