// ZANT_GL_CHECK(expr): runs a GL call, then reports every pending GL error on stderr with
// the call's text and place. It is an expression answering true when no error was
// pending, so a device can turn a driver error into its result. For platform/ only.
#pragma once

namespace zant::platform::gl {

// Drains glGetError; one stderr line per error. True when there was none.
bool ReportGlErrors(const char* expression, const char* file, int line);

// "GL_INVALID_ENUM" and the like; "unknown GL error" for codes GL does not define.
const char* GlErrorName(unsigned error);

}  // namespace zant::platform::gl

#define ZANT_GL_CHECK(expr) ((expr), ::zant::platform::gl::ReportGlErrors(#expr, __FILE__, __LINE__))
