/*
 * Supplies the table of functions with which the kernel makes its parts. GetKernelFactory fills in
 * the default table on first use unless SetKernelFactory has stored one before. CreateKernel and
 * CreateOsServices both read the same stored table.
 */
#include "kernel/KernelFactory.h"

#include <optional>

#include "kernel/audio/impl/CBassAudio24.h"
#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/input/impl/CDx8Input.h"
#include "kernel/log/impl/CEmptyLog.h"
#include "kernel/log/impl/CHtmlLog.h"
#include "kernel/store/impl/CStore.h"
#include "kernel/window/impl/CWinWindow.h"
#include "os/services/impl/CWin32Services.h"

namespace zant::kernel_impl {

namespace {

std::optional<KernelFactory> g_factory;

}  // namespace

KernelFactory DefaultKernelFactory() {
  KernelFactory factory;
  factory.failure_handler = &CHtmlLog::ReportFailure;
  factory.create_os_services = [](Backend backend) { return os_impl::CreateOsServices(backend); };
  factory.create_store = &CreateStore;
  factory.create_html_log = [](const std::string& file_name) { return CreateHtmlLog(file_name.c_str()); };
  factory.create_empty_log = &CreateEmptyLog;
  factory.create_file_system = [](const char* pak_name, int folder_mode) {
    return CreatePakFileSystem(pak_name, folder_mode);
  };
  factory.create_window = [](const WindowPartDesc& desc) { return CreateWindowSystem(desc); };
  factory.create_graphics = &CreateGraphicsSystem;
  factory.create_audio = [](const AudioPartDesc& desc) { return CreateBassAudio(desc); };
  factory.create_input = [](const InputPartDesc& desc) { return CreateInputSystem(desc); };
  return factory;
}

const KernelFactory& GetKernelFactory() {
  if (!g_factory) g_factory = DefaultKernelFactory();
  return *g_factory;
}

// Replaces the whole table, so to change one part, start from DefaultKernelFactory and alter that
// entry. Call it before CreateKernel, which keeps a reference to the stored table: a change made
// during creation would reach only the parts still to come.
void SetKernelFactory(const KernelFactory& factory) { g_factory = factory; }

}  // namespace zant::kernel_impl
