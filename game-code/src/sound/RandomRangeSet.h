// Up to five integer ranges a sound setting picks a random value from ("40/60 80": one
// value from 40..60 or exactly 80, each range as likely as the other).
#pragma once

#include <string>
#include <vector>

class RandomRangeSet {
public:
  static constexpr int kMaxRanges = 5;

  struct Range {
    int min = 0;
    int max = 0;
  };

  // What the items are: plain integers, or seconds kept as whole milliseconds.
  enum class unit { integers, seconds };

  // One range per item, at most five; further items are ignored. An item is a number, or
  // "min/max" (one part: min = max; reversed ends are swapped). Seconds go through the
  // game's one seconds-to-milliseconds conversion, which warns naming where.
  void Parse(const std::vector<std::string>& items, unit kind, const char* where);
  // The items of an attribute text, split at blanks and commas.
  void ParseText(const std::string& text, unit kind, const char* where);

  // 0 without ranges; else a range chosen uniformly, then a value in it, ends included.
  int Pick() const;

  int GetCount() const { return _count; }
  const Range& GetRange(int index) const { return _ranges[index]; }

private:
  Range _ranges[kMaxRanges];
  int _count = 0;
};
