// The creation calls of the OS services and the kernel parts, and the failure handler
// the kernel installs. The kernel start-up reaches every part through this one table,
// so the whole start-up and teardown can run with test doubles. The start-up record's
// back end reaches each platform part through its creation record (or argument); a test
// that needs one particular double (a scripted display, a failing window) replaces that
// part's creation call here, the one seam for it.
#pragma once

#include <functional>
#include <string>

#include "core/failure.h"
#include "core/singleton_ptr.h"
#include "kernel/KernelPartDescs.h"
#include "kernel/audio/IAudioManager.h"
#include "kernel/file_system/IFileSystemManager.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "kernel/input/IInputManager.h"
#include "kernel/log/ILogManager.h"
#include "kernel/store/IStoreManager.h"
#include "kernel/window/IWindowManager.h"
#include "os/services/IOsServicesProvider.h"

namespace zant::kernel_impl {

struct KernelFactory {
  template <class Manager, class... Args>
  using creator = std::function<core::singleton_ptr<Manager>(Args...)>;

  core::failure_handler failure_handler = nullptr;
  creator<os_impl::IOsServicesProvider, Backend> create_os_services;
  creator<IStoreManager, const StoreDesc&> create_store;
  creator<ILogManager, const std::string&> create_html_log;  // the log file's name
  creator<ILogManager> create_empty_log;
  creator<IFileSystemManager, const char*, int> create_file_system;  // archive name or null, folder mode
  creator<IWindowManager, const WindowPartDesc&> create_window;
  creator<IGraphicsManager, const GraphicsDesc&> create_graphics;  // all but desktop_fullscreen
  creator<IAudioManager, const AudioPartDesc&> create_audio;
  creator<IInputManager, const InputPartDesc&> create_input;
};

// The engine's own parts.
KernelFactory DefaultKernelFactory();

// The table the next CreateKernel uses; the default parts until replaced.
const KernelFactory& GetKernelFactory();
void SetKernelFactory(const KernelFactory& factory);

}  // namespace zant::kernel_impl
