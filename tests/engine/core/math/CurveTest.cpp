#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/curve.h"
#include "core/math/segment_search.h"
#include "support/DebugCapture.h"

namespace {

using zant::core::curve;
using zant::core::curve_method;
using zant::core::LinearMethod;
using zant::core::SplineMethod;

struct Sample {
  float x, value;
};

void ExpectSamples(curve& c, const std::vector<Sample>& samples, float tolerance) {
  for (const Sample& s : samples) EXPECT_NEAR(c.GetValue(s.x), s.value, tolerance) << "at " << s.x;
}

TEST(CurveTest, NoKeysAnswersTheConstant) {
  for (curve_method method : {LinearMethod, SplineMethod}) {
    curve c(3.5f);
    c.Build({}, {}, method);
    for (float x : {-100.0f, 0.0f, 0.5f, 1e6f}) EXPECT_EQ(c.GetValue(x), 3.5f);
  }
  EXPECT_EQ(curve().GetValue(7.0f), 0.0f);
}

TEST(CurveTest, OneKeyAnswersItsValueEverywhere) {
  for (curve_method method : {LinearMethod, SplineMethod}) {
    curve c(3.5f);
    c.Build({2.0f}, {-4.0f}, method);
    for (float x : {-100.0f, 2.0f, 2.5f, 1e6f}) EXPECT_EQ(c.GetValue(x), -4.0f);
  }
}

TEST(CurveTest, RebuildReplacesTheOldTable) {
  curve c;
  c.Build({0.0f, 1.0f, 2.0f}, {0.0f, 10.0f, 0.0f}, LinearMethod);
  EXPECT_EQ(c.GetValue(1.5f), 5.0f);  // leaves segment 1 current
  c.Build({0.0f, 4.0f}, {1.0f, 5.0f}, LinearMethod);
  EXPECT_EQ(c.GetValue(1.5f), 2.5f);
  c.Build({}, {}, LinearMethod);
  EXPECT_EQ(c.GetValue(1.5f), 0.0f);
}

TEST(CurveTest, LinearMidpointsAndExtrapolation) {
  curve two;
  two.Build({0.0f, 1.0f}, {0.0f, 10.0f}, LinearMethod);
  ExpectSamples(two, {{0.5f, 5.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}, {-1.0f, -10.0f}}, 0.0f);

  curve several;
  several.Build({0.0f, 1.0f, 3.0f, 4.0f}, {0.0f, 10.0f, -10.0f, 5.0f}, LinearMethod);
  ExpectSamples(several,
                {{0.5f, 5.0f},
                 {2.0f, 0.0f},
                 {2.5f, -5.0f},
                 {3.5f, -2.5f},
                 {1.0f, 10.0f},
                 {3.0f, -10.0f},
                 {6.0f, 35.0f},     // the last segment goes on
                 {-2.0f, -20.0f}},  // and so does the first
                1e-5f);
}

TEST(CurveTest, SplineThroughTwoKeysIsTheLine) {
  curve c;
  c.Build({1.0f, 3.0f}, {2.0f, 6.0f}, SplineMethod);
  for (float x : {-1.0f, 0.0f, 1.0f, 1.5f, 2.0f, 2.75f, 3.0f, 5.0f}) EXPECT_NEAR(c.GetValue(x), 2.0f * x, 1e-5f) << x;
}

// The spline's ends are parabolas and its inner joints match slope and bend, so keys
// taken from any parabola give back that parabola exactly, between and beyond the keys.
TEST(CurveTest, SplineReproducesAParabolaThroughUnevenKeys) {
  const auto parabola = [](float x) { return 2.0f * x * x - 3.0f * x + 1.0f; };
  const std::vector<float> keys = {0.0f, 0.5f, 2.0f, 3.0f, 4.5f, 7.0f};
  std::vector<float> values;
  for (float k : keys) values.push_back(parabola(k));
  curve c;
  c.Build(keys, values, SplineMethod);
  for (float x = -2.0f; x <= 9.0f; x += 0.125f) EXPECT_NEAR(c.GetValue(x), parabola(x), 1e-3f) << x;
}

TEST(CurveTest, SplinePassesThroughEveryKeyWithContinuousSlope) {
  const std::vector<float> keys = {0.0f, 1.0f, 2.5f, 3.0f, 5.0f, 6.0f};
  const std::vector<float> values = {0.0f, 3.0f, -1.0f, 4.0f, 2.0f, 2.5f};
  curve c;
  c.Build(keys, values, SplineMethod);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_NEAR(c.GetValue(keys[i]), values[i], 1e-4f) << keys[i];

  const float e = 1e-3f;
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    const float k = keys[i];
    const float left = (c.GetValue(k) - c.GetValue(k - e)) / e;
    const float right = (c.GetValue(k + e) - c.GetValue(k)) / e;
    EXPECT_NEAR(left, right, 0.05f) << "slope at key " << k;
    // Not merely the straight segments either side.
    EXPECT_GT(std::abs(right - (values[i + 1] - values[i]) / (keys[i + 1] - keys[i])), 0.1f) << k;
  }
}

