// A layout that lacks a widget code asks for with GetWidget ends the frame loop's run
// through the engine's fatal error: Run answers 3, the runnable's Stop never runs, and
// the log has the crash entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopFixture.h"
#include "RecordingWidgets.h"
#include "core/failure.h"
#include "kernel/log/impl/CHtmlLog.h"
#include "support/DebugCapture.h"

namespace zant::test {
namespace {

// A scene-like root that notes its run's start and stop.
class RunScene final : public TestContainer {
public:
  using TestContainer::TestContainer;
  void Start() override { calls.push_back("Start"); }
  void Stop() override { calls.push_back("Stop"); }
  std::vector<std::string> calls;
};

class GetWidgetInLoopTest : public LoopFixture {
protected:
  GetWidgetInLoopTest() { core::SetFailureHandler(&kernel_impl::CHtmlLog::ReportFailure); }
  ~GetWidgetInLoopTest() override { core::SetFailureHandler(nullptr); }
};

TEST_F(GetWidgetInLoopTest, AMissingWidgetEndsTheRunWithThreeAndNoStop) {
  MakeLoop(60.0f);
  DebugCapture debug;
  auto journal = std::make_shared<Journal>();
  auto scene = std::make_shared<RunScene>(journal, "scene", 2, 1, AWidget::Opened);
  scene->SetId("scene");
  scene->on_update = [&scene] {
    if (scene->updates == 3) scene->GetWidget("ID_MISSING");
  };
  EXPECT_EQ(loop->Run(scene.get()), 3);
  EXPECT_THAT(scene->calls, ::testing::ElementsAre("Start"));
  EXPECT_EQ(scene->updates, 3);
  EXPECT_THAT(log->Lines("Error"),
              ::testing::ElementsAre("Crash: Widget 'ID_MISSING' not found in container 'scene'!"));
}

TEST_F(GetWidgetInLoopTest, TheLoggedLookupLetsTheRunGoOn) {
  MakeLoop(60.0f);
  auto journal = std::make_shared<Journal>();
  auto scene = std::make_shared<RunScene>(journal, "scene", 2, 1, AWidget::Opened);
  scene->SetId("scene");
  scene->on_update = [&scene] {
    if (scene->updates == 3) scene->FindWidgetLogged("ID_MISSING");
    if (scene->updates == 5) scene->update_answer = false;
  };
  EXPECT_EQ(loop->Run(scene.get()), 1);
  EXPECT_THAT(scene->calls, ::testing::ElementsAre("Start", "Stop"));
  EXPECT_THAT(log->Lines("Warning"), ::testing::ElementsAre("Widget 'ID_MISSING' not found in container 'scene'!"));
}

}  // namespace
}  // namespace zant::test
