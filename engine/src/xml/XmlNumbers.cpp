#include "xml/XmlNumbers.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "core/convert.h"

namespace zant::xml_impl {

namespace {

// The C library's readers want terminated text; a piece of a list is copied to the
// stack first (only the rare texts that miss the quick paths get here).
template <class Read>
auto ReadTerminated(std::string_view text, Read read) {
  char buffer[64];
  if (text.size() < sizeof buffer) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return read(static_cast<const char*>(buffer));
  }
  const std::string copy(text);
  return read(copy.c_str());
}

double ReadDoubleInCLocale(const char* text) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t());
  return c_locale ? strtod_l(text, nullptr, c_locale) : std::strtod(text, nullptr);
}

bool IsNumberDigit(char c) { return c >= '0' && c <= '9'; }

// Up to four pieces of a text cut at spaces and commas, as the core list readers cut it.
struct ListPieces {
  explicit ListPieces(const char* text) {
    for (const char* at = text; *at && count < 4;) {
      while (*at == ' ' || *at == ',') ++at;
      const char* end = at;
      while (*end && *end != ' ' && *end != ',') ++end;
      if (end != at) piece[count++] = std::string_view(at, static_cast<size_t>(end - at));
      at = end;
    }
  }
  float Float(size_t i) const { return ReadFloat(piece[i]); }
  int Int(size_t i) const { return ReadInt(piece[i]); }

  std::string_view piece[4];
  size_t count = 0;
};

int WrappingSum(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }

// [-]digits[.digits] of at most 15 digits filling [begin, end): the digits as a whole
// number and the power of ten are both exact doubles, so one division rounds as strtod
// rounds. Most numbers in content are of this kind.
bool ReadShortDecimal(const char* begin, const char* end, float& out) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* at = begin;
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  uint64_t whole = 0;
  int count = 0;
  int decimals = -1;
  for (; at != end; ++at) {
    if (IsNumberDigit(*at)) {
      if (++count > 15) return false;
      whole = whole * 10 + static_cast<uint64_t>(*at - '0');
      if (decimals >= 0) ++decimals;
    } else if (*at == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  // Whole numbers, most of content's, need no division.
  const double value = decimals > 0 ? static_cast<double>(whole) / kPowers[decimals] : static_cast<double>(whole);
  out = static_cast<float>(negative ? -value : value);
  return true;
}

}  // namespace

float ReadFloat(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  if (float value = 0.0f; ReadShortDecimal(begin, end, value)) return value;
  // A digit or a point after at most a minus, and no "0x": from_chars reads such text as
  // strtod does. Blanks, "+", hex floats, inf and nan are strtod's alone.
  const char* at = begin;
  if (at != end && *at == '-') ++at;
  if (at != end && (IsNumberDigit(*at) || *at == '.') &&
      !(*at == '0' && at + 1 != end && (at[1] == 'x' || at[1] == 'X'))) {
    double value = 0.0;
    if (std::from_chars(begin, end, value).ec == std::errc()) return static_cast<float>(value);
  }
  return ReadTerminated(text,
                        [](const char* terminated) { return static_cast<float>(ReadDoubleInCLocale(terminated)); });
}

int ReadInt(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  if (std::memchr(begin, 'x', text.size())) {
    // "0x" and hex digits, read as strtoul reads them up to its range.
    if (text.size() > 2 && begin[0] == '0' && begin[1] == 'x') {
      unsigned long long value = 0;
      if (std::from_chars(begin + 2, end, value, 16).ec == std::errc())
        return static_cast<int>(static_cast<unsigned>(value));
    }
  } else {
    // [-]digits, at most 18 of them so that no long can overflow.
    const char* at = begin;
    const bool negative = at != end && *at == '-';
    if (negative) ++at;
    const char* const digits = at;
    long value = 0;
    while (at != end && IsNumberDigit(*at) && at - digits < 18) value = value * 10 + (*at++ - '0');
    if (at != digits && (at == end || !IsNumberDigit(*at))) return static_cast<int>(negative ? -value : value);
  }
  return ReadTerminated(text, [](const char* terminated) { return core::StringToInt(terminated); });
}

