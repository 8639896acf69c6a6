// The frame loop's debug overlay: five labels along the top of the screen with the
// measured fps, the mouse position and the counts of the log's warning, debug and trace
// entries. A counter shows when its count rises and fades out over the next seconds.
// The counts seen stay while the labels are released, so switching the overlay on again
// shows what was already counted. What the labels log themselves is not counted.
#pragma once

#include <memory>
#include <string>

#include "core/timer.h"

namespace zant {
class CLabel;
}

namespace zant::engine_impl {

class LoopDebugOverlay {
public:
  // The counters, in the order of the labels after fps and mouse.
  enum counter : int { errors = 0, warnings = 1, debug = 2, counter_count = 3 };

  LoopDebugOverlay();
  ~LoopDebugOverlay();
  LoopDebugOverlay(const LoopDebugOverlay&) = delete;
  LoopDebugOverlay& operator=(const LoopDebugOverlay&) = delete;

  // Makes the labels (nothing when they exist) with the locale's style of that name, or
  // the default style for an empty name or without a locale.
  void Show(const std::string& style);
  void Hide();
  bool IsShown() const { return _fps != nullptr; }

  // One frame's update and drawing; nothing while hidden.
  void Render(float real_fps) {
    Refresh(real_fps);
    Draw();
  }
  // The labels take this frame's values; a frame that draws nothing new still runs it.
  void Refresh(float real_fps);
  void Draw();

  // Tests read the labels.
  const CLabel* GetFpsLabel() const { return _fps.get(); }
  const CLabel* GetMouseLabel() const { return _mouse.get(); }
  const CLabel* GetCounterLabel(int which) const { return _counters[which].label.get(); }
  unsigned GetSeen(int which) const { return _counters[which].seen; }

private:
  struct Counter {
    std::unique_ptr<CLabel> label;
    unsigned seen = 0;
    core::system_timer timer;
  };

  void UpdateCounter(int which, unsigned count);
  // Adds what the log counted since from (a reading of the counters) to the overlay's
  // own lines.
  void KeepOwnLines(const unsigned (&from)[counter_count]);

  std::unique_ptr<CLabel> _fps;
  std::unique_ptr<CLabel> _mouse;
  Counter _counters[counter_count];
  // Entries the labels logged themselves (a missing font, a glyph it lacks), left out of
  // the counts: counting them would change a label, whose next layout logs again.
  unsigned _own[counter_count] = {};
};

}  // namespace zant::engine_impl
