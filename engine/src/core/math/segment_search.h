// The segment lookup shared by curve and spline_path. Queries come every frame and
// move little, so the current segment and its neighbours are tried before a binary
// search.
#pragma once

namespace zant::core {

// Segment that holds x among low .. high - 1, by the keys that bound them; at a key
// shared by two segments the earlier one is taken.
template <class Key>
int BisectSegments(const Key& key, int low, int high, float x) {
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    if (x <= key(middle))
      high = middle;
    else
      low = middle;
  }
  return low;
}

// Segments 0 .. last lie between key(i) and key(i + 1); `current` is the segment found
// last, bounded by start and end. Before the first key or after the last, the first or
// last segment is answered.
template <class Key>
int FindSegment(const Key& key, int last, int current, float start, float end, float x) {
  if (x < start && current > 0) {
    if (current == 1) return 0;
    if (x > key(current - 1)) return current - 1;
    return BisectSegments(key, 0, current, x);
  }
  if (x >= end && current < last) {
    const int next = current + 1;
    if (next == last) return next;
    if (x <= key(next + 1)) return next;
    return BisectSegments(key, next, last + 1, x);
  }
  return current;
}

}  // namespace zant::core
