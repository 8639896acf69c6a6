// Musics (resources::musics) by script alias or by file name, opened on first use with
// the volume their Music element gives (0 when it gives none) and kept until their entry
// goes. An unknown name is opened as a file and kept under it at its own volume (100).
// A music whose file fails is the audio kernel's inert music (logged there), never
// null. Main thread only.
#pragma once

#include <string>

#include "kernel/IMusic.h"

namespace zant {

class IMusicCache {
public:
  // The script's index (0 for a null or empty name). Include elements are not read.
  virtual unsigned LoadScript(const char* file) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  // Not implemented: log that and answer true and 0.
  virtual bool Precache(const char* file) = 0;
  virtual int PurgeUnused() = 0;
  // Null for a null or empty alias.
  virtual music_ptr GetMusic(const char* alias) = 0;
  virtual ~IMusicCache() = default;

  music_ptr GetMusic(const std::string& alias) { return GetMusic(alias.c_str()); }
};

}  // namespace zant
