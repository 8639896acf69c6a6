/*
 * Fills the table of GL entry points for the current context and decides whether that context can
 * run the device. LoadGlFunctions reads the version and extension strings, looks up each function,
 * then tests each requirement with Need, which gathers the names of those that fail. An empty list
 * means success. A context must be current before the call, since both the strings and the lookups
 * depend on it.
 */
#include "platform/graphics/gl/GlFunctions.h"

#include <SDL.h>

#include <cstring>

#include "platform/graphics/gl/GlVersion.h"

namespace zant::platform::gl {
namespace {

// The extension string of a compatibility context (glGetString is enough up to 3.x
// compatibility, which keeps GL_EXTENSIONS).
bool HasExtension(const char* list, const char* name) {
  // glGetString answers null on failure, which counts as having no extensions.
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  // A plain substring search would find GL_EXT_texture inside GL_EXT_texture3D. There the
  // character after the match is '3', so the search goes on from the next position until a whole
  // space-delimited word matches.
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

// A pointer that is not null does not prove support, as some platforms return one for names the
// driver lacks. That is why versions and extensions are tested separately below.
template <typename Function>
void Load(Function& function, const char* name, const char* fallback = nullptr) {
  function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
  if (function == nullptr && fallback != nullptr)
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(fallback));
}

// Builds one readable list, such as "OpenGL 2.1, framebuffer objects", so a user learns of all
// failures at once.
void Need(bool present, const char* what, std::string& missing) {
  if (present) return;
  if (!missing.empty()) missing += ", ";
  missing += what;
}

}  // namespace

bool LoadGlFunctions(GlFunctions& f, std::string* missing) {
  const char* version_text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  GlVersion version;
  const bool parsed = ParseGlVersion(version_text, version);
  // With version 3.1, at_least(3, 0) holds but at_least(3, 2) does not, so an extension must then
  // supply the feature. An unreadable version fails every such test.
  const auto at_least = [&](int major, int minor) {
    return parsed && (version.major > major || (version.major == major && version.minor >= minor));
  };

  Load(f.ActiveTexture, "glActiveTexture", "glActiveTextureARB");
  Load(f.ClientActiveTexture, "glClientActiveTexture", "glClientActiveTextureARB");
  Load(f.BlendEquation, "glBlendEquation", "glBlendEquationEXT");
  Load(f.BlendFuncSeparate, "glBlendFuncSeparate", "glBlendFuncSeparateEXT");
  Load(f.BlendEquationSeparate, "glBlendEquationSeparate", "glBlendEquationSeparateEXT");
  Load(f.ProvokingVertex, "glProvokingVertex", "glProvokingVertexEXT");
  Load(f.GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
  Load(f.DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
  Load(f.BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
  Load(f.FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
  Load(f.FramebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
  Load(f.CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
  Load(f.GenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
  Load(f.DeleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
  Load(f.BindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
  Load(f.RenderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT");

  std::string lacking;
  Need(parsed && IsAtLeast21(version), "OpenGL 2.1", lacking);
  const bool fbo = at_least(3, 0) || HasExtension(extensions, "GL_ARB_framebuffer_object") ||
                   HasExtension(extensions, "GL_EXT_framebuffer_object");
  Need(fbo && f.GenFramebuffers && f.DeleteFramebuffers && f.BindFramebuffer && f.FramebufferTexture2D &&
           f.FramebufferRenderbuffer && f.CheckFramebufferStatus && f.GenRenderbuffers && f.DeleteRenderbuffers &&
           f.BindRenderbuffer && f.RenderbufferStorage,
       "framebuffer objects", lacking);
  // No pointer is tested here: the feature only lets the existing array calls accept GL_BGRA as a
  // size.
  Need(at_least(3, 2) || HasExtension(extensions, "GL_ARB_vertex_array_bgra") ||
           HasExtension(extensions, "GL_EXT_vertex_array_bgra"),
       "BGRA vertex arrays (GL_ARB_vertex_array_bgra)", lacking);
  Need(at_least(1, 3) || HasExtension(extensions, "GL_ARB_texture_env_combine") ||
           HasExtension(extensions, "GL_EXT_texture_env_combine"),
       "GL_ARB_texture_env_combine", lacking);
  Need((at_least(3, 2) || HasExtension(extensions, "GL_ARB_provoking_vertex") ||
        HasExtension(extensions, "GL_EXT_provoking_vertex")) &&
           f.ProvokingVertex != nullptr,
       "the first-vertex provoking convention (GL_ARB_provoking_vertex)", lacking);
  // These need no extension test, because OpenGL 2.1, required above, has them all in core.
  Need(f.ActiveTexture != nullptr && f.ClientActiveTexture != nullptr && f.BlendEquation != nullptr &&
           f.BlendFuncSeparate != nullptr && f.BlendEquationSeparate != nullptr,
       "multitexture and blend equations", lacking);
  // Written on success too, when it becomes empty.
  if (missing != nullptr) *missing = lacking;
  return lacking.empty();
}

}  // namespace zant::platform::gl
