// The creation records the kernel start-up builds for its parts from the start-up
// record. Each part's class takes its record as its Desc.
#pragma once

#include <string>

#include "kernel/KernelDesc.h"

namespace zant::kernel_impl {

struct StorePartDesc {
  int mode = 0;
  std::string store_folder_in_exec;
  std::string store_folder_in_work;
};

struct WindowPartDesc {
  int mode = 4;
  bool windowed = true;
  bool desktop_fullscreen = true;
  window_handle parent = nullptr;
  std::string class_name;
  std::string caption;
  int icon = 0;
};

struct GraphicsPartDesc {
  int mode = 4;
  bool letterbox = true;
  int windowed_swap = 2;
  int fullscreen_swap = 2;
  bool windowed_vsync = false;
  bool fullscreen_vsync = false;
  bool extra_back_buffer = true;
  bool depth_buffer = false;
  bool clipping = false;
  bool hardware_vertex_processing = false;
  int gamma = 0;
};

struct AudioPartDesc {
  bool enabled = true;
  int frequency = 44100;
  window_handle window = nullptr;
  int sample_volume = 100;
  int music_volume = 100;
  int max_channels = 4;
  bool music_in_memory = false;
};

struct InputPartDesc {
  window_handle window = nullptr;
  int mouse_speed = 0;
  int mouse_buttons = 0;
};

}  // namespace zant::kernel_impl
