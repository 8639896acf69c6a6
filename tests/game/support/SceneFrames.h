// Runs a scene (or any runnable widget) through frames as the loop does, at a fixed step,
// and keeps one row a frame: what the update answered, the open state, the scene's state,
// finished flag and result, and any column the case adds (a dialog's open state, a
// machine's status). A case acts on the input of a frame through `before_frame`.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace zant {
class AWidget;
}

namespace zant::test {

struct SceneFrameColumn {
  std::string name;
  std::function<int()> read;
};

struct SceneFrame {
  bool running = false;
  int open_state = 0;
  // -1 for a widget that is not a scene.
  int state = -1;
  bool finished = false;
  int result = 0;
  std::vector<int> columns;
};

struct SceneFrameOptions {
  std::vector<SceneFrameColumn> columns;
  // Called with the frame's index before its input.
  std::function<void(int frame)> before_frame;
  // Ends the run after the first frame whose update answered false.
  bool until_stopped = false;
};

// Each frame: the loop clock advances by `dt`, then input, update, the media and cursor
// systems' own steps, render, as the loop orders them.
std::vector<SceneFrame> RunSceneFrames(AWidget& scene, int frames, float dt, const SceneFrameOptions& options = {});

// The index of the first frame that matches, or -1.
int FirstFrame(const std::vector<SceneFrame>& frames, const std::function<bool(const SceneFrame&)>& match);

// One line a frame, for a failure's message.
std::string DescribeFrames(const std::vector<SceneFrame>& frames);

}  // namespace zant::test
