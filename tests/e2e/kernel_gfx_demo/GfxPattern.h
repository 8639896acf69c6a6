// The graphics test pattern: textures read from resources.pak, drawn through the engine's
// IGraphics on a 1024×768 logical screen, and the pixels a correct device shows for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kernel/IGraphics.h"

namespace zant::demo {

inline constexpr int kPatternWidth = 1024;
inline constexpr int kPatternHeight = 768;

struct PatternResources {
  texture_ptr checker;   // 64×64, 8-pixel cells of distinct colours
  texture_ptr picture;   // 300×200 in a 512×256 texture
  texture_ptr cutout;    // 32×32: left half opaque blue, right half red with alpha 0
  target_ptr target;     // 64×64 without alpha, filled red every frame
  int opaque_state = 0;  // alpha test and blending off
  // The gradient's render-state handle; 0 keeps the current set. A 3D draw leaves the
  // device's shading flat for the 2D records that follow (as Direct3D 9 does: their
  // extended group says flat), so a run that draws 3D gives the gradient a Gouraud set.
  int gradient_state = 0;
};

// False with the missing file's name in *missing.
bool LoadPatternResources(IGraphics& graphics, PatternResources& resources, std::string* missing);

// One frame: the target pass, then the back buffer (black, then the white logical screen
// and the pattern on it). Brackets its own scenes; more, when given, draws after the
// pattern inside the back buffer's scene.
void DrawPatternFrame(IGraphics& graphics, const PatternResources& resources,
                      const std::function<void()>& more = nullptr);

// A back-buffer pixel of the pattern and what it must show (R, G, B, each ± tolerance).
struct PatternProbe {
  const char* what;
  int x;
  int y;
  int r;
  int g;
  int b;
  int tolerance;
};

const std::vector<PatternProbe>& PatternProbes();

}  // namespace zant::demo
