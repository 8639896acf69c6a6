// Conversions between text and numbers, as every XML attribute read uses them. Numbers
// are read and written in the "C" locale. A null text reads as the empty text.
#pragma once

#include <string>

namespace zant::core {

// Decimal, or hexadecimal when the text holds an "x" anywhere ("0x1A" and "1ax" are both
// 26). Text with no number gives 0; a number out of range wraps to 32 bits.
int StringToInt(const char* text);
int StringToInt(const std::string& text);

float StringToFloat(const char* text);
float StringToFloat(const std::string& text);

// True for a non-zero number or a text containing "true" or "TRUE" (so "untrue" is true
// and "True" is false: stored data relies on it).
bool StringToBool(const char* text);
bool StringToBool(const std::string& text);

std::string FloatToString(float value);  // "%f": six decimals
std::string IntToString(int value);      // "%d"
std::string LongToString(long value);    // "%ld"

}  // namespace zant::core
