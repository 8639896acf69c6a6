// Splitting attribute texts into pieces, and the readers of lists of numbers. Pieces are
// cut at spaces and commas; numbers are read with StringToFloat and StringToInt, and
// pieces beyond those needed are ignored. A null text gives the caller's default; a text
// with too few numbers gives the result each reader names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/point.h"
#include "core/rect.h"
#include "core/vec2.h"

namespace zant::core {

// Clears out and fills it with the non-empty pieces between any of the separator
// characters; answers their number.
size_t Split(const std::string& text, std::vector<std::string>& out, const char* separators = " ,");

// x, y, width, height -> (x, y, x + width, y + height); too few: four zeros.
rect ParseRect(const char* text, const rect& def);
int_rect ParseIntRect(const char* text, const int_rect& def);
// left, top, right, bottom as written; too few: four zeros.
rect ParseRectLTRB(const char* text, const rect& def);
// Two numbers; too few: the default.
vec2 ParseVec2(const char* text, const vec2& def);
int_size ParseSize(const char* text, const int_size& def);
point ParsePoint(const char* text, const point& def);
// One number for both axes, or two; none: the default.
vec2 ParseScale(const char* text, const vec2& def);
// Two numbers; too few: (0, 0).
vec2 ParseVec2OrZero(const char* text, const vec2& def);

}  // namespace zant::core