TEST(CurveTest, MismatchedKeysAndValuesUseTheCommonPart) {
  zant::test::DebugCapture capture;
  curve c;
  c.Build({0.0f, 1.0f, 2.0f}, {0.0f, 10.0f}, LinearMethod);
  EXPECT_FALSE(capture.Lines().empty());
  EXPECT_EQ(c.GetValue(2.0f), 20.0f);
}

// Queries that jump about use the cached segment, its neighbours or a search; each
// must give the value that a fresh copy of the curve (at its first segment) gives.
class CurveJumpTest : public ::testing::TestWithParam<curve_method> {};

TEST_P(CurveJumpTest, AnyOrderOfQueriesGivesTheFreshValue) {
  std::vector<float> keys, values;
  for (int i = 0; i < 20; ++i) {
    keys.push_back(static_cast<float>(i) * 1.5f);
    values.push_back(static_cast<float>((i * 7) % 5) - 0.3f * static_cast<float>(i));
  }
  curve built;
  built.Build(keys, values, GetParam());
  const curve pristine = built;

  std::vector<float> queries = {0.3f,  20.2f, 7.7f, 7.9f, 8.1f,  2.2f, 28.4f, -3.1f, 35.0f, 10.4f, 9.6f,
                                12.1f, 1.6f,  1.4f, 0.1f, -0.2f, 4.6f, 4.4f,  26.9f, 25.6f, 0.7f};
  for (float x = -1.1f; x < 30.0f; x += 0.35f) queries.push_back(x);  // forward, neighbour by neighbour
  for (float x = 30.2f; x > -1.0f; x -= 0.35f) queries.push_back(x);  // and back
  for (float x : queries) {
    curve fresh = pristine;
    const float expected = fresh.GetValue(x);
    EXPECT_EQ(built.GetValue(x), expected) << "at " << x;
  }
  // On a key the two segments that meet there agree.
  for (float k : keys) {
    curve fresh = pristine;
    EXPECT_NEAR(built.GetValue(k), fresh.GetValue(k), 1e-4f) << "at key " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, CurveJumpTest, ::testing::Values(LinearMethod, SplineMethod));

// The curve as it was before its table moved inline: the method's table in a vector of
// its own, read through the kept segment at every query.
class VectorCurve {
public:
  VectorCurve(const std::vector<float>& keys, const std::vector<float>& values, curve_method method) {
    method(keys, values, _table);
    _count = static_cast<int>(_table[2] + 0.5f);
    Select(0);
  }

  float GetValue(float x) {
    const float* keys = _table.data() + 3;
    const int found = zant::core::FindSegment([keys](int i) { return keys[i]; }, _count - 2, _segment, _start, _end, x);
    if (found != _segment) Select(found);
    const float t = x - _start;
    const float* c = _table.data() + 3 + _count + 4 * _segment;
    return c[0] + t * (c[1] + t * (c[2] + t * c[3]));
  }

  const std::vector<float>& Table() const { return _table; }

private:
  void Select(int segment) {
    _segment = segment;
    _start = _table[3 + segment];
    _end = _table[4 + segment];
  }

  std::vector<float> _table;
  int _count = 0;
  int _segment = 0;
  float _start = 0.0f;
  float _end = 0.0f;
};

struct CurveShape {
  int keys;
  curve_method method;
};

// Uneven keys and a wavy course, so every segment has its own cubic.
void MakeKeys(int count, std::vector<float>& keys, std::vector<float>& values) {
  keys.clear();
  values.clear();
  float k = -2.0f;
  for (int i = 0; i < count; ++i) {
    keys.push_back(k);
    values.push_back(std::sin(static_cast<float>(i) * 1.3f) * 40.0f + static_cast<float>(i));
    k += 0.5f + static_cast<float>(i % 3) * 0.75f;
  }
}

// Around the inline limit and well past it, with both methods: the same table, and the
// same answer bit for bit, query after query, as the vector-held curve gives.
TEST(CurveTableTest, AnswersAsTheVectorHeldCurveDid) {
  constexpr int limit = curve::kInlineKeys;
  const std::vector<CurveShape> shapes = {{2, LinearMethod},         {2, SplineMethod},     {3, SplineMethod},
                                          {limit, LinearMethod},     {limit, SplineMethod}, {limit + 1, LinearMethod},
                                          {limit + 1, SplineMethod}, {12, SplineMethod},    {200, SplineMethod}};
  for (const CurveShape& shape : shapes) {
    SCOPED_TRACE(::testing::Message() << shape.keys << " keys, "
                                      << (shape.method == LinearMethod ? "linear" : "spline"));
    std::vector<float> keys, values;
    MakeKeys(shape.keys, keys, values);
    VectorCurve old(keys, values, shape.method);
    curve c;
    c.Build(keys, values, shape.method);

    ASSERT_EQ(c.GetTableSize(), static_cast<int>(old.Table().size()));
    EXPECT_TRUE(std::equal(old.Table().begin(), old.Table().end(), c.GetTable()));

    const float first = keys.front(), last = keys.back(), span = last - first;
    std::vector<float> queries = {first - 3.0f, last + 3.0f, first, last, first + 0.5f * span, first + 0.1f * span};
    for (float x = first - 1.0f; x <= last + 1.0f; x += span / 97.0f) queries.push_back(x);
    for (float x = last + 1.0f; x >= first - 1.0f; x -= span / 61.0f) queries.push_back(x);
    for (float k : keys) queries.push_back(k);
    for (int i = 0; i < 40; ++i) queries.push_back(first + span * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f));
    for (float x : queries) ASSERT_EQ(c.GetValue(x), old.GetValue(x)) << "at " << x;
  }
}

