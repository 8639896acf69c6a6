#include "core/parse.h"

#include <cstring>

#include "core/convert.h"

namespace zant::core {

namespace {

std::vector<std::string> Pieces(const char* text) {
  std::vector<std::string> pieces;
  Split(text, pieces);
  return pieces;
}

}  // namespace

size_t Split(const std::string& text, std::vector<std::string>& out, const char* separators) {
  if (!separators) separators = "";
  out.assign(1, std::string());
  for (char c : text) {
    if (c == '\0' || !std::strchr(separators, c))
      out.back() += c;
    else if (!out.back().empty())
      out.emplace_back();
  }
  if (out.back().empty()) out.pop_back();
  return out.size();
}

rect ParseRect(const char* text, const rect& def) {
  if (!text) return def;
  const std::vector<std::string> p = Pieces(text);
  if (p.size() < 4) return rect();
  const float x = StringToFloat(p[0]);
  const float y = StringToFloat(p[1]);
  return rect(x, y, x + StringToFloat(p[2]), y + StringToFloat(p[3]));
}

int_rect ParseIntRect(const char* text, const int_rect& def) {
  if (!text) return def;
  const std::vector<std::string> p = Pieces(text);
  if (p.size() < 4) return int_rect();
  const int x = StringToInt(p[0]);
  const int y = StringToInt(p[1]);
  // Unsigned sums wrap instead of overflowing, as a width near the int limit would.
  const auto sum = [](int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); };
  return int_rect(x, y, sum(x, StringToInt(p[2])), sum(y, StringToInt(p[3])));
}

rect ParseRectLTRB(const char* text, const rect& def) {
  if (!text) return def;
  const std::vector<std::string> p = Pieces(text);
  if (p.size() < 4) return rect();
  return rect(StringToFloat(p[0]), StringToFloat(p[1]), StringToFloat(p[2]), StringToFloat(p[3]));
}

vec2 ParseVec2(const char* text, const vec2& def) {
  if (!text) return def;
  const std::vector<std::string> p = Pieces(text);
  if (p.size() < 2) return def;
  return vec2(StringToFloat(p[0]), StringToFloat(p[1]));
}

int_size ParseSize(const char* text, const int_size& def) {
  if (!text) return def;
  const std::vector<std::string> p = Pieces(text);
  if (p.size() < 2) return def;
  return int_size(StringToInt(p[0]), StringToInt(p[1]));
}

point ParsePoint(const char* text, const point& def) {
  if (!text) return def;
  const std::vector<std::string> p = Pieces(text);
  if (p.size() < 2) return def;
  return point(StringToInt(p[0]), StringToInt(p[1]));
}

vec2 ParseScale(const char* text, const vec2& def) {
  if (!text) return def;
  const std::vector<std::string> p = Pieces(text);
  if (p.empty()) return def;
  const float x = StringToFloat(p[0]);
  return vec2(x, p.size() > 1 ? StringToFloat(p[1]) : x);
}

vec2 ParseVec2OrZero(const char* text, const vec2& def) {
  if (!text) return def;
  const std::vector<std::string> p = Pieces(text);
  if (p.size() < 2) return vec2();
  return vec2(StringToFloat(p[0]), StringToFloat(p[1]));
}

}  // namespace zant::core
