/*
 * Evaluates piecewise cubic curves from one flat table of floats. Build has a method, linear or
 * spline, turn keys and values into that table, and stores it inline when it fits or in a shared
 * heap block otherwise. Search finds the segment for x, starting from the cursor's last one, and
 * evaluates the coefficients cached in the cursor. _size ties it together: zero means a constant
 * curve, and above kInlineSize the shared pointer is the live storage.
 */
#include "core/curve.h"

#include <algorithm>
#include <new>

#include "core/failure.h"
#include "core/math/segment_search.h"

namespace zant::core {

// Table layout for n keys: [0] the table's length 5n - 1, [1] where the keys begin (3),
// [2] n, [3 .. n + 2] the keys, then a, b, c, d of segment i at n + 3 + 4i. Inside
// segment i the value is a + b t + c t^2 + d t^3 with t = x - key i.
namespace {

constexpr int kKeysAt = 3;

// The length is 3 header floats, n keys and 4 coefficients for each of n - 1 segments: 5n - 1, so
// 14 for three keys. The methods append the coefficients right after this, in segment order.
void WriteHeader(const std::vector<float>& keys, std::vector<float>& table) {
  const size_t n = keys.size();
  table.clear();
  table.reserve(5 * n - 1);
  table.push_back(static_cast<float>(5 * n - 1));
  table.push_back(static_cast<float>(kKeysAt));
  table.push_back(static_cast<float>(n));
  table.insert(table.end(), keys.begin(), keys.end());
}

}  // namespace

// Neighbouring keys must differ, since the slope divides by their distance. Keys 0, 2 with values
// 1, 5 give the single segment 1, 2, 0, 0.
void LinearMethod(const std::vector<float>& keys, const std::vector<float>& values, std::vector<float>& table) {
  WriteHeader(keys, table);
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const float slope = (values[i + 1] - values[i]) / (keys[i + 1] - keys[i]);
    table.insert(table.end(), {values[i], slope, 0.0f, 0.0f});
  }
}

// Picks the slopes at the keys so that the second derivative is continuous across inner keys, then
// converts each segment to polynomial form. Needs at least two keys, in strictly ascending order.
void SplineMethod(const std::vector<float>& keys, const std::vector<float>& values, std::vector<float>& table) {
  WriteHeader(keys, table);
  const size_t n = keys.size();
  std::vector<float> h(n - 1), s(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    h[i] = keys[i + 1] - keys[i];
    s[i] = (values[i + 1] - values[i]) / h[i];
  }

  // Tridiagonal system for the slopes m at the keys: sub, diagonal, super, right side.
  std::vector<float> sub(n, 0.0f), diag(n), super(n, 0.0f), rhs(n);
  // The parabolic end rows would be identical for two keys and leave a zero pivot. These rows
  // solve to m = s[0] at both ends, a straight line.
  if (n == 2) {
    diag[0] = 2.0f, super[0] = 1.0f, rhs[0] = 3.0f * s[0];
    sub[1] = 1.0f, diag[1] = 2.0f, rhs[1] = 3.0f * s[0];
  } else {
    // Parabolic ends: the end segments have no cubic term.
    diag[0] = 1.0f, super[0] = 1.0f, rhs[0] = 2.0f * s[0];
    for (size_t i = 1; i + 1 < n; ++i) {
      sub[i] = h[i];
      diag[i] = 2.0f * (keys[i + 1] - keys[i - 1]);
      super[i] = h[i - 1];
      rhs[i] = 3.0f * s[i - 1] * h[i] + 3.0f * s[i] * h[i - 1];
    }
    sub[n - 1] = 1.0f, diag[n - 1] = 1.0f, rhs[n - 1] = 2.0f * s[n - 2];
  }

  // Thomas elimination: the forward sweep clears the sub-diagonal, then back substitution.
  for (size_t i = 1; i < n; ++i) {
    const float w = sub[i] / diag[i - 1];
    diag[i] -= w * super[i - 1];
    rhs[i] -= w * rhs[i - 1];
  }
  std::vector<float> m(n);
  m[n - 1] = rhs[n - 1] / diag[n - 1];
  for (size_t i = n - 1; i-- > 0;) m[i] = (rhs[i] - super[i] * m[i + 1]) / diag[i];

  // Cubic Hermite form of each segment.
  for (size_t i = 0; i + 1 < n; ++i) {
    const float dy = values[i + 1] - values[i];
    const float c = (3.0f * dy - 2.0f * h[i] * m[i] - h[i] * m[i + 1]) / (h[i] * h[i]);
    const float d = (-2.0f * dy + h[i] * m[i] + h[i] * m[i + 1]) / (h[i] * h[i] * h[i]);
    table.insert(table.end(), {values[i], m[i], c, d});
  }
}

