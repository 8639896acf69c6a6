// Which platform a program runs on: the real one (a window on the display, the sound
// device, the system's input) or the headless one (no display, no sound device, no
// input devices; files and time stay real). Games choose Real, tools and tests Headless.
#pragma once

namespace zant {

enum class Backend { Real, Headless };

}  // namespace zant
