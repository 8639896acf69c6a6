/*
 * Checks how a game value refreshes itself at most once per frame and how its setters raise change
 * flags. The first GetChanges of a new frame clears the old flags and runs the callback if there
 * is one; later readers in that frame get the same answer. A fake loop supplies the frame number.
 * Flag 1 marks a changed value and flag 2 a changed minimum or maximum, while a callback may add
 * flags of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeLoop.h"
#include "systems/CGameValue.h"

namespace {

using namespace zant;
using core::variant;

class CGameValueTest : public ::testing::Test {
protected:
  // The fixture owns the value, so the pointer stays good until the test ends, even when more
  // values are made.
  CGameValue* Make(game_value_callback update = nullptr, const variant& value = variant()) {
    _values.push_back(std::make_unique<CGameValue>("GV_TEST", std::move(update), value, variant(0), variant(0)));
    return _values.back().get();
  }

  test::ScopedFakeLoop loop;

private:
  std::vector<std::unique_ptr<CGameValue>> _values;
};

TEST_F(CGameValueTest, ReadersOfOneFrameShareOneRefresh) {
  int calls = 0;
  CGameValue* value = Make([&](CGameValue* self) {
    ++calls;
    // Gives a different number on each refresh, 10 and then 20, so flag 1 is raised in both
    // frames.
    self->SetValue(calls * 10);
  });
  loop.NextFrame();
  EXPECT_EQ(value->GetChanges(), 1);
  EXPECT_EQ(value->GetChanges(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(value->GetValueVariant(), variant(10));

  loop.NextFrame();
  EXPECT_EQ(value->GetChanges(), 1);
  EXPECT_EQ(calls, 2);
}

TEST_F(CGameValueTest, FlagsRaisedByTheCallbackAreAnsweredAllFrame) {
  int source = 3;
  CGameValue* value = Make([&](CGameValue* self) {
    self->SetValue(source);
    // In the first frame both the value and the index change, giving 1 | 4. In the second the
    // source is still 3, so neither branch raises a flag.
    if (self->_index != source) {
      self->_index = source;
      self->_changes |= 4;
    }
  });
  loop.NextFrame();
  EXPECT_EQ(value->GetChanges(), 1 | 4);
  EXPECT_EQ(value->GetChanges(), 1 | 4);
  EXPECT_EQ(value->_index, 3);

  loop.NextFrame();  // nothing changed in the game
  EXPECT_EQ(value->GetChanges(), 0);
}

TEST_F(CGameValueTest, WithoutACallbackAChangeBetweenFramesIsClearedByTheNextFrame) {
  CGameValue* value = Make();
  loop.NextFrame();
  EXPECT_EQ(value->GetChanges(), 0);

  // The flag raised here is lost, because the next frame's first reader clears the flags before
  // answering. The value itself is kept.
  value->SetValue(7);  // between frames
  loop.NextFrame();
  EXPECT_EQ(value->GetChanges(), 0);
  EXPECT_EQ(value->GetValueVariant(), variant(7));

  value->SetMax(9);  // after the frame's first reader: seen by the later ones
  EXPECT_EQ(value->GetChanges(), 2);
}

TEST_F(CGameValueTest, FrameZeroNeverRefreshes) {
  int calls = 0;
  CGameValue* value = Make([&](CGameValue*) { ++calls; });
  value->SetValue(1);
  // No refresh happens, so the flag from SetValue is not cleared either.
  EXPECT_EQ(value->GetChanges(), 1);  // the loop is still at frame 0
  EXPECT_EQ(calls, 0);
}

TEST(CGameValueWithoutLoop, ReadsFrameZeroWhileTheLoopIsAbsent) {
  int calls = 0;
  CGameValue value(
      "GV_TEST", [&](CGameValue*) { ++calls; }, variant(), variant(0), variant(0));
  value.SetMin(4);
  EXPECT_EQ(value.GetChanges(), 2);
  EXPECT_EQ(calls, 0);
}

TEST_F(CGameValueTest, IntSettersWriteOnlyWhatDiffers) {
  using setter = void (CGameValue::*)(int);
  using field = variant CGameValue::*;
  struct Case {
    const char* name;
    variant before;
    setter set;
    field target;
    int n;
    variant after;
    int flags;
  };
  // A held int is compared by number, and an empty variant is always written. A held float or
  // string is left alone by 0 but replaced by another number, even an equal one: float 2.0 becomes
  // int 2 through SetMax(2).
  const Case cases[] = {
      {"empty, SetValue(0)", variant(), &CGameValue::SetValue, &CGameValue::_value, 0, variant(0), 1},
      {"empty, SetValue(5)", variant(), &CGameValue::SetValue, &CGameValue::_value, 5, variant(5), 1},
      {"int 5, SetValue(0)", variant(5), &CGameValue::SetValue, &CGameValue::_value, 0, variant(0), 1},
      {"int 5, SetValue(5)", variant(5), &CGameValue::SetValue, &CGameValue::_value, 5, variant(5), 0},
      {"float 0.0, SetValue(0)", variant(0.0f), &CGameValue::SetValue, &CGameValue::_value, 0, variant(0.0f), 0},
      {"float 0.0, SetValue(5)", variant(0.0f), &CGameValue::SetValue, &CGameValue::_value, 5, variant(5), 1},
      {"string x, SetValue(0)", variant("x"), &CGameValue::SetValue, &CGameValue::_value, 0, variant("x"), 0},
      {"string x, SetValue(5)", variant("x"), &CGameValue::SetValue, &CGameValue::_value, 5, variant(5), 1},
      {"int 5, SetMin(0)", variant(5), &CGameValue::SetMin, &CGameValue::_min, 0, variant(0), 2},
      {"int 5, SetMin(5)", variant(5), &CGameValue::SetMin, &CGameValue::_min, 5, variant(5), 0},
      {"empty, SetMax(0)", variant(), &CGameValue::SetMax, &CGameValue::_max, 0, variant(0), 2},
      {"float 2.0, SetMax(2)", variant(2.0f), &CGameValue::SetMax, &CGameValue::_max, 2, variant(2), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGameValue value("GV_TEST", nullptr, variant(), variant(), variant());
    // Assigned directly rather than through a setter, so that no flag is raised before the call
    // under test.
    value.*c.target = c.before;
    (value.*c.set)(c.n);
    EXPECT_EQ(value.*c.target, c.after);
    EXPECT_EQ(value._changes, c.flags);
  }
}

TEST_F(CGameValueTest, SetFloatWritesUnlessTheValueIsExactlyThatFloat) {
  struct Case {
    const char* name;
    variant before;
    float x;
    int flags;
  };
  // The type counts as well as the number: an int 2 is replaced by 2.0f and raises the flag,
  // although the two are numerically equal.
  const Case cases[] = {
      {"the same float", variant(1.5f), 1.5f, 0},
      {"another float", variant(1.5f), 1.25f, 1},
      {"an int of the same number", variant(2), 2.0f, 1},
      {"empty", variant(), 0.0f, 1},
      {"a string", variant("0"), 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGameValue value("GV_TEST", nullptr, c.before, variant(), variant());
    value.SetFloat(c.x);
    EXPECT_EQ(value.GetValueVariant(), variant(c.x));
    EXPECT_EQ(value._changes, c.flags);
  }
}

}  // namespace
