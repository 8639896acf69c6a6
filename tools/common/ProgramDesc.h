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

// Only the Settings scripts of every cache, for programs over our content that keep their
// own loop and cursor (the demos).
void FillScriptNames(EngineDesc& desc);

}  // namespace zant::tools
