/*
 * Drives a widget through frames at a fixed step and turns the outcome into rows that a test can
 * search or print. Each frame moves the fake clocks first, then brackets input, update and render
 * between the input system's begin and end. Engine systems that are not alive are skipped.
 */
#include "support/SceneFrames.h"

#include <cmath>
#include <sstream>

#include "gui/AScene.h"
#include "kernel/IInputInternal.h"
#include "kernel/kernel.h"
#include "support/FakeClocks.h"
#include "systems/ICursorInternal.h"
#include "systems/IMediaInternal.h"
#include "systems/engine.h"

namespace zant::test {

std::vector<SceneFrame> RunSceneFrames(AWidget& scene, int frames, float dt, const SceneFrameOptions& options) {
  std::vector<SceneFrame> rows;
  // A negative count cast to size_t would ask for a huge reservation.
  rows.reserve(frames > 0 ? static_cast<size_t>(frames) : 0u);
  // Rounded to whole milliseconds: a dt of 1/60 moves the clocks by 17 ms, while the scene still
  // gets the exact dt.
  const auto step_ms = static_cast<uint32_t>(std::lround(dt * 1000.0f));
  auto* as_scene = dynamic_cast<AScene*>(&scene);
  for (int frame = 0; frame < frames; ++frame) {
    FakeClocks::loop_ms += step_ms;
    FakeClocks::system_ms += step_ms;
    // Runs before BeginFrame, so input given here belongs to this frame.
    if (options.before_frame) options.before_frame(frame);
    if (kernel::input_internal.IsAlive()) kernel::input_internal->BeginFrame();
    scene.ProcessInput(dt);
    SceneFrame row;
    row.running = scene.Update(dt);
    if (engine::media_internal.IsAlive()) engine::media_internal->Update();
    if (engine::cursor_internal.IsAlive()) engine::cursor_internal->Update(dt);
    scene.Render();
    if (kernel::input_internal.IsAlive()) kernel::input_internal->EndFrame();
    row.open_state = scene.GetOpenState();
    if (as_scene) {
      row.state = as_scene->GetState();
      row.finished = as_scene->IsFinished();
      row.result = as_scene->GetResult();
    }
    // A column without a reader adds 0, which keeps later columns at their positions.
    for (const SceneFrameColumn& column : options.columns) row.columns.push_back(column.read ? column.read() : 0);
    rows.push_back(row);
    // Checked after the row is stored, so the stopping frame is the last row.
    if (options.until_stopped && !row.running) break;
  }
  return rows;
}

int FirstFrame(const std::vector<SceneFrame>& frames, const std::function<bool(const SceneFrame&)>& match) {
  for (size_t i = 0; i < frames.size(); ++i) {
    if (match(frames[i])) return static_cast<int>(i);
  }
  return -1;
}

std::string DescribeFrames(const std::vector<SceneFrame>& frames) {
  std::ostringstream out;
  for (size_t i = 0; i < frames.size(); ++i) {
    const SceneFrame& row = frames[i];
    out << i << ": running " << row.running << " open " << row.open_state << " state " << row.state << " finished "
        << row.finished << " result " << row.result;
    for (int value : row.columns) out << ' ' << value;
    out << '\n';
  }
  return out.str();
}

}  // namespace zant::test
