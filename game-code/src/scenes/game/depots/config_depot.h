// The four options the player changes: each setter stores the value and hands it to the
// engine at once, so what is stored is what plays and shows.
#pragma once

class CConfigDepot {
public:
  CConfigDepot() = default;

  int GetMusicVolume() const { return _music_volume; }
  int GetSoundVolume() const { return _sound_volume; }
  bool IsCustomCursor() const { return _custom_cursor; }
  bool IsWindowed() const { return _windowed; }

  void SetMusicVolume(int volume);
  void SetSoundVolume(int volume);
  void SetCustomCursor(bool custom);
  // The window may refuse the mode; the stored value then waits for the next device
  // restoration, which writes the mode on the screen.
  void SetWindowed(bool windowed);

private:
  int _music_volume = 100;
  int _sound_volume = 100;
  bool _custom_cursor = false;
  bool _windowed = false;
};
