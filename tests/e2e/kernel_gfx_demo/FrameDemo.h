// What the frame demos share: the options for fixed frames, holding the last one and a
// screenshot of it, the message pump, and the screenshot of a presented frame.
#pragma once

#include <functional>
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

// One frame of a demo (input, step, draw); true when the player asked to end it (Escape).
using DemoFrame = std::function<bool()>;

// Runs frames until the window closes or a frame ends the demo (false), or until the Nth
// frame of --frames N (true); that frame's present is saved when a screenshot was asked
// for, and shot_ok tells whether it was. pause_ms stands between frames.
bool RunFrames(const FrameDemoOptions& options, const DemoFrame& frame, bool& shot_ok, int pause_ms = 16);

// --hold: prints "holding" and keeps drawing until the window closes or a frame ends it.
void HoldFrames(const DemoFrame& frame);

}  // namespace zant::demo
