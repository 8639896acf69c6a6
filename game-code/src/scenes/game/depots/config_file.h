// config.xml, the player's four options, as bytes and back. The file is the player's and
// may be edited or damaged, so reading never ends the run: text that does not parse (or
// has no Config root) is reported as damaged, and volumes are brought into 0..100.
#pragma once

#include <string>
#include <vector>

#include "xml/CXmlFile.h"

struct UserConfig {
  int music_volume = 50;
  int sound_volume = 75;
  bool custom_cursor = true;
  bool windowed = true;
};

struct UserConfigRead {
  bool damaged = false;
  UserConfig config;
  // One text per volume that was out of range, naming it and what was used.
  std::vector<std::string> clamped;
};

// Each attribute that is missing takes its value from defaults.
UserConfigRead ReadUserConfig(const std::string& bytes, const UserConfig& defaults);

// The document to save: declaration "1.0", root Config with mus_vol, snd_vol,
// custom_cursor and windowed in that order.
zant::xml_file_ptr MakeUserConfigDocument(const UserConfig& config);
