// Reads the numbers, booleans and colours of emitter files in the "C" locale, whatever
// the process locale is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zant::platform {

// A whole decimal number (optional sign, digits, fraction, exponent) with surrounding
// spaces; false for anything else, including NaN and infinities.
bool ReadNumber(std::string_view text, double& value);
// Two numbers separated by spaces, e.g. "16 16".
bool ReadNumberPair(std::string_view text, double& first, double& second);
// true, false, 1 or 0.
bool ReadBool(std::string_view text, bool& value);
// Six hex digits RRGGBB.
bool ReadRgb(std::string_view text, uint32_t& rgb);
// The shortest text that reads back as value, for messages.
std::string FormatNumber(double value);

}  // namespace zant::platform
