// The cursor system's place in a frame: updated after the game and the media, drawn
// after everything else in the scene, and left out while its accessor is empty or dead.
#include <gtest/gtest.h>

#include "LoopFixture.h"
#include "systems/ICursorInternal.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

// Writes its calls into the list the other fakes share, so its place among theirs can be compared.
class RecordingCursor final : public ICursorInternal {
public:
  explicit RecordingCursor(CallList& calls) : _calls(calls) {}
  bool Update(float dt) override {
    _calls.push_back("cursor.Update");
    last_dt = dt;
    return true;
  }
  void Render() override { _calls.push_back("cursor.Render"); }
  void ApplySystemCursor() override { _calls.push_back("cursor.ApplySystemCursor"); }

  // Starts negative, so a cursor that was never updated cannot pass for one given a step.
  float last_dt = -1.0f;

private:
  CallList& _calls;
};

class LoopCursorTest : public LoopFixture {
protected:
  // Members are initialised before this body runs, so both addresses already point at live
  // objects.
  LoopCursorTest() { engine::cursor_internal.Set({&cursor, &cursor_alive}); }
  // Runs before the cursor is destroyed and before the base fixture takes the loop down, so the
  // accessor is empty by then.
  ~LoopCursorTest() override { engine::cursor_internal.Reset(); }

  // Runs one frame 20 ms on, the period of the 50 fps these tests ask for, and leaves only that
  // frame's calls in the list.
  int NextFrame() {
    Clock().Clock().Advance(20);
    calls.clear();
    return loop->RunFrame(&app);
  }

  RecordingCursor cursor{calls};
  bool cursor_alive = true;
};

TEST_F(LoopCursorTest, CursorIsUpdatedAfterTheGameAndDrawnLastInTheScene) {
  MakeLoop(50.0f);
  // The first frame's step is zero, so the checks use the second.
  loop->RunFrame(&app);
  EXPECT_EQ(NextFrame(), 0);
  const CallList expected = {"input.BeginFrame", "app.ProcessInput", "3d.RunDevice",        "app.Update",
                             "media.Update",     "cursor.Update",    "graphics.BeginScene", "graphics.Clear 0 3",
                             "app.Render",       "cursor.Render",    "graphics.EndScene",   "input.EndFrame"};
  EXPECT_EQ(expected, calls);
  // The game's own step.
  EXPECT_EQ(app.steps.back(), cursor.last_dt);
  EXPECT_GT(cursor.last_dt, 0.0f);
}

TEST_F(LoopCursorTest, ADeadOrEmptyCursorIsLeftOut) {
  MakeLoop(50.0f);
  loop->RunFrame(&app);
  // The first pass leaves the accessor set but its alive flag false; the second empties it as
  // well.
  for (bool empty : {false, true}) {
    cursor_alive = false;
    if (empty) engine::cursor_internal.Reset();
    EXPECT_EQ(NextFrame(), 0);
    EXPECT_TRUE(CallsStartingWith("cursor.").empty()) << empty;
    EXPECT_FALSE(CallsStartingWith("app.Render").empty()) << empty;
  }
}

}  // namespace
}  // namespace zant::test
