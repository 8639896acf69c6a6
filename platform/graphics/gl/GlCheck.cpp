#include "platform/graphics/gl/GlCheck.h"

#include <SDL_opengl.h>

#include <cstdio>

namespace zant::platform::gl {
namespace {

// glGetError keeps one flag per error kind, so a handful of reads drains it; the bound
// only guards against a driver that never stops answering.
constexpr int kMaxErrorsPerCheck = 16;

}  // namespace

const char* GlErrorName(unsigned error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
      return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
      return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
      return "unknown GL error";
  }
}

bool ReportGlErrors(const char* expression, const char* file, int line) {
  bool clean = true;
  for (int i = 0; i < kMaxErrorsPerCheck; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    std::fprintf(stderr, "%s:%d: %s (0x%04X) after %s\n", file, line, GlErrorName(error), error, expression);
  }
  return clean;
}

}  // namespace zant::platform::gl
