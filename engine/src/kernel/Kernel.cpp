/*
 * Builds the engine's low-level parts in a fixed order and takes them down in reverse: OS
 * services, store, log, file system, window, graphics, audio, input. CreateKernel gets each part
 * from the factory, verifies that an object came back, and publishes its interfaces through global
 * accessors before it makes the next. The manager pointers held here record which parts exist.
 * DestroyKernel goes by them and skips what was not made, so it can also clean up after a start
 * that stopped halfway.
 */
#include "kernel/Kernel.h"

#include "core/failure.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelState.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "os/os.h"

namespace zant {

namespace kernel_impl {

// Raised just before each part is made, so 5 means that graphics is being created and the window
// is already published. At 8 all parts are up.
int kernel_stage = 0;

core::singleton_ptr<os_impl::IOsServicesProvider> os_services_provider;
core::singleton_ptr<IStoreManager> store_manager;
core::singleton_ptr<ILogManager> log_manager;
core::singleton_ptr<IFileSystemManager> fs_manager;
core::singleton_ptr<IWindowManager> window_manager;
core::singleton_ptr<IGraphicsManager> graphics_manager;
core::singleton_ptr<IAudioManager> audio_manager;
core::singleton_ptr<IInputManager> input_manager;

namespace {

std::string g_application_title;

// Any value other than Headless maps to the real backend.
platform::Backend PlatformBackend(Backend backend) {
  return backend == Backend::Headless ? platform::Backend::Headless : platform::Backend::Real;
}

// A creation that answers no object ran out of memory: the part cannot exist.
template <class Manager>
core::singleton_ptr<Manager> Made(core::singleton_ptr<Manager> manager) {
  ZANT_VERIFY(!manager.IsEmpty());
  return manager;
}

// Destroys a part when it exists (its creation returned), then empties its accessors.
// Presence, not the stage number, decides: a part made at a stage whose later step
// failed is still taken down.
template <class Manager, class... Accessors>
void DestroyPart(core::singleton_ptr<Manager>& manager, Accessors&... accessors) {
  if (manager.IsEmpty()) return;
  // Runs while the accessors are still set, so code reached from Destroy can still find the part
  // through them. Emptying the manager afterwards makes a second call do nothing.
  manager->Destroy();
  manager = {};
  (accessors.Reset(), ...);
}

}  // namespace

const std::string& GetApplicationTitle() { return g_application_title; }

}  // namespace kernel_impl

using namespace kernel_impl;

void CreateOsServices(Backend backend) {
  // Made checks the provider before the lines below call through it.
  os_services_provider = Made(GetKernelFactory().create_os_services(backend));
  os::io.Set(os_services_provider->GetIo());
  os::run.Set(os_services_provider->GetRun());
  os::sys.Set(os_services_provider->GetSys());
  os::mouse.Set(os_services_provider->GetMouse());
  os::keyboard.Set(os_services_provider->GetKeyboard());
}

void DestroyOsServices() { DestroyPart(os_services_provider, os::io, os::run, os::sys, os::mouse, os::keyboard); }

void CreateKernel(const KernelDesc& desc) {
  const KernelFactory& parts = GetKernelFactory();

  CreateOsServices(desc.backend);
  // Stored as a copy, so GetApplicationTitle does not depend on the lifetime of desc.
  g_application_title = desc.title;
  // Installed before the first part, so a fatal failure before the log exists still
  // shows its message box.
  core::SetFailureHandler(parts.failure_handler);

  kernel_stage = 1;
  // The store comes before the log because the opening log lines already ask it for the save
  // folder.
  store_manager = Made(parts.create_store(desc.store));
  kernel::store.Set(store_manager->GetStore());

  kernel_stage = 2;
  log_manager = Made(desc.log.enabled ? parts.create_html_log(desc.log.file_name) : parts.create_empty_log());
  kernel::log.Set(log_manager->GetLog());
  // Installed only once the log can be reached through its accessor; DestroyKernel removes it
  // right after taking the log down.
  core::SetWarningReporter(&log::CoreWarning);
  kernel::log->Header("Creating engine kernel...");
  kernel::log->Custom(4, false, "Save folder: %s", kernel::store->GetSaveFolder());

  kernel_stage = 3;
  // A null name tells the file system that no pak is used, while the folder mode is passed in
  // either case. The name pointer belongs to desc and is valid only while that string lives
  // unchanged.
  fs_manager =
      Made(parts.create_file_system(desc.pak.use_pak ? desc.pak.pak_name.c_str() : nullptr, desc.pak.folder_mode));
  kernel::fs.Set(fs_manager->GetFileSystem());

  kernel_stage = 4;
  const GraphicsDesc& graphics = desc.graphics;
  // Converted once and handed to window, audio and input alike, so these three run on the same
  // kind of backend.
  const platform::Backend backend = PlatformBackend(desc.backend);
  window_manager = Made(parts.create_window(
      WindowPartDesc{graphics.mode, desc.window.windowed, graphics.desktop_fullscreen, desc.window.parent,
                     desc.window.class_name, desc.window.caption, desc.window.icon, backend}));
  kernel::window.Set(window_manager->GetWindow());
  kernel::window_internal.Set(window_manager->GetWindowInternal());

  kernel_stage = 5;
  graphics_manager = Made(parts.create_graphics(graphics));
  kernel::graphics.Set(graphics_manager->GetGraphics());
  kernel::graphics_internal.Set(graphics_manager->GetGraphicsInternal());
  kernel::graphics3d.Set(graphics_manager->GetGraphics3d());

  kernel_stage = 6;
  audio_manager =
      Made(parts.create_audio(AudioPartDesc{true, desc.frequency, nullptr, desc.sample_volume, desc.music_volume,
                                            desc.max_channels, desc.music_in_memory, backend, desc.driven_audio}));
  kernel::audio.Set(audio_manager->GetAudio());

  kernel_stage = 7;
  input_manager =
      Made(parts.create_input(InputPartDesc{desc.input_window, desc.mouse_speed, desc.mouse_buttons, backend}));
  kernel::input.Set(input_manager->GetInput());
  kernel::input_internal.Set(input_manager->GetInputInternal());
  kernel::keyboard.Set(input_manager->GetKeyboard());
  kernel::mouse.Set(input_manager->GetMouse());

  kernel_stage = 8;
}

void DestroyKernel() {
  // A start that failed before the log was made leaves the accessor empty, so the manager is
  // checked before writing.
  if (!log_manager.IsEmpty()) kernel::log->Header("Destroying engine kernel...");

  // Input goes first and the file system last in this group, the reverse of creation, so a part
  // made later never outlives one it was built after. The log stays up meanwhile, which lets these
  // parts still write to it as they close.
  DestroyPart(input_manager, kernel::mouse, kernel::keyboard, kernel::input_internal, kernel::input);
  DestroyPart(audio_manager, kernel::audio);
  DestroyPart(graphics_manager, kernel::graphics3d, kernel::graphics_internal, kernel::graphics);
  DestroyPart(window_manager, kernel::window_internal, kernel::window);
  DestroyPart(fs_manager, kernel::fs);

  if (!log_manager.IsEmpty()) kernel::log->Header("All seems ok. Bye.");
  DestroyPart(log_manager, kernel::log);
  core::SetWarningReporter(nullptr);
  // Emptied whether or not a log was made: after the teardown nothing may show a box.
  core::SetFailureHandler(nullptr);

  DestroyPart(store_manager, kernel::store);
  DestroyOsServices();
}

}  // namespace zant
