// What the frame demos share: the options for fixed frames, holding the last one and a
// screenshot of it, the message pump, and the screenshot of a presented frame.
#pragma once

#include <string>

namespace zant::platform {
class IPlatformWindow;
}

namespace zant::demo {

struct FrameDemoOptions {
  unsigned frames = 0;  // 0: until the window is closed
  bool hold = false;
  std::string screenshot;
};

enum class OptionRead { taken, bad, other };

// Reads argv[i] when it is --frames N, --hold or --screenshot FILE (i then stands on its
// last word); other when it is none of them, bad when its value is wrong or missing.
// The screenshot's path comes back absolute against the caller's folder.
OptionRead ReadFrameDemoOption(int argc, char** argv, int& i, FrameDemoOptions& options);

// For a demo with no options of its own: false on any other or wrong word.
bool ReadFrameDemoOptionsOnly(int argc, char** argv, FrameDemoOptions& options);

// Pumps messages; false once the window was asked to close.
bool PumpMessages();

// Reads one frame of input and answers whether Escape went down in it: for a demo whose
// frames read no input of their own, so Escape ends it as it ends every demo.
bool EscapeInFrame();

// The next frame the window presents is saved as a PNG at path; saved tells whether that
// worked. The caller takes the hook off again (SetPresentHook(nullptr)).
void ShootNextPresent(platform::IPlatformWindow& window, const std::string& path, bool& saved);

}  // namespace zant::demo