// Cursors kept outside the curve: two walking one table in opposite directions, each
// answers bit for bit as a curve of its own would, and neither moves the other nor the
// curve's own.
TEST(CurveTableTest, CursorsKeptApartAnswerAsACurveOfTheirOwn) {
  const std::vector<CurveShape> shapes = {{2, LinearMethod},
                                          {curve::kInlineKeys, SplineMethod},
                                          {curve::kInlineKeys + 1, LinearMethod},
                                          {40, SplineMethod}};
  for (const CurveShape& shape : shapes) {
    SCOPED_TRACE(::testing::Message() << shape.keys << " keys, "
                                      << (shape.method == LinearMethod ? "linear" : "spline"));
    std::vector<float> keys, values;
    MakeKeys(shape.keys, keys, values);
    curve c;
    c.Build(keys, values, shape.method);
    const curve& table = c;
    curve::cursor forward = table.GetCursor();
    curve::cursor back = table.GetCursor();
    VectorCurve old_forward(keys, values, shape.method), old_back(keys, values, shape.method);
    VectorCurve old_own(keys, values, shape.method);

    const float first = keys.front(), last = keys.back(), step = (last - first) / 53.0f;
    for (int i = 0; i <= 60; ++i) {
      const float ahead = first - 2.0f * step + static_cast<float>(i) * step;
      const float behind = last + 2.0f * step - static_cast<float>(i) * step;
      ASSERT_EQ(table.GetValue(ahead, forward), old_forward.GetValue(ahead)) << "forward at " << ahead;
      ASSERT_EQ(table.GetValue(behind, back), old_back.GetValue(behind)) << "back at " << behind;
      // The curve's own cursor stays where its own queries left it.
      if (i % 10 == 0) ASSERT_EQ(c.GetValue(first + 0.3f * step), old_own.GetValue(first + 0.3f * step));
    }
  }
}

// The first table too long to live inside the curve goes to the heap, where copies
// share it; a rebuild to a short table comes back inside, and a copy taken before keeps
// answering from the old one.
TEST(CurveTableTest, LongTablesMoveToTheHeapAndAreSharedByCopies) {
  constexpr int limit = curve::kInlineKeys;
  struct Row {
    int keys;
    bool shared;
  };
  for (const Row& row : {Row{2, false}, Row{limit, false}, Row{limit + 1, true}, Row{50, true}}) {
    SCOPED_TRACE(::testing::Message() << row.keys << " keys");
    std::vector<float> keys, values;
    MakeKeys(row.keys, keys, values);
    curve c;
    c.Build(keys, values, SplineMethod);
    EXPECT_EQ(c.IsTableShared(), row.shared);
    EXPECT_EQ(c.GetTableSize(), 5 * row.keys - 1);

    const curve copy = c;
    EXPECT_EQ(copy.GetTable() == c.GetTable(), row.shared);
    EXPECT_TRUE(std::equal(c.GetTable(), c.GetTable() + c.GetTableSize(), copy.GetTable()));

    curve moved = curve(c);
    curve assigned(5.0f);
    assigned = moved;
    EXPECT_EQ(assigned.GetTableSize(), c.GetTableSize());
    VectorCurve old(keys, values, SplineMethod);
    for (float k : keys) EXPECT_EQ(assigned.GetValue(k), old.GetValue(k)) << k;
  }

  std::vector<float> long_keys, long_values;
  MakeKeys(limit + 1, long_keys, long_values);
  curve c;
  c.Build(long_keys, long_values, LinearMethod);
  curve before = c;
  c.Build({0.0f, 1.0f}, {0.0f, 10.0f}, LinearMethod);
  EXPECT_FALSE(c.IsTableShared());
  EXPECT_EQ(c.GetValue(0.5f), 5.0f);
  VectorCurve old(long_keys, long_values, LinearMethod);
  for (float k : long_keys) EXPECT_EQ(before.GetValue(k + 0.25f), old.GetValue(k + 0.25f)) << k;

  // Back to a constant: the shared table is let go, the constant answers.
  before.Build({}, {}, LinearMethod);
  EXPECT_EQ(before.GetTableSize(), 0);
  EXPECT_EQ(before.GetValue(3.0f), 0.0f);
}

}  // namespace