bool ReadBool(std::string_view text) {
  return ReadInt(text) != 0 || text.find("true") != std::string_view::npos ||
         text.find("TRUE") != std::string_view::npos;
}

namespace {

// Whole attribute texts are terminated: the common "[-]digits" and "[-]digits.digits"
// forms are read in one pass without measuring the text first. Anything else goes to the
// readers of measured text.
int ReadTerminatedInt(const char* text) {
  const char* at = text;
  const bool negative = *at == '-';
  if (negative) ++at;
  const char* const digits = at;
  long value = 0;
  while (IsNumberDigit(*at) && at - digits < 18) value = value * 10 + (*at++ - '0');
  if (at != digits && *at == '\0') return static_cast<int>(negative ? -value : value);
  return ReadInt(std::string_view(text));
}

float ReadTerminatedFloat(const char* text) { return ReadFloat(std::string_view(text)); }

}  // namespace

void StoreField(const XmlField& field, const char* text) {
  switch (field.kind) {
    case XmlField::Kind::Text:
      *static_cast<std::string*>(field.out) = text;
      return;
    case XmlField::Kind::Chars:
      *static_cast<const char**>(field.out) = text;
      return;
    case XmlField::Kind::Int:
      *static_cast<int*>(field.out) = ReadTerminatedInt(text);
      return;
    case XmlField::Kind::Hex: {
      char* end = nullptr;
      const unsigned long value = std::strtoul(text, &end, 16);
      if (end != text) *static_cast<unsigned*>(field.out) = static_cast<unsigned>(value);
      return;
    }
    case XmlField::Kind::Float:
      *static_cast<float*>(field.out) = ReadTerminatedFloat(text);
      return;
    case XmlField::Kind::Bool:
      *static_cast<bool*>(field.out) =
          ReadTerminatedInt(text) != 0 || std::strstr(text, "true") || std::strstr(text, "TRUE");
      return;
    default:
      break;
  }

  const ListPieces p(text);
  switch (field.kind) {
    case XmlField::Kind::Rect: {
      core::rect& out = *static_cast<core::rect*>(field.out);
      if (p.count < 4) {
        out = core::rect();
      } else {
        const float x = p.Float(0);
        const float y = p.Float(1);
        out = core::rect(x, y, x + p.Float(2), y + p.Float(3));
      }
      return;
    }
    case XmlField::Kind::IntRect: {
      core::int_rect& out = *static_cast<core::int_rect*>(field.out);
      if (p.count < 4) {
        out = core::int_rect();
      } else {
        const int x = p.Int(0);
        const int y = p.Int(1);
        out = core::int_rect(x, y, WrappingSum(x, p.Int(2)), WrappingSum(y, p.Int(3)));
      }
      return;
    }
    case XmlField::Kind::RectLTRB:
      *static_cast<core::rect*>(field.out) =
          p.count < 4 ? core::rect() : core::rect(p.Float(0), p.Float(1), p.Float(2), p.Float(3));
      return;
    case XmlField::Kind::Vec2:
      if (p.count >= 2) *static_cast<core::vec2*>(field.out) = core::vec2(p.Float(0), p.Float(1));
      return;
    case XmlField::Kind::Size:
      if (p.count >= 2) *static_cast<core::int_size*>(field.out) = core::int_size(p.Int(0), p.Int(1));
      return;
    case XmlField::Kind::Point:
      if (p.count >= 2) *static_cast<core::point*>(field.out) = core::point(p.Int(0), p.Int(1));
      return;
    case XmlField::Kind::Scale:
      if (p.count >= 1) {
        const float x = p.Float(0);
        *static_cast<core::vec2*>(field.out) = core::vec2(x, p.count > 1 ? p.Float(1) : x);
      }
      return;
    default:
      return;
  }
}

}  // namespace zant::xml_impl

namespace zant {

int ReadXmlInt(std::string_view text) { return xml_impl::ReadInt(text); }
float ReadXmlFloat(std::string_view text) { return xml_impl::ReadFloat(text); }

}  // namespace zant
