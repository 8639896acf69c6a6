#include "core/format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/failure.h"

namespace zant::core {

namespace {

enum class arg_kind { integer, real, text, bad };

// The kind of argument the conversion at format[i] (just past its '%') takes, with i
// moved past it; `bad` for anything snprintf could read wrongly: '*' widths, %n,
// positional arguments, modifiers that change the argument's size, unknown letters.
arg_kind ReadConversion(const char* format, size_t& i) {
  while (format[i] != '\0' && std::strchr("-+ #0'", format[i])) ++i;
  while (format[i] >= '0' && format[i] <= '9') ++i;
  if (format[i] == '.') {
    ++i;
    while (format[i] >= '0' && format[i] <= '9') ++i;
  }
  // h and hh only narrow what is printed, l on a float changes nothing; any other
  // modifier makes snprintf read a different size.
  bool h = false;
  for (int n = 0; n < 2 && format[i] == 'h'; ++n, ++i) h = true;
  const bool l = !h && format[i] == 'l';
  if (l) ++i;
  const char conversion = format[i];
  if (conversion == '\0') return arg_kind::bad;
  ++i;
  if (std::strchr("diuxXo", conversion)) return l ? arg_kind::bad : arg_kind::integer;
  if (conversion == 'c') return h || l ? arg_kind::bad : arg_kind::integer;
  if (std::strchr("fFeEgGaA", conversion)) return h ? arg_kind::bad : arg_kind::real;
  if (conversion == 's') return h || l ? arg_kind::bad : arg_kind::text;
  return arg_kind::bad;
}

bool Fits(arg_kind kind, variant::type tag) {
  switch (kind) {
    case arg_kind::integer:
      return tag == variant::none || tag == variant::int_type;
    case arg_kind::real:
      return tag == variant::float_type;
    case arg_kind::text:
      return tag == variant::string_type;
    default:
      return false;
  }
}

bool IsKnown(variant::type tag) { return tag >= variant::none && tag <= variant::string_type; }

// Content writes these formats, so snprintf must never read an argument that was not
// passed or read one as another type.
bool FormatMatches(const char* format, const variant* const* values, size_t count) {
  for (size_t v = 0; v < count; ++v)
    if (!IsKnown(values[v]->GetType())) return false;
  size_t used = 0;
  for (size_t i = 0; format[i] != '\0';) {
    if (format[i++] != '%') continue;
    if (format[i] == '%') {
      ++i;
      continue;
    }
    const arg_kind kind = ReadConversion(format, i);
    if (used == count || !Fits(kind, values[used]->GetType())) return false;
    ++used;
  }
  return true;
}

int Reject(char* out, size_t size) {
  if (size > 0) out[0] = '\0';
  core::ReportWarning("Error: parametric snprinf invalid argument(s).");
  return 0;
}

// Calls pass with the value as snprintf takes it for the tag.
template <class Pass>
int WithArgument(const variant& value, Pass&& pass) {
  switch (value.GetType()) {
    case variant::int_type:
      return pass(value.GetInt());
    case variant::float_type:
      return pass(static_cast<double>(value.GetFloat()));
    case variant::string_type:
      return pass(value.GetChars());
    default:
      return pass(0);
  }
}

}  // namespace

std::string FormatString(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return written < 0 ? std::string() : std::string(text);
}

int FormatParam(char* out, size_t size, const char* format, const variant& value) {
  if (!format) format = "";
  const variant* values[] = {&value};
  if (!FormatMatches(format, values, 1)) return Reject(out, size);
  return WithArgument(value, [&](auto arg) { return std::snprintf(out, size, format, arg); });
}

int FormatParams(char* out, const char* format, const variant& first, const variant& second) {
  if (!format) format = "";
  const variant* values[] = {&first, &second};
  if (!FormatMatches(format, values, 2)) return Reject(out, kFormatParamsSize);
  return WithArgument(first, [&](auto a) {
    return WithArgument(second, [&](auto b) { return std::snprintf(out, kFormatParamsSize, format, a, b); });
  });
}

std::string FormatNumber(int value, char separator) {
  // Unsigned magnitude, so the most negative int keeps its digits.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  std::string text;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) text += separator;
    text += static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude > 0);
  if (value < 0) text += '-';
  return std::string(text.rbegin(), text.rend());
}

}  // namespace zant::core
