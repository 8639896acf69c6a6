// zant_osinfo: what the OS services see on this machine — the four folders, whether the
// executable lies on a removable drive, the save folder each store mode would choose,
// and whether another instance holds the single-instance lock. Creates no save folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/crush_exception.h"
#include "core/failure.h"
#include "kernel/KernelDesc.h"
#include "kernel/store/impl/CStore.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/CInstanceLock.h"

namespace {

using namespace zant;

void Usage() {
  std::printf(
      "usage: zant_osinfo [--exec-folder REL] [--work-folder REL] [--lock NAME]\n"
      "  --exec-folder REL  save folder beside the executable (default: the executable's folder)\n"
      "  --work-folder REL  save folder under application data (default: Zolv/Undefined)\n"
      "  --lock NAME        single-instance lock to test (default: Quillomar_Mutex)\n");
}

// The folder a mode would give, joined as the store joins it, without creating it.
std::string PlannedFolder(int mode, const StoreDesc& desc) {
  try {
    const int resolved = kernel_impl::CStore::ResolveMode(mode);
    std::string folder;
    if (resolved == 0)
      folder = os::io->GetExecFolder() + "/" + desc.store_folder_in_exec;
    else if (resolved == 1)
      folder = os::io->GetWorkFolder() + "/" + desc.store_folder_in_work;
    else
      return "(unknown save folder location)";
    if (folder.back() != '/') folder += '/';
    return folder;
  } catch (const core::crush_exception&) {
    return "(no available save folder)";
  }
}

const char* LockState(const std::string& name) {
  platform::CInstanceLock lock;
  switch (lock.Acquire(name)) {
    case platform::InstanceLockResult::Acquired:
      return "free";
    case platform::InstanceLockResult::HeldByAnother:
      return "held by another instance";
    case platform::InstanceLockResult::Failed:
      break;
  }
  return "cannot be checked";
}

// Failures become lines on stderr; the crash kind still throws to its caller.
void PrintFailure(int, bool, const char*, int, const char* text) { std::fprintf(stderr, "zant_osinfo: %s\n", text); }

}  // namespace

int main(int argc, char** argv) {
  StoreDesc desc;
  std::string lock_name = "Quillomar_Mutex";
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (!std::strcmp(argv[i], "--exec-folder") && has_value) {
      desc.store_folder_in_exec = argv[++i];
    } else if (!std::strcmp(argv[i], "--work-folder") && has_value) {
      desc.store_folder_in_work = argv[++i];
    } else if (!std::strcmp(argv[i], "--lock") && has_value) {
      lock_name = argv[++i];
    } else {
      Usage();
      return std::strcmp(argv[i], "--help") ? 2 : 0;
    }
  }

  core::SetFailureHandler(&PrintFailure);
  core::singleton_ptr<os_impl::IOsServicesProvider> services = os_impl::CreateOsServices(Backend::Headless);
  os::io.Set(services->GetIo());
  int status = 0;
  try {
    std::printf("exec folder:   %s\n", os::io->GetExecFolder().c_str());
    std::printf("apps folder:   %s\n", os::io->GetAppsFolder().c_str());
    std::printf("work folder:   %s\n", os::io->GetWorkFolder().c_str());
    std::printf("docs folder:   %s\n", os::io->GetDocsFolder().c_str());
    std::printf("removable:     %s\n", os::io->IsRemovableDrive(os::io->GetExecFolder().c_str()) ? "yes" : "no");
    for (int mode = 0; mode <= 3; ++mode) std::printf("save mode %d:   %s\n", mode, PlannedFolder(mode, desc).c_str());
    std::printf("instance lock: %s (%s)\n", lock_name.c_str(), LockState(lock_name));
  } catch (const core::crush_exception&) {
    status = 1;
  }
  os::io.Reset();
  services->Destroy();
  return status;
}
