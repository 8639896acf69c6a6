// The sound of a scene or dialog: one music and ambient samples that come back at random
// intervals, some followed for a play time with fades, some lowering the music while they
// sound. The theme plays nothing itself: the media system plays by alias, and the theme
// keeps only the channels it must follow. Its clocks are the system's, so the ambience
// goes on while the loop's clock stands still.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "core/timer.h"
#include "kernel/IChannel.h"

namespace zant {
class CXmlNode;

// False for an empty handle.
bool IsChannelActive(const channel_ptr& channel);
}  // namespace zant

class CSoundSample;

class CSoundTheme {
public:
  // A sample the theme follows until its channel ends.
  struct PlayingSound {
    zant::channel_ptr channel;
    int play_time = 0;  // ms
    int volume = 100;   // what Resume brings it back to
    int fade_time = 0;  // ms
    zant::core::system_timer stopwatch;
    bool active = true;  // false once it was told to fade out
  };

  CSoundTheme();
  ~CSoundTheme();
  CSoundTheme(const CSoundTheme&) = delete;
  CSoundTheme& operator=(const CSoundTheme&) = delete;

  // Reads "Music" and every "Environment/Sample" of a "SoundTheme" element; an invalid
  // element gives a theme without music or samples.
  void Load(const zant::CXmlNode& node);
  // From the beginning: the music restarts, followed samples fall silent, samples re-arm.
  void Play();
  // Fades the music (kept paused in the media system) and the followed samples out.
  void Stop();
  // Lowers everything to silence; a theme without music does not pause.
  void Pause();
  // Brings a paused theme back; an unpaused one starts afresh.
  void Resume();
  void SetMusic(const std::string& alias);
  // Once a frame while the owner is current; nothing while paused.
  void Update();

  bool IsPaused() const { return _paused; }
  const std::string& GetMusicAlias() const { return _music_alias; }
  int GetMusicVolume() const { return _music_volume; }
  int GetMusicPan() const { return _music_pan; }
  int GetFadeTime() const { return _fade_time; }
  const std::vector<CSoundSample>& GetSamples() const { return _samples; }
  const std::list<PlayingSound>& GetPlaying() const { return _playing; }

private:
  std::string _music_alias;
  int _music_volume = 100;
  int _music_pan = 0;  // read, not used
  int _fade_time = 0;  // ms
  bool _paused = false;
  std::vector<CSoundSample> _samples;
  std::list<PlayingSound> _playing;
};
