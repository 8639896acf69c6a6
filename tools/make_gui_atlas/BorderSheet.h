// The border sheet: the two ornamental bands the game shows beside its screen on a wider
// full screen, packed into Textures/borders.png with Settings/Generated/border_sprites.xml.
#pragma once

#include "GuiAtlas.h"

namespace zant::tools {

inline constexpr int kBorderWidth = 256;
inline constexpr int kBorderHeight = 768;
// A band narrower than the picture shows its left part: the key colours stay inside it.
inline constexpr int kBorderShownWidth = 160;

// Adds the sheet, its script and each band's key colour (the flat face of its middle
// medallion, part of the ornament) to content.
void AddBorderSheet(GuiContent& content);

}  // namespace zant::tools
