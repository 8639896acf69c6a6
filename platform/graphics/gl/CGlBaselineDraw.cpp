/*
 * Draws batches of textured quads straight on the OpenGL context current on the thread. Start must
 * succeed first: it remembers the window and size, loads the GL functions and uploads the texture
 * that DrawFrame binds. DrawFrame sets its GL state afresh, clears, and draws the batch in one
 * call; the result stays in the back buffer, where ReadBackBuffer can copy it until Present swaps.
 */
#include "platform/graphics/gl/CGlBaselineDraw.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/graphics/gl/GlFunctions.h"

namespace zant::platform {

struct CGlBaselineDraw::State {
  SDL_Window* window = nullptr;
  gl::GlFunctions gl;
  GLuint texture = 0;
  int width = 0;
  int height = 0;
  std::vector<GLuint> indices;
};

CGlBaselineDraw::CGlBaselineDraw() : _state(std::make_unique<State>()) {}

CGlBaselineDraw::~CGlBaselineDraw() {
  // GL calls need a current context, so with none left the texture name is simply dropped.
  if (_state->texture != 0 && SDL_GL_GetCurrentContext() != nullptr) glDeleteTextures(1, &_state->texture);
}

bool CGlBaselineDraw::Start(int width, int height, const uint8_t* bgra, int texture_width, int texture_height,
                            std::string* why) {
  _state->window = SDL_GL_GetCurrentWindow();
  if (_state->window == nullptr || SDL_GL_GetCurrentContext() == nullptr) {
    if (why != nullptr) *why = "no OpenGL context is current";
    return false;
  }
  std::string missing;
  if (!gl::LoadGlFunctions(_state->gl, &missing)) {
    if (why != nullptr) *why = "the driver lacks " + missing;
    return false;
  }
  _state->width = width;
  _state->height = height;
  glGenTextures(1, &_state->texture);
  glBindTexture(GL_TEXTURE_2D, _state->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture_width, texture_height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return glGetError() == GL_NO_ERROR;
}

void CGlBaselineDraw::DrawFrame(uint32_t clear_colour, const void* vertices, int quad_count) {
  State& s = *_state;
  // Whatever the engine left bound or enabled on the shared context is put back first.
  s.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, s.width, s.height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // ARGB is split into GL's red, green, blue, alpha order: 0xFF336699 gives 0.2, 0.4, 0.6 and 1.0.
  glClearColor(static_cast<float>((clear_colour >> 16) & 0xFF) / 255.0f,
               static_cast<float>((clear_colour >> 8) & 0xFF) / 255.0f,
               static_cast<float>(clear_colour & 0xFF) / 255.0f, static_cast<float>(clear_colour >> 24) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is the height and top is 0, so y runs downwards and vertex positions are plain pixels
  // from the top left.
  glOrtho(0.0, s.width, s.height, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glEnable(GL_BLEND);
  s.gl.BlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);

  s.gl.ActiveTexture(GL_TEXTURE1);
  glDisable(GL_TEXTURE_2D);
  s.gl.ActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, s.texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  const auto* bytes = static_cast<const uint8_t*>(vertices);
  // 12 bytes of position, 4 of colour and 8 of texture coordinates make 24, which puts the colour
  // at byte 12 and u, v at byte 16.
  constexpr GLsizei kStride = 24;
  glDisableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, kStride, bytes);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kStride, bytes + 12);
  s.gl.ClientActiveTexture(GL_TEXTURE1);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  s.gl.ClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, kStride, bytes + 16);

  const size_t index_count = static_cast<size_t>(quad_count) * 6;
  // The list grows when a frame has more quads than those before it; a smaller frame uses its
  // front part. Quad 1 gives 4, 5, 6, 6, 7, 4.
  if (s.indices.size() < index_count) {
    s.indices.clear();
    for (GLuint quad = 0; quad < static_cast<GLuint>(quad_count); ++quad)
      for (GLuint corner : {0u, 1u, 2u, 2u, 3u, 0u}) s.indices.push_back(4 * quad + corner);
  }
  // GL reads the client arrays during this call, so the caller's vertices need to live no longer
  // than DrawFrame.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT, s.indices.data());
}

std::vector<uint32_t> CGlBaselineDraw::ReadBackBuffer() const {
  const State& s = *_state;
  std::vector<uint32_t> rows(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, s.width, s.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  // GL's row 0 is the bottom one.
  std::vector<uint32_t> image(rows.size());
  // Rows are turned over: with height 480, image row 0 comes from GL row 479. The alpha byte is
  // forced to 0xFF, whatever blending left there.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      image[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] =
          rows[static_cast<size_t>(s.height - 1 - y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] |
          0xFF000000u;
  return image;
}

void CGlBaselineDraw::Present() { SDL_GL_SwapWindow(_state->window); }

}  // namespace zant::platform