curve::curve(float constant) : _constant(constant), _inline {} {}

curve::curve(const curve& other) : _inline {} { CopyFrom(other); }

curve::curve(curve&& other) noexcept : _inline {} {
  CopyFrom(other);
  other.DropTable();
}

curve& curve::operator=(const curve& other) {
  if (this != &other) {
    DropTable();
    CopyFrom(other);
  }
  return *this;
}

curve& curve::operator=(curve&& other) noexcept {
  if (this != &other) {
    DropTable();
    CopyFrom(other);
    other.DropTable();
  }
  return *this;
}

curve::~curve() { DropTable(); }

// Overwrites the storage without releasing it, so an assigned curve must go through DropTable
// first. A heap table is shared, not duplicated, and is never written after Build.
void curve::CopyFrom(const curve& other) {
  _at = other._at;
  _constant = other._constant;
  _count = other._count;
  _size = other._size;
  if (_size > kInlineSize) {
    new (&_shared) std::shared_ptr<const float[]>(other._shared);
  } else {
    std::copy(other._inline, other._inline + kInlineSize, _inline);
  }
}

// Leaves a constant curve with its constant.
void curve::DropTable() {
  // Has to come before _size is cleared, as _size alone tells that _shared is alive.
  if (_size > kInlineSize) _shared.~shared_ptr();
  _size = 0;
  _count = 0;
  _at = cursor();
}

void curve::Build(const std::vector<float>& keys, const std::vector<float>& values, curve_method method) {
  DropTable();

  ZANT_ASSERT(keys.size() == values.size());
  // Lists of unequal length are cut to the shorter one.
  const size_t n = std::min(keys.size(), values.size());
  if (n == 0) return;
  if (n == 1) {
    _constant = values[0];
    return;
  }
  std::vector<float> table;
  if (n == keys.size() && n == values.size()) {
    method(keys, values, table);
  } else {
    method(std::vector<float>(keys.begin(), keys.begin() + n), std::vector<float>(values.begin(), values.begin() + n),
           table);
  }
  if (table.size() <= static_cast<size_t>(kInlineSize)) {
    std::copy(table.begin(), table.end(), _inline);
  } else {
    std::shared_ptr<float[]> heap(new float[table.size()]);
    std::copy(table.begin(), table.end(), heap.get());
    new (&_shared) std::shared_ptr<const float[]>(std::move(heap));
  }
  _size = static_cast<int>(table.size());
  // The count is read back from the table, so a method has to fill in the header; adding 0.5
  // rounds it. Select needs _count to locate the coefficients.
  _count = static_cast<int>(table[2] + 0.5f);
  Select(0, _at);
}

// With three keys, segment 1 has its bounds at table[4] and table[5] and its coefficients from
// table[10].
void curve::Select(int segment, cursor& at) const {
  const float* table = GetTable();
  at.segment = segment;
  at.start = table[kKeysAt + segment];
  at.end = table[kKeysAt + segment + 1];
  const float* coeffs = table + kKeysAt + _count + 4 * segment;
  std::copy(coeffs, coeffs + 4, at.coeffs);
}

// Outside the keys the first or last segment's polynomial is extended, not clamped. The cursor
// holds copies of bounds and coefficients, so it is only meaningful for the table it was filled
// from.
float curve::Search(float x, cursor& at) const {
  if (_size == 0) return _constant;
  const float* keys = GetTable() + kKeysAt;
  const int found = FindSegment([keys](int i) { return keys[i]; }, _count - 2, at.segment, at.start, at.end, x);
  if (found != at.segment) Select(found, at);
  const float t = x - at.start;
  return at.coeffs[0] + t * (at.coeffs[1] + t * (at.coeffs[2] + t * at.coeffs[3]));
}

}  // namespace zant::core
