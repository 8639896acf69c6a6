/*
 * Reads a config text, writes the values out and reads them back, returning a description of the
 * first broken promise or an empty string.
 */
#include "ConfigFileHarness.h"

#include "scenes/game/depots/config_file.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"

namespace zant::test {

std::string RunConfigBytes(const std::string& bytes) {
  const UserConfig defaults;
  const UserConfigRead read = ReadUserConfig(bytes, defaults);
  const UserConfig& got = read.config;
  if (got.music_volume < 0 || got.music_volume > 100 || got.sound_volume < 0 || got.sound_volume > 100)
    return "a volume outside 0..100 was read";
  StringWriteData out;
  if (!MakeUserConfigDocument(got)->SaveTo(&out)) return "the values did not write";
  // With 1 and 2 as fallbacks, a volume lost in writing shows up in the comparison: 50 would come
  // back as 1 or 2.
  const UserConfigRead again = ReadUserConfig(out.text, UserConfig{1, 2, false, false});
  if (again.damaged) return "what was written does not read: " + out.text;
  const UserConfig& back = again.config;
  if (back.music_volume != got.music_volume || back.sound_volume != got.sound_volume ||
      back.custom_cursor != got.custom_cursor || back.windowed != got.windowed)
    return "what was written reads back otherwise: " + out.text;
  return "";
}

std::string CheckConfigInput(const uint8_t* data, size_t size) {
  // Published first, because RunConfigBytes leaves the log to its caller.
  ScopedRecordingLog log;
  return RunConfigBytes(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace zant::test
