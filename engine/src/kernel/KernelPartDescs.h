// The creation records the kernel start-up builds for the parts whose settings come
// from several places of the start-up record. The store and the graphics device take
// their own sections of it (StoreDesc, GraphicsDesc) as they are; the graphics device
// comes from the window and so runs on the window's back end.
#pragma once

#include <string>

#include "kernel/KernelDesc.h"
#include "platform/Backend.h"

namespace zant::kernel_impl {

struct WindowPartDesc {
  int mode = 4;
  bool windowed = true;
  bool desktop_fullscreen = true;
  window_handle parent = nullptr;
  std::string class_name = "Unnamed Game";
  std::string caption = "Unnamed Game Title";
  int icon = 0;
  platform::Backend backend = platform::Backend::Real;
};

struct AudioPartDesc {
  bool enabled = true;
  int frequency = 44100;
  window_handle window = nullptr;
  int sample_volume = 100;
  int music_volume = 100;
  int max_channels = 4;
  bool music_in_memory = false;
  platform::Backend backend = platform::Backend::Real;
  bool driven = false;  // the mixer's output mixes only when the program asks
};

struct InputPartDesc {
  window_handle window = nullptr;
  int mouse_speed = 0;
  int mouse_buttons = 0;
  platform::Backend backend = platform::Backend::Real;
};

}  // namespace zant::kernel_impl
