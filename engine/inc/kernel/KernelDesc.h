// The kernel's part of the start-up record. The program entry fills it; the kernel
// start-up only reads it. Defaults are the engine's own; field order is kept.
#pragma once

#include <string>

#include "kernel/Backend.h"

namespace zant {

using window_handle = void*;

struct StoreDesc {
  int mode = 0;                                         // save-folder mode 0..3
  std::string store_folder_in_exec;                     // relative to the executable's folder
  std::string store_folder_in_work = "Zolv/Undefined";  // relative to the user's application-data folder
};

struct LogDesc {
  bool enabled = true;                 // false makes the empty log
  std::string file_name = "log.html";  // inside the save folder
};

struct PakDesc {
  bool use_pak = false;
  std::string pak_name = "data.pak";
  int folder_mode = 1;  // 0 and 1 make the executable's folder current before the archive opens
};

struct GraphicsDesc {
  int mode = 4;  // screen mode
  int windowed_swap = 2;
  int fullscreen_swap = 2;
  bool windowed_vsync = false;
  bool fullscreen_vsync = false;
  bool extra_back_buffer = true;
  bool depth_buffer = false;
  bool clipping = false;
  bool hardware_vertex_processing = false;
  int gamma = 0;
  bool letterbox = true;
  bool desktop_fullscreen = true;
};

struct WindowDesc {
  window_handle parent = nullptr;  // non-null makes the engine's window a child window
  bool windowed = true;
  std::string class_name = "Unnamed Game";
  std::string caption = "Unnamed Game Title";
  int icon = 0;
};

struct KernelDesc {
  std::string title;  // the application title; also the crash message box's caption
  StoreDesc store;
  LogDesc log;
  PakDesc pak;
  bool reserved_flag = true;  // kept for the record's layout; the engine does not read it
  int frequency = 44100;      // audio output rate, Hz
  int sample_volume = 100;    // 0..100
  int music_volume = 100;     // 0..100
  int max_channels = 4;       // playbacks of one sound at the same time
  bool music_in_memory = false;
  GraphicsDesc graphics;
  WindowDesc window;
  window_handle input_window = nullptr;  // null: the engine's window
  int reserved_value = 0;                // kept for the record's layout; the engine does not read it
  int mouse_speed = 0;                   // 1..20; 0 keeps the system's speed
  int mouse_buttons = 0;                 // 0 system setting, 1 not swapped, other swapped
  // The one choice of platform every part of the kernel and the engine is made on: the
  // display (and the graphics device, which its window makes), audio, input, the OS
  // cursor and the OS services. Tools and tests choose Headless.
  Backend backend = Backend::Real;
  // With it the mixer opens an output that opens like a device and mixes only when called
  // (kernel/DrivenAudio.h), so sounds load and decode without a sound card. Meant for
  // Headless.
  bool driven_audio = false;
};

}  // namespace zant
