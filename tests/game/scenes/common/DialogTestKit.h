// What the dialog suites share: the engine's log swapped for a recording one for a
// while, and one 4 x 4 sprite "box" that every glyph, bar and image of their layouts shows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EngineDesc.h"
#include "core/singleton_ptr.h"
#include "kernel/ILog.h"
#include "kernel/kernel.h"
#include "support/RecordingLog.h"
#include "support/TestImages.h"

namespace zant::test::dialog_test_kit {

// The recording log in place of the engine's for its lifetime; the engine's comes back.
class LogCapture {
public:
  LogCapture() : _old(kernel::log.Slot()) { _log.emplace(); }
  ~LogCapture() {
    _log.reset();
    kernel::log.Set(_old);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  RecordingLog* operator->() { return &_log->log(); }

private:
  core::singleton_ptr<ILog> _old;
  std::optional<ScopedRecordingLog> _log;
};

inline std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The sprite's picture and script among the case's files, named for the engine's start;
// `also` names more sprites of the same picture.
inline void AddBoxSprite(std::map<std::string, std::string>& files, EngineDesc& desc,
                         const std::vector<std::string>& also = {}) {
  files["Textures/box.png"] = Bytes(EncodePng(BgraImage::Pattern(4, 4)));
  std::string sprites = R"(<Sprite alias="box" rect="0 0 4 4"/>)";
  for (const std::string& alias : also) sprites += R"(<Sprite alias=")" + alias + R"(" rect="0 0 4 4"/>)";
  files["Settings/graphics.xml"] =
      R"(<ResourceScript><Texture alias="box" file="Textures/box.png">)" + sprites + "</Texture></ResourceScript>";
  desc.resources.textures.script = "Settings/graphics.xml";
  desc.resources.sprites.script = "Settings/graphics.xml";
}

}  // namespace zant::test::dialog_test_kit
