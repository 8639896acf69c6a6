// The intro and outro sheet: the frames the two story dialogs stand in, the story
// pictures shown in the frames' window and the ribbons over them, packed into
// Textures/intro.png with Settings/Generated/intro_sprites.xml.
#pragma once

#include "GuiAtlas.h"

namespace zant::tools {

inline constexpr int kIntroSheetWidth = 2048;
inline constexpr int kIntroSheetHeight = 1024;
// A frame and the window inside it where the story pictures stand, on a 1024 x 768 screen.
inline constexpr int kIntroFrameW = 704, kIntroFrameH = 528;
inline constexpr int kIntroFrameX = 160, kIntroFrameY = 40;
inline constexpr int kIntroWindowInset = 64;
inline constexpr int kIntroStoryW = kIntroFrameW - 2 * kIntroWindowInset;
inline constexpr int kIntroStoryH = kIntroFrameH - 2 * kIntroWindowInset;
inline constexpr int kIntroRibbonW = 300, kIntroRibbonH = 80;

// Adds the sheet, its script and every sprite's key colour (a frame's flat mat, a story
// picture's largest flat shape, a ribbon's band), each from the sprite's top-left.
void AddIntroSheet(GuiContent& content);

}  // namespace zant::tools
