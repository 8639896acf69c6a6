// printf-style formatting into strings, the "parametric" formatting of label texts whose
// format comes from content, and numbers with thousands separators.
#pragma once

#include <cstddef>
#include <string>

#include "core/variant.h"

namespace zant::core {

// At most 255 characters are kept; the rest is cut.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The buffer size FormatParams always writes within.
constexpr size_t kFormatParamsSize = 2048;

// snprintf of one or two variants, passed as their tag holds them: none as the int 0, an
// int as an int, a float as a double, a string as its characters. The format is checked
// against the variants first: %d %i %u %x %X %o %c (with h or hh) take none or an int,
// %f %F %e %E %g %G %a %A (with l) a float, %s a string; %% is literal; flags, width and
// precision digits are allowed. A conversion without a variant, of the wrong kind, or
// anything else (*, %n, positional or size-changing modifiers) leaves out empty, logs a
// warning and answers 0; so does an unknown tag. Extra variants are ignored.
// Otherwise the answer is snprintf's.
int FormatParam(char* out, size_t size, const char* format, const variant& value);
// out must hold kFormatParamsSize bytes.
int FormatParams(char* out, const char* format, const variant& first, const variant& second);

// Decimal text with separator between groups of three digits from the right and a
// leading minus for negatives: 1234567 and ',' give "1,234,567".
std::string FormatNumber(int value, char separator);

}  // namespace zant::core
