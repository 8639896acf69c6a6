#include "core/convert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/variant.h"

namespace zant::core {

// strtoul and strtol rather than sscanf("%x") and atoi: same readings, but text with no
// digits gives 0 and an out-of-range number wraps instead of being undefined.
int StringToInt(const char* text) {
  if (!text) return 0;
  if (std::strchr(text, 'x')) return static_cast<int>(static_cast<unsigned>(std::strtoul(text, nullptr, 16)));
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

int StringToInt(const std::string& text) { return StringToInt(text.c_str()); }

float StringToFloat(const char* text) { return text ? static_cast<float>(std::strtod(text, nullptr)) : 0.0f; }
float StringToFloat(const std::string& text) { return StringToFloat(text.c_str()); }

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
