// The start-up record as the program entry fills it: the Settings scripts of every
// cache, an empty particles script (the program loads its particles later), the frame
// loop at 240 fps with its overlay in style "fps", and the drawn default cursor. Programs
// that start the whole engine over our content (the engine smoke test, the content
// check, the gallery, the game) begin from it and set only what is theirs.
#pragma once

namespace zant {
struct EngineDesc;
}

namespace zant::tools {

void FillProgramDesc(EngineDesc& desc);

// FillProgramDesc for a 1024x768 window program of ours over resources.pak beside it,
// its store under the work folder's `store_folder`. Headless: no window, a sound output
// that mixes only when asked (so sounds still load and decode), the log's lines kept.
void FillWindowProgramDesc(EngineDesc& desc, const char* title, const char* store_folder, bool headless);

// Only the Settings scripts of every cache, for programs over our content that keep their
// own loop and cursor (the demos).
void FillScriptNames(EngineDesc& desc);

}  // namespace zant::tools
