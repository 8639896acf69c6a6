// What the line search found at one cell: one entry per chip type whose line passes
// through it (a multi ball can sit on lines of several types), at most four.
#pragma once

#include <cstdint>

struct CellMatchRecord {
  static constexpr int kMaxEntries = 4;

  // Axis flags.
  enum : int32_t { AXIS_HORIZONTAL = 1, AXIS_VERTICAL = 2 };

  struct Entry {
    int32_t chip_type = -1;  // -1: free
    int32_t axis = 0;
    int32_t group = -1;  // index into the search's groups; -1 none
    int32_t value = 0;
  };

  bool IsEmpty() const { return count == 0; }
  // The entry of that type, or null.
  Entry* Find(int32_t type) {
    for (int32_t i = 0; i < count; ++i)
      if (entries[i].chip_type == type) return &entries[i];
    return nullptr;
  }
  const Entry* Find(int32_t type) const { return const_cast<CellMatchRecord*>(this)->Find(type); }

  int32_t count = 0;
  Entry entries[kMaxEntries];
};
