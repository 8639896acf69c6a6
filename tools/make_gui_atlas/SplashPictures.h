// The splash pictures the game shows before its start-up: our studio's logo and the title
// card, each a whole screen drawn into a power-of-two picture that the splash list names
// by file (no sprite script names them).
#pragma once

#include "GuiAtlas.h"

namespace zant::tools {

// The picture is as large as the screen's width pads to; the screen shows its top rows,
// the rest stays clear, as a 1024 x 768 picture padded by the texture loader would.
inline constexpr int kSplashPictureSize = 1024;
inline constexpr int kSplashScreenHeight = 768;
inline constexpr char kSplashLogoFile[] = "Textures/Splash/splash_logo.png";
inline constexpr char kSplashTitleFile[] = "Textures/Splash/splash_title.png";
// Where the title card's clip plays (the layout's ID_VIDEO): the card frames it.
inline constexpr int kSplashClipX = 384, kSplashClipY = 592, kSplashClipW = 256, kSplashClipH = 128;

// Adds both pictures and their key colours (splash_logo: the seal's flat face; splash_title:
// the flat disc inside the title's letter), each offset from the picture's top-left.
void AddSplashPictures(GuiContent& content);

}  // namespace zant::tools
