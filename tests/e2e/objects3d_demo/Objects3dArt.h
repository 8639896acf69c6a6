// The 3D demo's art and where it must show: the scroll's four-colour pattern (magenta
// outside its used part), the checker it unrolls over, and the probes a screenshot is
// checked with, computed from the art and the lighting rule, never read from the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "GfxPattern.h"
#include "kernel/ITexture.h"

namespace zant {
class IGraphics;
}

namespace zant::demo {

// The pattern texture and the part of it the scroll shows.
constexpr int kScrollTextureWidth = 1024;
constexpr int kScrollTextureHeight = 512;
constexpr int kScrollWidth = 512;
constexpr int kScrollHeight = 256;
// Top-left, top-right, bottom-left, bottom-right quarter of the used part.
constexpr uint32_t kScrollColours[4] = {0xFFD03028, 0xFF28B048, 0xFF3050D8, 0xFFE8C820};
constexpr uint32_t kScrollMagenta = 0xFFFF00FF;
// The checker behind the scroll: 32-pixel cells.
constexpr int kCheckerCell = 32;
constexpr uint32_t kCheckerDark = 0xFF404850;
constexpr uint32_t kCheckerLight = 0xFF98A0A8;

// ARGB of the pattern texture at (x, y).
uint32_t ScrollPatternTexel(int x, int y);
uint32_t CheckerTexel(int x, int y);

// The pattern in a new engine texture, and one as large that is wholly clear.
texture_ptr MakeScrollPattern(IGraphics& graphics);
texture_ptr MakeClearTexture(IGraphics& graphics, int width, int height);
// The checker over the rectangle, in screen pixels, cells counted from the screen origin.
void DrawChecker(IGraphics& graphics, int x, int y, int width, int height);

// Where the flat scroll must stand on a screen of that size (centred).
struct ScrollRect {
  int left, top, right, bottom;
};
ScrollRect FlatScrollRect(int screen_width, int screen_height);
// One point inside each pattern colour of the flat scroll, and a checker point just outside.
std::vector<PatternProbe> FlatScrollProbes(int screen_width, int screen_height);
// The lit pyramid's four faces in its viewport (x, y, size × size): right, left, up, down
// at 255 × min(1, Σ max(0, n·(−d)) × diffuse) for 45° faces; diffuse is the material's
// grey level (the OBJ reader gives a material without colours 204).
std::vector<PatternProbe> PyramidProbes(int x, int y, int size, int diffuse = 255);

}  // namespace zant::demo
