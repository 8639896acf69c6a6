/*
 * Keeps the player's options and passes each change on to the audio, cursor or window service. The
 * value is stored before the service is checked for being alive, so a setter called without a
 * running engine still keeps the choice.
 */
#include "scenes/game/depots/config_depot.h"

#include "kernel/IAudio.h"
#include "kernel/IWindow.h"
#include "kernel/kernel.h"
#include "systems/ICursor.h"
#include "systems/engine.h"

void CConfigDepot::SetMusicVolume(int volume) {
  _music_volume = volume;
  if (zant::kernel::audio.IsAlive()) zant::kernel::audio->SetMusicVolume(volume);
}

void CConfigDepot::SetSoundVolume(int volume) {
  _sound_volume = volume;
  if (zant::kernel::audio.IsAlive()) zant::kernel::audio->SetSoundVolume(volume);
}

void CConfigDepot::SetCustomCursor(bool custom) {
  _custom_cursor = custom;
  if (zant::engine::cursor.IsAlive()) zant::engine::cursor->SetCustomCursorEnabled(custom);
}

void CConfigDepot::SetWindowed(bool windowed) {
  _windowed = windowed;
  if (zant::kernel::window.IsAlive()) zant::kernel::window->SetWindowed(windowed);
}
