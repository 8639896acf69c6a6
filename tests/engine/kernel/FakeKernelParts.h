// Doubles of the OS services and the seven kernel parts. Each records its creation,
// its destruction and (the log) its lines into one event list, and any of them can be
// told to fail its creation as a real part would: with a fatal report.
#pragma once

#include <string>
#include <vector>

#include "kernel/KernelFactory.h"

namespace zant::test {

struct KernelRecorder {
  std::vector<std::string> events;
  std::string fail_at;            // the part whose creation fails ("store", "window", ...)
  bool fail_save_folder = false;  // the store cannot resolve its folder

  // What each creation call received.
  Backend os_backend = Backend::Real;
  StoreDesc store;
  std::string html_log_name;
  bool pak_name_given = false;
  std::string pak_name;
  int folder_mode = -1;
  kernel_impl::WindowPartDesc window;
  GraphicsDesc graphics;
  kernel_impl::AudioPartDesc audio;
  kernel_impl::InputPartDesc input;
};

// Creation calls that make the doubles and write into recorder; the failure handler
// records "handler <kind>: <text>".
kernel_impl::KernelFactory FakeKernelFactory(KernelRecorder& recorder);

}  // namespace zant::test
