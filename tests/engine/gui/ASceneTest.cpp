// The scene's load, start and stop machine, its parameter and result, and Finish.
#include "gui/AScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingWidgets.h"
#include "kernel/kernel.h"
#include "support/StubGraphics.h"

namespace zant::test {
namespace {

// Records each hook by name in call order, so a test can compare the whole sequence, and lets
// load_answer decide whether loading succeeds. SetState is made public so that a test can begin in
// a given state without passing through the earlier ones.
class JournalScene : public AScene {
public:
  JournalScene() : AScene("scene") {}
  using AScene::SetState;

  bool load_answer = true;
  std::vector<std::string> hooks;

protected:
  bool DoLoad() override {
    hooks.push_back("DoLoad");
    return load_answer;
  }
  void DoUnload() override { hooks.push_back("DoUnload"); }
  void OnBeforeReload() override { hooks.push_back("OnBeforeReload"); }
  void OnAfterReload() override { hooks.push_back("OnAfterReload"); }
  void DoStart() override { hooks.push_back("DoStart"); }
  void DoStop() override { hooks.push_back("DoStop"); }
};

TEST(ASceneTest, StateMachine) {
  using S = AScene::State;
  struct Row {
    const char* name;
    S from;
    bool load_answer;
    std::function<bool(JournalScene&)> call;  // answers Load's answer, or true
    std::vector<std::string> hooks;
    S to;
    bool answer;
  };
  const auto load = [](JournalScene& s) { return s.Load(); };
  // Load acts by state: it loads from Unloaded, is refused without a hook in Starting and
  // Stopping, and reloads from Loaded and Running. A reload of a running scene wraps DoStop and
  // DoStart around the unload and load, and ends in Running again. When DoLoad fails, DoStart and
  // OnAfterReload are left out and the scene ends Unloaded.
  const std::vector<Row> rows = {
      {"load unloaded", S::Unloaded, true, load, {"DoLoad"}, S::Loaded, true},
      {"load failing", S::Unloaded, false, load, {"DoLoad"}, S::Unloaded, false},
      {"load starting", S::Starting, true, load, {}, S::Starting, false},
      {"load stopping", S::Stopping, true, load, {}, S::Stopping, false},
      {"reload loaded",
       S::Loaded,
       true,
       load,
       {"OnBeforeReload", "DoUnload", "DoLoad", "OnAfterReload"},
       S::Loaded,
       true},
      {"reload running",
       S::Running,
       true,
       load,
       {"OnBeforeReload", "DoStop", "DoUnload", "DoLoad", "DoStart", "OnAfterReload"},
       S::Running,
       true},
      {"reload failing",
       S::Running,
       false,
       load,
       {"OnBeforeReload", "DoStop", "DoUnload", "DoLoad"},
       S::Unloaded,
       false},
      {"unload loaded",
       S::Loaded,
       true,
       [](JournalScene& s) {
         // Unload's row has no answer to check, so it returns true to fit the common signature.
         s.Unload();
         return true;
       },
       {"DoUnload"},
       S::Unloaded,
       true},
      {"unload running",
       S::Running,
       true,
       [](JournalScene& s) {
         // A running scene ignores Unload and has to be stopped first.
         s.Unload();
         return true;
       },
       {},
       S::Running,
       true},
      {"start",
       S::Loaded,
       true,
       [](JournalScene& s) {
         s.Start();
         return true;
       },
       {"DoStart"},
       S::Running,
       true},
      {"stop",
       S::Running,
       true,
       [](JournalScene& s) {
         s.Stop();
         return true;
       },
       {"DoStop"},
       S::Loaded,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    JournalScene scene;
    // Setting the state must not run a hook itself, since the recorded list is compared whole.
    scene.SetState(row.from);
    scene.load_answer = row.load_answer;
    EXPECT_EQ(row.answer, row.call(scene));
    EXPECT_EQ(row.hooks, scene.hooks);
    EXPECT_EQ(row.to, scene.GetState());
  }
}

TEST(ASceneTest, StartClearsTheResultAndStopTheParameter) {
  JournalScene scene;
  scene.Load();
  // Both values are set before Start to show which call clears which: the result goes at Start, so
  // an old one cannot be taken for this run's, while the parameter lasts through the run and goes
  // at Stop.
  scene.SetResult(4);
  scene.SetParameter(7);
  scene.Start();
  EXPECT_EQ(0, scene.GetResult());
  EXPECT_EQ(7, scene.GetParameter());
  EXPECT_FALSE(scene.IsFinished());
  scene.Stop();
  EXPECT_EQ(0, scene.GetParameter());
}

TEST(ASceneTest, FinishStopsTheUpdatesUntilTheOwnerStopsIt) {
  StubGraphics graphics;
  bool alive = true;
  // The graphics accessor is filled only while the scene is constructed. The size is read after
  // the Reset below, so it must not depend on graphics still being there.
  kernel::graphics.Set({static_cast<IGraphics*>(&graphics), &alive});
  auto scene = std::make_shared<JournalScene>();
  // The accessor is shared by the program and points at two locals of this test, so it is emptied
  // before they go.
  kernel::graphics.Reset();
  EXPECT_FLOAT_EQ(1024.0f, scene->GetWidth());
  EXPECT_FLOAT_EQ(768.0f, scene->GetHeight());
  EXPECT_EQ("scene", scene->GetId());

  auto journal = std::make_shared<Journal>();
  auto child = MakeAt<TestWidget>(journal, "child", 0, 1, 0, 0, 10, 10);
  scene->AddChild(child);
  ASSERT_TRUE(scene->Load());
  // Closed, as constructed: no update at all.
  scene->Start();
  EXPECT_FALSE(scene->Update(0.1f));
  // Running is not enough for updates; the scene must be open as well. From here they reach the
  // child.
  scene->OpenNow();
  EXPECT_TRUE(scene->Update(0.1f));
  EXPECT_EQ(1, child->updates);
  // Finish stores the result and moves to Stopping, where Update answers false and the child stays
  // at one update. The owner is expected to see IsFinished and then call Stop, which brings the
  // scene back to Loaded.
  scene->Finish(3);
  EXPECT_EQ(AScene::Stopping, scene->GetState());
  EXPECT_TRUE(scene->IsFinished());
  EXPECT_EQ(3, scene->GetResult());
  EXPECT_FALSE(scene->Update(0.1f));
  EXPECT_EQ(1, child->updates);
  scene->Stop();
  // DoStop appears once, although both Finish and Stop took part in the ending.
  EXPECT_EQ((std::vector<std::string>{"DoLoad", "DoStart", "DoStop"}), scene->hooks);
  EXPECT_EQ(AScene::Loaded, scene->GetState());
  // The result survives Stop so that the owner can still read it; the next Start clears it.
  EXPECT_EQ(3, scene->GetResult());
}

}  // namespace
}  // namespace zant::test
