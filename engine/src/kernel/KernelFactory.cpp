#include "kernel/KernelFactory.h"

#include <optional>

#include "core/failure.h"

namespace zant::kernel_impl {

namespace {

std::optional<KernelFactory> g_factory;

// A part that has no implementation in this build: asking for it is fatal.
template <class Manager, class... Args>
KernelFactory::creator<Manager, Args...> Missing(const char* part) {
  return [part](Args...) -> core::singleton_ptr<Manager> {
    ZANT_CRASH(std::string("Kernel part not available: ") + part);
    return {};
  };
}

}  // namespace

KernelFactory DefaultKernelFactory() {
  KernelFactory factory;
  factory.create_os_services = Missing<os_impl::IOsServicesProvider>("OS services");
  factory.create_store = Missing<IStoreManager, const StoreDesc&>("store");
  factory.create_html_log = Missing<ILogManager, const std::string&>("HTML log");
  factory.create_empty_log = Missing<ILogManager>("empty log");
  factory.create_file_system = Missing<IFileSystemManager, const char*, int>("file system");
  factory.create_window = Missing<IWindowManager, const WindowPartDesc&>("window");
  factory.create_graphics = Missing<IGraphicsManager, const GraphicsDesc&>("graphics");
  factory.create_audio = Missing<IAudioManager, const AudioPartDesc&>("audio");
  factory.create_input = Missing<IInputManager, const InputPartDesc&>("input");
  return factory;
}

const KernelFactory& GetKernelFactory() {
  if (!g_factory) g_factory = DefaultKernelFactory();
  return *g_factory;
}

void SetKernelFactory(const KernelFactory& factory) { g_factory = factory; }

}  // namespace zant::kernel_impl
