// What the kernel start-up keeps between CreateKernel and DestroyKernel: the stage it
// reached, each part's manager (empty while the part does not exist) and the title.
#pragma once

#include <string>

#include "core/singleton_ptr.h"
#include "kernel/audio/IAudioManager.h"
#include "kernel/file_system/IFileSystemManager.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "kernel/input/IInputManager.h"
#include "kernel/log/ILogManager.h"
#include "kernel/store/IStoreManager.h"
#include "kernel/window/IWindowManager.h"
#include "os/services/IOsServicesProvider.h"

namespace zant::kernel_impl {

// 0 before the start-up; N just before part N is created (1 store, 2 log, 3 file
// system, 4 window, 5 graphics, 6 audio, 7 input); 8 when complete. Never lowered.
extern int kernel_stage;

extern core::singleton_ptr<os_impl::IOsServicesProvider> os_services_provider;
extern core::singleton_ptr<IStoreManager> store_manager;
extern core::singleton_ptr<ILogManager> log_manager;
extern core::singleton_ptr<IFileSystemManager> fs_manager;
extern core::singleton_ptr<IWindowManager> window_manager;
extern core::singleton_ptr<IGraphicsManager> graphics_manager;
extern core::singleton_ptr<IAudioManager> audio_manager;
extern core::singleton_ptr<IInputManager> input_manager;

// The start-up record's title, kept for the caption of the crash message box.
const std::string& GetApplicationTitle();

}  // namespace zant::kernel_impl
