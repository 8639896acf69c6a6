// Lookups by id: the fatal GetWidget forms, the silent FindWidget forms and the logged
// FindWidgetLogged forms, with the failure reporter going to the log as in the engine;
// and the first-come rule for a shared id.
#include "gui/AWidgetContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordingWidgets.h"
#include "core/crush_exception.h"
#include "core/failure.h"
#include "kernel/log/impl/CHtmlLog.h"
#include "support/DebugCapture.h"
#include "support/RecordingLog.h"

namespace zant::test {

// Named outside the anonymous namespace so the report shows a plain qualified name.
class FakeLabel : public TestWidget {
public:
  using TestWidget::TestWidget;
};

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = AWidget::OpenState;

// One value for each lookup form, so a table row can name its call and LookupTest::Run can make
// it. The plain forms accept any widget type, the Typed ones ask for a FakeLabel.
enum class Call { Get, GetTyped, Find, FindTyped, FindLogged, FindLoggedTyped };

struct LookupCase {
  const char* name;
  Call call;
  const char* id;
  // Whether core::crush_exception must leave the call; a row that expects no throw still expects a
  // null answer.
  bool throws;
  const char* kind;  // log entry kind, "" for none
  const char* text;
};

class LookupTest : public ::testing::Test {
protected:
  // The failure handler is global state, so the destructor sets it back to null; otherwise later
  // tests in the same process would still report through CHtmlLog. The members have their
  // initializers, so journal and dialog already exist when this body runs.
  LookupTest() {
    core::SetFailureHandler(&kernel_impl::CHtmlLog::ReportFailure);
    dialog->SetId("dialog");
    // "plain" has a known id but is no FakeLabel, which gives the typed forms a child they can
    // find but not cast; "label" suits both kinds of call.
    dialog->AddChild(MakeAt<TestWidget>(journal, "plain", 0, 1, 0, 0, 1, 1));
    dialog->AddChild(MakeAt<FakeLabel>(journal, "label", 0, 1, 0, 0, 1, 1));
  }
  ~LookupTest() override { core::SetFailureHandler(nullptr); }

  // True when the call answered a widget.
  bool Run(Call call, const std::string& id) {
    switch (call) {
      case Call::Get:
        return dialog->GetWidget(id) != nullptr;
      case Call::GetTyped:
        return dialog->GetWidget<FakeLabel>(id) != nullptr;
      case Call::Find:
        return dialog->FindWidget(id) != nullptr;
      case Call::FindTyped:
        return dialog->FindWidget<FakeLabel>(id) != nullptr;
      case Call::FindLogged:
        return dialog->FindWidgetLogged(id) != nullptr;
      case Call::FindLoggedTyped:
        return dialog->FindWidgetLogged<FakeLabel>(id) != nullptr;
    }
    // Reached only for a value outside the enum, since each case above returns.
    return false;
  }

  ScopedRecordingLog log;
  DebugCapture debug;
  // Must stay above dialog, whose initializer passes this journal on: members are built in the
  // order they are declared.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<TestContainer> dialog = std::make_shared<TestContainer>(journal, "dialog", 1, 1, State::Opened);
};

TEST_F(LookupTest, MissingAndMistypedChildrenAreReportedAsEachFormSays) {
  const char* const missing = "Widget 'nope' not found in container 'dialog'!";
  const char* const mistyped = "Widget 'plain' can't be cast to type 'zant::test::FakeLabel'!";
  const LookupCase cases[] = {
      {"get, missing", Call::Get, "nope", true, "Error", "Crash: Widget 'nope' not found in container 'dialog'!"},
      {"get typed, missing", Call::GetTyped, "nope", true, "Error",
       "Crash: Widget 'nope' not found in container 'dialog'!"},
      {"get typed, other type", Call::GetTyped, "plain", true, "Error",
       "Crash: Widget 'plain' can't be cast to type 'zant::test::FakeLabel'!"},
      {"find, missing", Call::Find, "nope", false, "", ""},
      {"find typed, missing", Call::FindTyped, "nope", false, "", ""},
      {"find typed, other type", Call::FindTyped, "plain", false, "", ""},
      {"find logged, missing", Call::FindLogged, "nope", false, "Warning", missing},
      {"find logged typed, missing", Call::FindLoggedTyped, "nope", false, "Warning", missing},
      {"find logged typed, other type", Call::FindLoggedTyped, "plain", false, "Warning", mistyped},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one log, so it is emptied first and the size check below counts this row's
    // entry alone.
    log->Clear();
    bool thrown = false;
    try {
      // In a throwing row the exception leaves Run before EXPECT_FALSE has a value to check, and
      // the catch notes it. In the other rows Run must come back with false, which means the
      // lookup answered null.
      EXPECT_FALSE(Run(c.call, c.id));
    } catch (const core::crush_exception&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, c.throws);
    if (*c.kind == '\0') {
      EXPECT_THAT(log->Entries(), IsEmpty());
    } else {
      // ASSERT rather than EXPECT: the lines below read Entries()[0], which does not exist when
      // nothing was logged. A failure here also ends the remaining rows.
      ASSERT_EQ(log->Entries().size(), 1u);
      EXPECT_EQ(log->Entries()[0].kind, c.kind);
      EXPECT_EQ(log->Entries()[0].text, c.text);
    }
  }
}

// "plain" goes through the three untyped forms only, as a typed one would rightly refuse it;
// "label" goes through all six. None of these hits may write to the log.
TEST_F(LookupTest, EveryFormFindsAChildOfTheRightType) {
  for (const Call call : {Call::Get, Call::Find, Call::FindLogged}) EXPECT_TRUE(Run(call, "plain"));
  for (const Call call :
       {Call::Get, Call::GetTyped, Call::Find, Call::FindTyped, Call::FindLogged, Call::FindLoggedTyped})
    EXPECT_TRUE(Run(call, "label"));
  EXPECT_THAT(log->Entries(), IsEmpty());
}

// Both twins become children, but the id leads to the first alone. Removing the second drops the
// id's entry, so the first can no longer be found by id although it keeps its parent.
TEST_F(LookupTest, ASharedIdFindsTheFirstToJoinAndRemovingTheOtherErasesIt) {
  auto first = MakeAt<TestWidget>(journal, "twin", 0, 1, 0, 0, 1, 1);
  auto second = MakeAt<TestWidget>(journal, "twin", 0, 1, 0, 0, 1, 1);
  dialog->AddChild(first);
  dialog->AddChild(second);
  EXPECT_EQ(dialog->FindWidget("twin"), first);
  second->DetachFromParent();
  EXPECT_EQ(dialog->FindWidget("twin"), nullptr);
  EXPECT_EQ(first->GetParent(), dialog.get());
}

// SetId on a child that has already joined must reach the container's lookup too: the old id stops
// answering and the new one starts.
TEST_F(LookupTest, RenamingReKeysTheMap) {
  dialog->FindWidget("plain")->SetId("renamed");
  EXPECT_EQ(dialog->FindWidget("plain"), nullptr);
  EXPECT_NE(dialog->FindWidget("renamed"), nullptr);
}

}  // namespace
}  // namespace zant::test
