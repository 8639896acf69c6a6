// Sprites drawn by hand on the OpenGL context current on this thread: what a program
// without the engine would write for textured, coloured quads in 2D (fixed function,
// client arrays, one draw call a frame). The OpenGL frame benchmark measures the engine
// against it on the same window. Free of GL headers, so programs outside platform/ can
// use it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zant::platform {

class CGlBaselineDraw {
public:
  CGlBaselineDraw();
  ~CGlBaselineDraw();
  CGlBaselineDraw(const CGlBaselineDraw&) = delete;
  CGlBaselineDraw& operator=(const CGlBaselineDraw&) = delete;

  // Takes the current context, whose drawable is width × height pixels, and uploads the
  // texture (BGRA rows of texture_width × 4 bytes) with linear filtering and clamped
  // edges. False, with the reason in *why, without a context or the functions it needs.
  bool Start(int width, int height, const uint8_t* bgra, int texture_width, int texture_height, std::string* why);

  // Clears to clear_colour (ARGB) and draws quad_count quads of four 24-byte vertices
  // (x, y, z floats in pixels from the top left, an ARGB colour, u, v floats; triangles
  // 0-1-2 and 2-3-0): texture × vertex colour, alpha blended, alpha 0 discarded.
  void DrawFrame(uint32_t clear_colour, const void* vertices, int quad_count);
  // The back buffer as 0xFFRRGGBB, top row first; read before Present.
  std::vector<uint32_t> ReadBackBuffer() const;
  // Swaps the buffers of the context's window.
  void Present();

private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace zant::platform
