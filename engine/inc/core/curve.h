// An interpolation table: a value as a function of x, through ascending keys, built
// with straight segments or a cubic spline. Effects, progress bars and colour changes
// query it every frame; it keeps the segment it found last, so nearby queries cost no
// search. Outside the keys the first or last segment is extended.
//
// Thousands of effects hold several curves each and query them all every frame, so the
// table stays where the curve is: a table of up to kInlineKeys keys lives inside the
// curve (no allocation); a longer one is built once on the heap and shared, read-only,
// by every copy of the curve, while each copy keeps its own segment.
#pragma once

#include <memory>
#include <vector>

namespace zant::core {

// Writes a table for at least two ascending keys and as many values: the header
// {5n - 1, 3, n}, the n keys, then a, b, c, d of each segment's cubic.
using curve_method = void (*)(const std::vector<float>& keys, const std::vector<float>& values,
                              std::vector<float>& table);

// Straight lines between the keys.
void LinearMethod(const std::vector<float>& keys, const std::vector<float>& values, std::vector<float>& table);
// A smooth curve through every key (continuous slope and bend); with more than two
// keys the end segments are parabolas, with exactly two it is the straight line.
void SplineMethod(const std::vector<float>& keys, const std::vector<float>& values, std::vector<float>& table);

class curve {
public:
  // Tables of at most this many keys need no allocation.
  static constexpr int kInlineKeys = 4;

  // No keys: every query answers the constant.
  explicit curve(float constant = 0.0f);
  curve(const curve& other);
  curve(curve&& other) noexcept;
  curve& operator=(const curve& other);
  curve& operator=(curve&& other) noexcept;
  ~curve();

  // No keys keeps the constant; one key makes its value the constant. Keys and values
  // must be of one length (the longer is cut, and the mismatch reported).
  void Build(const std::vector<float>& keys, const std::vector<float>& values, curve_method method);

  // Where a query stands in the table: the segment found last, its bounds and its a, b,
  // c, d. Frame after frame a query stays in it, so one cache line answers. A curve keeps
  // one for GetValue(x); an owner of several curves may keep theirs side by side and pass
  // them in, so that its frame reads one line for them all. A cursor fits the table it
  // was taken from (GetCursor): take it again after a Build.
  struct cursor {
    float start = 0.0f;
    float end = 0.0f;
    float coeffs[4] = {};
    int segment = 0;
  };

  float GetValue(float x) { return GetValue(x, _at); }
  float GetValue(float x, cursor& at) const {
    if (x >= at.start && x < at.end) {
      const float t = x - at.start;
      return at.coeffs[0] + t * (at.coeffs[1] + t * (at.coeffs[2] + t * at.coeffs[3]));
    }
    return Search(x, at);
  }
  // The cursor GetValue(x) moves; a copy of it serves as a cursor on this table.
  const cursor& GetCursor() const { return _at; }

  // The table as the method wrote it (empty for a constant curve), and whether it lives
  // on the heap, shared with the curve's copies.
  const float* GetTable() const { return _size <= kInlineSize ? _inline : _shared.get(); }
  int GetTableSize() const { return _size; }
  bool IsTableShared() const { return _size > kInlineSize; }

private:
  static constexpr int kInlineSize = 5 * kInlineKeys - 1;

  float Search(float x, cursor& at) const;
  void Select(int segment, cursor& at) const;
  // Copies other's cursor and table, sharing a heap table; this holds no table.
  void CopyFrom(const curve& other);
  void DropTable();

  // Read by every query through GetValue(x).
  cursor _at;
  float _constant = 0.0f;
  int _count = 0;
  // The table's length; it lives in _inline up to kInlineSize, else in _shared, which
  // takes the inline table's place.
  int _size = 0;
  union {
    float _inline[kInlineSize];
    std::shared_ptr<const float[]> _shared;
  };
};

}  // namespace zant::core
