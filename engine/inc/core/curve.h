// An interpolation table: a value as a function of x, through ascending keys, built
// with straight segments or a cubic spline. Effects, progress bars and colour changes
// query it every frame; it keeps the segment it found last, so nearby queries cost no
// search. Outside the keys the first or last segment is extended.
#pragma once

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
  // No keys: every query answers the constant.
  explicit curve(float constant = 0.0f);

  // No keys keeps the constant; one key makes its value the constant. Keys and values
  // must be of one length (the longer is cut, and the mismatch reported).
  void Build(const std::vector<float>& keys, const std::vector<float>& values, curve_method method);

  float GetValue(float x);

private:
  void SelectSegment(int segment);

  std::vector<float> _table;
  float _constant = 0.0f;
  int _count = 0;
  int _segment = 0;
  float _segment_start = 0.0f;
  float _segment_end = 0.0f;
  int _coeff_index = 0;
};

}  // namespace zant::core
