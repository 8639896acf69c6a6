// A named game value (engine::values): a number a GUI control shows without knowing its
// source. The value, its minimum and maximum are variants beside an integer index. A
// reader asks GetChanges once a frame and re-reads what the flags name; the first call
// of a loop frame clears the flags and runs the update callback, whose setters raise
// them. The members are public: callbacks write _index and or-in flag 4 themselves.
#pragma once

#include <functional>
#include <string>

#include "core/noncopyable.h"
#include "core/variant.h"

namespace zant {

class CGameValue;

// Refreshes a value from the game's data; null for a value the game sets itself.
using game_value_callback = std::function<void(CGameValue*)>;

class CGameValue : private core::noncopyable {
public:
  enum change_flags : int { value_changed = 1, limits_changed = 2, index_changed = 4 };

  CGameValue(const std::string& name, game_value_callback update, const core::variant& value,
             const core::variant& min, const core::variant& max);
  virtual ~CGameValue();

  // The change flags of this loop frame (1 value, 2 minimum or maximum, 4 index).
  int GetChanges();

  // Store n and raise the flag unless the variant already holds the int n. The current
  // int is 0 for a variant of another kind, so a float 0.0 is kept by SetValue(0); an
  // empty variant is always written.
  void SetValue(int n);
  void SetMin(int n);
  void SetMax(int n);
  // Stores the float x and raises flag 1 unless the value is exactly that float.
  void SetFloat(float x);

  const core::variant& GetMin() const { return _min; }
  const core::variant& GetMax() const { return _max; }
  const core::variant& GetValueVariant() const { return _value; }

  std::string _name;
  int _index = 0;
  core::variant _min;
  core::variant _max;
  core::variant _value;
  int _changes = 0;
  unsigned _frame = 0;  // loop frame of the last refresh
  game_value_callback _update;
};

}  // namespace zant
