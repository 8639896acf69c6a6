#include "core/convert.h"

#include <cstdio>
#include <cstring>

#include "core/variant.h"

namespace zant::core {

int StringToInt(const char* text) { return variant(text).ToInt(); }
int StringToInt(const std::string& text) { return variant(text).ToInt(); }

float StringToFloat(const char* text) { return variant(text).ToFloat(); }
float StringToFloat(const std::string& text) { return variant(text).ToFloat(); }

bool StringToBool(const char* text) {
  if (!text) return false;
  return StringToInt(text) != 0 || std::strstr(text, "true") || std::strstr(text, "TRUE");
}

bool StringToBool(const std::string& text) { return StringToBool(text.c_str()); }

std::string FloatToString(float value) { return variant(value).ToString(); }
std::string IntToString(int value) { return variant(value).ToString(); }

std::string LongToString(long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", value);
  return text;
}

}  // namespace zant::core
