#include "core/parse.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "core/convert.h"

namespace zant::core {

namespace {

// The first pieces of a text cut at spaces and commas, as Split cuts them, without
// copying: the readers need at most four, and run for every attribute of every script.
class Pieces {
public:
  static constexpr size_t kMost = 4;

  explicit Pieces(const char* text) {
    for (const char* at = text; *at && _count < kMost;) {
      while (*at == ' ' || *at == ',') ++at;
      const char* end = at;
      while (*end && *end != ' ' && *end != ',') ++end;
      if (end != at) _pieces[_count++] = std::string_view(at, static_cast<size_t>(end - at));
      at = end;
    }
  }

  // The number of pieces, counted up to kMost.
  size_t size() const { return _count; }
  bool empty() const { return _count == 0; }
  float Float(size_t i) const {
    return Read(i, [](const char* text) { return StringToFloat(text); });
  }
  int Int(size_t i) const {
    return Read(i, [](const char* text) { return StringToInt(text); });
  }

private:
  // The readers take terminated text, and a piece must not be read past its end (a hex
  // "x" in a later piece would change how an integer reads).
  template <class Reader>
  std::invoke_result_t<Reader, const char*> Read(size_t i, Reader read) const {
    const std::string_view piece = _pieces[i];
    char text[64];
    if (piece.size() < sizeof text) {
      std::memcpy(text, piece.data(), piece.size());
      text[piece.size()] = '\0';
      return read(text);
    }
    return read(std::string(piece).c_str());
  }

  std::string_view _pieces[kMost];
  size_t _count = 0;
};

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
  const Pieces p(text);
  if (p.size() < 4) return rect();
  const float x = p.Float(0);
  const float y = p.Float(1);
  return rect(x, y, x + p.Float(2), y + p.Float(3));
}

int_rect ParseIntRect(const char* text, const int_rect& def) {
  if (!text) return def;
  const Pieces p(text);
  if (p.size() < 4) return int_rect();
  const int x = p.Int(0);
  const int y = p.Int(1);
  // Unsigned sums wrap instead of overflowing, as a width near the int limit would.
  const auto sum = [](int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); };
  return int_rect(x, y, sum(x, p.Int(2)), sum(y, p.Int(3)));
}

rect ParseRectLTRB(const char* text, const rect& def) {
  if (!text) return def;
  const Pieces p(text);
  if (p.size() < 4) return rect();
  return rect(p.Float(0), p.Float(1), p.Float(2), p.Float(3));
}

vec2 ParseVec2(const char* text, const vec2& def) {
  if (!text) return def;
  const Pieces p(text);
  if (p.size() < 2) return def;
  return vec2(p.Float(0), p.Float(1));
}

int_size ParseSize(const char* text, const int_size& def) {
  if (!text) return def;
  const Pieces p(text);
  if (p.size() < 2) return def;
  return int_size(p.Int(0), p.Int(1));
}

point ParsePoint(const char* text, const point& def) {
  if (!text) return def;
  const Pieces p(text);
  if (p.size() < 2) return def;
  return point(p.Int(0), p.Int(1));
}

vec2 ParseScale(const char* text, const vec2& def) {
  if (!text) return def;
  const Pieces p(text);
  if (p.empty()) return def;
  const float x = p.Float(0);
  return vec2(x, p.size() > 1 ? p.Float(1) : x);
}

vec2 ParseVec2OrZero(const char* text, const vec2& def) {
  if (!text) return def;
  const Pieces p(text);
  if (p.size() < 2) return vec2();
  return vec2(p.Float(0), p.Float(1));
}

}  // namespace zant::core
