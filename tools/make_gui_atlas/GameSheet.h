// The game sheet: the field's cell marks, the flying digits, the bonus icons that the
// bonus cursors show, and the field objects (chips, tiles, locks, ice), packed into
// Textures/game.png with Settings/Generated/game_sprites.xml.
#pragma once

#include "GuiAtlas.h"

namespace zant::tools {

inline constexpr int kGameSheetWidth = 512;
inline constexpr int kGameSheetHeight = 512;
inline constexpr int kGameCell = 48;  // the field's cell, which the marks fit

// Adds the sheet, its script and the icons' key colours (each the flat fill at the
// icon's hot spot, part of its design) to content.
void AddGameSheet(GuiContent& content);

}  // namespace zant::tools
