// Sound samples (resources::sounds) by script alias or by file name, with the playing
// defaults and the music ducking their Sample element gives. Samples load on first use
// or by group, and go again by group or by purge; the entries stay. An unknown alias is
// tried as a file name and kept under it. A sample whose file fails is the audio
// kernel's inert sample (logged there) and stays silent. Main thread only.
#pragma once

#include <string>

#include "kernel/ISound.h"
#include "resources/PlayParams.h"

namespace zant {

class ISoundCache {
public:
  // The script's index (0 for a null or empty name). Its includes are read first.
  virtual unsigned LoadScript(const char* file) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  // Loads the unloaded samples of the group (-1: of every entry); true when any was.
  virtual bool LoadGroup(int group) = 0;
  // Not implemented: logs that and answers true.
  virtual bool Precache(const char* file) = 0;
  // Releases the loaded samples of the group (-1: of every entry); answers how many.
  virtual int UnloadGroup(int group) = 0;
  // Releases every loaded sample without a group, whoever else holds it; answers how many.
  virtual int PurgeUnused() = 0;
  // Null for a null or empty alias. For a script alias, fade (when given) receives the
  // sample's music ducking; a plain file name leaves it as the caller made it.
  virtual sound_ptr GetSound(const char* alias, PlayParams* fade) = 0;
  virtual ~ISoundCache() = default;

  sound_ptr GetSound(const std::string& alias, PlayParams* fade) { return GetSound(alias.c_str(), fade); }
};

}  // namespace zant
