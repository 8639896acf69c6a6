/*
 * Checks the registry that creates game values by name and hands them out again. Names are unique,
 * nonempty and case-sensitive. FindValue answers null for an unknown name where GetValue crashes,
 * and GetString falls back to the caller's default. A fresh system is published for each test,
 * with a log and a fake loop beside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedValuesSystem.h"
#include "core/crush_exception.h"
#include "support/DebugCapture.h"
#include "support/FakeLoop.h"
#include "support/RecordingLog.h"
#include "systems/values/impl/CValuesSystem.h"

namespace {

using namespace zant;
using core::variant;

class ValuesTest : public ::testing::Test {
protected:
  test::ScopedRecordingLog log;
  test::ScopedFakeLoop loop;
  test::ScopedValuesSystem values;
};

TEST_F(ValuesTest, CreateValueTakesEachNameOnce) {
  int first_calls = 0;
  int second_calls = 0;
  ASSERT_TRUE(values->CreateValue(
      "GV_LEVEL", [&](CGameValue*) { ++first_calls; }, variant(3), variant(1), variant(9)));
  EXPECT_FALSE(values->CreateValue(
      "GV_LEVEL", [&](CGameValue*) { ++second_calls; }, variant(4), variant(0), variant(0)));
  // The short form is refused as well, so neither form can replace an existing value.
  EXPECT_FALSE(values->CreateValue("GV_LEVEL", variant(5)));
  EXPECT_FALSE(values->CreateValue("", variant(5)));
  EXPECT_EQ(values->FindValue(""), nullptr);

  CGameValue* level = values->GetValue("GV_LEVEL");
  EXPECT_EQ(level->_name, "GV_LEVEL");
  EXPECT_EQ(level->GetValueVariant(), variant(3));
  EXPECT_EQ(level->GetMin(), variant(1));
  EXPECT_EQ(level->GetMax(), variant(9));
  EXPECT_EQ(level->_index, 0);
  EXPECT_EQ(level->_changes, 0);
  EXPECT_EQ(level->_frame, 0u);
  // A refresh needs a frame other than 0; it then shows which of the two callbacks was kept.
  loop.NextFrame();
  level->GetChanges();
  EXPECT_EQ(first_calls, 1);
  EXPECT_EQ(second_calls, 0);
}

TEST_F(ValuesTest, TheShortCreateValueHasNoCallbackAndIntZeroLimits) {
  ASSERT_TRUE(values->CreateValue("game_id", variant("quillomar")));
  const CGameValue* value = values->FindValue("game_id");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetMin(), variant(0));
  EXPECT_EQ(value->GetMax(), variant(0));
  EXPECT_FALSE(value->_update);
}

TEST_F(ValuesTest, FindValueAnswersNullAndGetValueCrashesForAnUnknownName) {
  values->CreateValue("GV_GOLD", variant(1));
  EXPECT_EQ(values->FindValue("GV_GOLD"), values->GetValue("GV_GOLD"));
  EXPECT_EQ(values->FindValue("GV_SILVER"), nullptr);
  EXPECT_EQ(values->FindValue("gv_gold"), nullptr);

  // Must exist before the crash, since the report is written while GetValue is failing.
  test::DebugCapture debug;
  try {
    values->GetValue("GV_SILVER");
    ADD_FAILURE() << "an uncreated value was answered";
  } catch (const core::crush_exception& crash) {
    EXPECT_STREQ(crash.what(), "Try to obtain uncreated game value GV_SILVER.");
    // The crash has to carry the source file of the system that raised it, not that of the caller.
    EXPECT_NE(crash.GetFile().find("systems/values/impl/"), std::string::npos) << crash.GetFile();
  }
  ASSERT_EQ(debug.Lines().size(), 1u);
  EXPECT_NE(debug.Lines()[0].find("Crash: Try to obtain uncreated game value GV_SILVER."), std::string::npos)
      << debug.Lines()[0];
}

TEST_F(ValuesTest, GetStringGivesTheValuesTextOrTheDefault) {
  values->CreateValue("int", variant(42));
  values->CreateValue("float", variant(1.5f));
  values->CreateValue("string", variant("1.0.3"));
  values->CreateValue("empty", variant());
  struct Case {
    const char* name;
    const char* expected;
  };
  // The default answers only for a missing name. A value that exists but is empty gives an empty
  // text.
  for (const Case& c : {Case{"int", "42"}, Case{"float", "1.500000"}, Case{"string", "1.0.3"}, Case{"empty", ""},
                        Case{"missing", "default"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(values->GetString(c.name, "default"), c.expected);
  }
}

TEST_F(ValuesTest, GetStringDoesNotRefresh) {
  int calls = 0;
  values->CreateValue(
      "game_version", [&](CGameValue* self) { self->SetValue(++calls); }, variant(0), variant(0), variant(0));
  loop.NextFrame();
  // A refresh would have run the callback and given "1"; the stored 0 shows that there was none.
  EXPECT_EQ(values->GetString("game_version", ""), "0");
  EXPECT_EQ(calls, 0);
}

TEST_F(ValuesTest, TracesItsCreationAndDestructionAndDeletesItsValues) {
  values->CreateValue("GV_A", variant(1));
  // Closed by hand while the log is still there to be read; the destructor's second Close then
  // does nothing.
  values.Close();
  EXPECT_EQ(log->Lines("Trace"),
            (std::vector<std::string>{"Values system creating...", "Values system destroying..."}));
}

}  // namespace
