/*
 * Turns the bytes of the options file into a checked settings record, and a settings record into
 * the document to save. Reading starts from the caller's defaults, so both early returns hand back
 * complete options along with the damaged flag. Volumes pass through a clamping helper that
 * reports a change as text and leaves it to the caller to show it.
 */
#include "scenes/game/depots/config_file.h"

#include <algorithm>

#include "scenes/game/depots/text_read_data.h"
#include "xml/CXmlNode.h"

namespace {

// A mus_vol of 130 gives 100 and adds "mus_vol=130 is outside 0..100; 100 used"; a value in range
// adds nothing.
int ClampedVolume(const char* name, int value, std::vector<std::string>& clamped) {
  const int volume = std::clamp(value, 0, 100);
  if (volume != value)
    clamped.push_back(std::string(name) + "=" + std::to_string(value) + " is outside 0..100; " +
                      std::to_string(volume) + " used");
  return volume;
}

}  // namespace

UserConfigRead ReadUserConfig(const std::string& bytes, const UserConfig& defaults) {
  UserConfigRead read;
  read.config = defaults;
  const zant::xml_file_ptr document(new zant::CXmlFile());
  const zant::read_data_ptr data(new TextReadData(bytes));
  if (bytes.empty() || !document->LoadData("config.xml", data)) {
    read.damaged = true;
    return read;
  }
  const zant::CXmlNode root = document->GetNode("/Config");
  if (!root.IsValid()) {
    read.damaged = true;
    return read;
  }
  read.config.music_volume =
      ClampedVolume("mus_vol", root.GetAttributeInt("mus_vol", defaults.music_volume), read.clamped);
  read.config.sound_volume =
      ClampedVolume("snd_vol", root.GetAttributeInt("snd_vol", defaults.sound_volume), read.clamped);
  read.config.custom_cursor = root.GetAttributeBool("custom_cursor", defaults.custom_cursor);
  read.config.windowed = root.GetAttributeBool("windowed", defaults.windowed);
  return read;
}

zant::xml_file_ptr MakeUserConfigDocument(const UserConfig& config) {
  const zant::xml_file_ptr document(new zant::CXmlFile());
  zant::CXmlNode root = document->CreateRoot("Config");
  root.SetAttributeInt("mus_vol", config.music_volume);
  root.SetAttributeInt("snd_vol", config.sound_volume);
  root.SetAttributeBool("custom_cursor", config.custom_cursor);
  root.SetAttributeBool("windowed", config.windowed);
  return document;
}
