/*
 * Parses range texts into a fixed array and picks from it in two draws, first the range and then
 * the value. Parse starts by resetting the count, so a set can be parsed again.
 */
#include "sound/RandomRangeSet.h"

#include <utility>

#include "core/convert.h"
#include "core/parse.h"
#include "core/random.h"
#include "scenes/game/depots/depot_xml.h"

namespace {

int ReadRangeEnd(const std::string& text, RandomRangeSet::unit kind, const char* where) {
  if (kind == RandomRangeSet::unit::integers) return zant::core::StringToInt(text);
  return SecondsToMs(zant::core::StringToFloat(text), where);
}

}  // namespace

void RandomRangeSet::Parse(const std::vector<std::string>& items, unit kind, const char* where) {
  _count = 0;
  std::vector<std::string> parts;
  for (const std::string& item : items) {
    if (_count == kMaxRanges) break;
    Range& range = _ranges[_count++];
    // The slot may still hold a range from an earlier Parse.
    range = Range();
    if (item.find('/') == std::string::npos) {
      range.min = range.max = ReadRangeEnd(item, kind, where);
      continue;
    }
    zant::core::Split(item, parts, "/");
    // An item that splits into no parts still counts, as the range 0..0.
    if (parts.empty()) continue;
    range.min = ReadRangeEnd(parts[0], kind, where);
    range.max = parts.size() > 1 ? ReadRangeEnd(parts[1], kind, where) : range.min;
    // "60/40" means the same as "40/60"; the generator wants its ends in order.
    if (range.min > range.max) std::swap(range.min, range.max);
  }
}

void RandomRangeSet::ParseText(const std::string& text, unit kind, const char* where) {
  std::vector<std::string> items;
  zant::core::Split(text, items, " ,");
  Parse(items, kind, where);
}

int RandomRangeSet::Pick() const {
  if (_count == 0) return 0;
  // Both ends are included: "40/60 80" gives two ranges, so index 0 or 1 is drawn, whatever their
  // widths.
  const Range& range = _ranges[zant::core::Random(0, _count - 1)];
  if (range.min == range.max) return range.min;
  return zant::core::Random(range.min, range.max);
}
