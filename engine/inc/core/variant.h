// A tagged value holding nothing, an int, a float or a text: the parameters of label
// texts, observer events and game values. ToString fills the text field as a cache for
// numbers; the tag alone says which field is meaningful.
#pragma once

#include <cstdint>
#include <string>

namespace zant::core {

class variant {
public:
  enum type : int32_t { none = 0, int_type = 1, float_type = 2, string_type = 3 };

  variant() = default;
  variant(int value) : _type(int_type), _int(value) {}
  variant(float value) : _type(float_type), _float(value) {}
  variant(const std::string& text) : _type(string_type), _string(text) {}
  // A null text is taken as the empty text.
  variant(const char* text) : _type(string_type), _string(text ? text : "") {}

  type GetType() const { return _type; }

  // The field of the tag, else 0.
  int GetInt() const { return _type == int_type ? _int : 0; }
  float GetFloat() const { return _type == float_type ? _float : 0.0f; }
  // The text when the tag is string, else "".
  const char* GetChars() const { return _type == string_type ? _string.c_str() : ""; }

  // A float is truncated toward zero (clamped to the int range, NaN gives 0); a text
  // holding an "x" anywhere is read as hexadecimal, any other as decimal.
  int ToInt() const;
  float ToFloat() const;
  // "%d" of an int, "%f" of a float, "" for none. The reference stays valid until the
  // variant changes or is converted again.
  const std::string& ToString() const;

  // True for none, a zero number or an empty text.
  bool IsEmpty() const;

  friend bool operator==(const variant& a, const variant& b);
  friend bool operator!=(const variant& a, const variant& b) { return !(a == b); }

private:
  type _type = none;
  int32_t _int = 0;
  float _float = 0.0f;
  // Mutable because ToString caches the text of a number here; it does not change the value.
  mutable std::string _string;
};

}  // namespace zant::core
