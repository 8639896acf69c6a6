// The common dialogs' sheet: the frames of the pause, the help and the information hints,
// the tutorial hint's panels, the top panel's two backs and its small pictures, packed
// into Textures/dialogs.png with Settings/Generated/dialog_sprites.xml.
#pragma once

#include "GuiAtlas.h"

namespace zant::tools {

inline constexpr int kDialogSheetWidth = 2048;
inline constexpr int kDialogSheetHeight = 4096;
// The top panel's backs cover the screen's width.
inline constexpr int kTopPanelW = 1024, kTopPanelH = 72;
// The beating heart over the lives: frames of one row.
inline constexpr int kHeartSize = 48, kHeartFrames = 8;
// The help's bonus and obstacle glyphs: a square slot round the item's picture.
inline constexpr int kHelpSlot = 56;
// The epoch selector's medallions and the more-games pages' covers.
inline constexpr int kEpochMedal = 96;
inline constexpr int kGameCoverW = 200, kGameCoverH = 150;

// Adds the sheet, its script (the help's glyph looks take their pictures from the game
// sheet, which must be in `content` already) and the key colours: each frame's and panel's flat face (one
// colour per dialog), the badge's disc and the heart's body, each from the sprite's
// top-left.
void AddDialogSheet(GuiContent& content);

}  // namespace zant::tools
