// The frame loop's part of the start-up record.
#pragma once

#include <string>

namespace zant {

struct LoopDesc {
  bool clear = true;             // clear the back buffer every frame
  float fps = 60.0f;             // frame rate limit
  bool show_debug_info = false;  // the debug overlay
  std::string text_style;        // locale text style of the overlay labels
};

}  // namespace zant
