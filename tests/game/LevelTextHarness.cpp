#include "LevelTextHarness.h"

#include "core/crush_exception.h"
#include "core/failure.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "support/DebugCapture.h"
#include "support/GameDepotFixture.h"
#include "xml/CXmlFile.h"

namespace zant::test {

namespace {

void SilentLevelFailure(int, bool, const char*, int, const char*) {}

// Restores the failure handler the process had.
class SilentFailures {
public:
  SilentFailures() : _previous(core::GetFailureHandler()) { core::SetFailureHandler(&SilentLevelFailure); }
  ~SilentFailures() { core::SetFailureHandler(_previous); }
  SilentFailures(const SilentFailures&) = delete;
  SilentFailures& operator=(const SilentFailures&) = delete;

private:
  core::failure_handler _previous;
};

}  // namespace

std::string RunLevelText(const std::string& text) {
  std::string reason;
  const xml_file_ptr document = ParseLevelText(text, reason);
  if (!document) return "";
  const CXmlNode level = document->GetNode("Level");
  if (!CheckLevelDocument(level, reason)) return "";
  try {
    CreateLevelDepot(level);
  } catch (const core::crush_exception& failure) {
    return std::string("an accepted level did not load: ") + failure.what();
  }
  std::string problems;
  CLevelDepot& depot = *GetLevelDepot();
  for (unsigned i = 0; i <= depot._cell_count; ++i) {
    const core::vec2 center = depot.GetCellCenter(i);
    // Far from the origin floats lose the cell, but an answer is always a cell or -1.
    const int at = depot.GetCellAt(center.x, center.y);
    if (at != -1 && (at < 0 || static_cast<unsigned>(at) >= depot._cell_count))
      problems += "cell " + std::to_string(i) + " answered " + std::to_string(at) + "; ";
    depot.GetCellPlacement(i);
    depot.GetPuzzle(i);
  }
  depot.SelectChips();
  DestroyLevelDepot();
  LevelData first, second;
  ReadLevelData(level, first);
  const std::string written = WriteLevelText(first);
  try {
    if (!ReadLevelData(XmlRoot(written), second)) return problems + "the written level does not read";
  } catch (const core::crush_exception&) {
    return problems + "the written level does not parse";
  }
  if (WriteLevelText(second) != written) problems += "the written level does not write back to itself";
  return problems;
}

std::string CheckLevelTextInput(const uint8_t* data, size_t size) {
  ScopedRecordingLog log;
  ScopedMemoryFileSystem fs;
  ScopedPlayerRecord player;
  DebugCapture quiet;
  SilentFailures silent;
  return RunLevelText(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace zant::test
