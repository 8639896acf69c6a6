/*
 * Converts a tagged value to int, float or text, and tests it for emptiness and equality. An
 * untyped value reads as 0, 0.0 or an empty string. Strings are read by the shared StringTo
 * functions, so they follow the same rules as other text.
 */
#include "core/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/convert.h"

namespace zant::core {

namespace {

// Casting a NaN or an out-of-range float to int is undefined, so NaN gives 0 and the rest clamps
// to the int limits.
int Truncate(float value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  // 2^31 is the first float above the int range.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace

int variant::ToInt() const {
  switch (_type) {
    case int_type:
      return _int;
    case float_type:
      return Truncate(_float);
    case string_type:
      return StringToInt(_string);
    default:
      return 0;
  }
}

float variant::ToFloat() const {
  switch (_type) {
    case int_type:
      return static_cast<float>(_int);
    case float_type:
      return _float;
    case string_type:
      return StringToFloat(_string);
    default:
      return 0.0f;
  }
}

// Writes a number's text into _string even on a const variant and leaves the type alone; a float
// 0.5 gives "0.500000". The reference points into this object, so a later conversion or change can
// alter it.
const std::string& variant::ToString() const {
  char text[100];
  switch (_type) {
    case int_type:
      std::snprintf(text, sizeof text, "%d", _int);
      _string = text;
      break;
    case float_type:
      std::snprintf(text, sizeof text, "%f", static_cast<double>(_float));
      _string = text;
      break;
    case string_type:
      break;
    default:
      _string.clear();
      break;
  }
  return _string;
}

bool variant::IsEmpty() const {
  switch (_type) {
    case int_type:
      return _int == 0;
    case float_type:
      return _float == 0.0f;
    case string_type:
      return _string.empty();
    default:
      return true;
  }
}

bool operator==(const variant& a, const variant& b) {
  // No conversion takes place: int 1 and float 1.0 are unequal.
  if (a._type != b._type) return false;
  switch (a._type) {
    case variant::int_type:
      return a._int == b._int;
    case variant::float_type:
      return a._float == b._float;
    case variant::string_type:
      return a._string == b._string;
    default:
      return true;
  }
}

}  // namespace zant::core
