// The common dialogs' registry over one common_dialogs.xml text, as a plain function so
// the suites and fuzz_game_layout can drive it: the text is written as the common layouts
// of a fresh data folder, and a registry loads both parts with the trophies switch off,
// then another with it on; each is attached to a scene, asked for the hint dialog of every
// type, closed and detached again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HintArrowData;

namespace zant::test {

// A tutorial hint's target: a 180 x 180 place at the centre of a 1024 x 768 screen.
HintArrowData CentredPlaceTarget();

// What a run met, for a suite to see that the dialogs were really built.
struct CommonDialogsSeen {
  // Index 0 with send_trophies 0, 1 with 1.
  // The warning and error lines of the load and the attaching.
  std::vector<std::string> warnings[2];
  int dialogs[2] = {0, 0};  // attached to the scene
};

struct CommonDialogsRun {
  // Non-empty: the registry loads over that folder (our content) instead of a generated
  // one, and the text is not written.
  std::string data_folder;
};

// Empty when the text parses and both loads went through; a text that does not parse, or
// that names none of the registry's elements, is skipped as empty. So is one whose
// elements the engine will not build as plain dialogs (the fatal checks that hold shipped
// layouts: a kind without its sprites, a label of more than two parameters), or whose
// pruning leaves a page control without a page. Else what went wrong.
std::string RunCommonDialogsText(const std::string& text, CommonDialogsSeen* seen = nullptr,
                                 const CommonDialogsRun& run = CommonDialogsRun());

// The same with the failure reporter and the debug output silent.
std::string CheckCommonDialogsInput(const uint8_t* data, size_t size);

}  // namespace zant::test
