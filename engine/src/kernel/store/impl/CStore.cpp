/*
 * Picks the folder for saved files, creates it and remembers its name in _save_folder. The first
 * successful GetSaveFolder call does the work: ResolveMode turns an automatic mode into a fixed
 * one by testing the folders, then CreateFolder makes the folder under the executable's or the
 * work folder. Later calls return the stored name, whatever mode they pass. GetKnownSaveFolder
 * only reads the field, so it can ask without creating anything.
 */
#include "kernel/store/impl/CStore.h"

#include "core/failure.h"
#include "kernel/SafeLog.h"
#include "os/os.h"

namespace zant::kernel_impl {

namespace {

constexpr int kBesideExec = 0;
constexpr int kInWork = 1;
constexpr int kExecWhenWritable = 2;
constexpr int kExecWhenRemovable = 3;

}  // namespace

CStore::CStore(const StoreDesc& desc)
    : _mode(desc.mode),
      _store_folder_in_exec(desc.store_folder_in_exec),
      _store_folder_in_work(desc.store_folder_in_work) {
  log::Trace("Store creating...");
}

CStore::~CStore() { log::Trace("Store destroying..."); }

const char* CStore::GetSaveFolder() { return GetSaveFolder(_mode); }

const char* CStore::GetSaveFolder(int mode) {
  // Once chosen, the folder never moves: files already written there must stay found.
  if (!_save_folder.empty()) return _save_folder.c_str();

  mode = ResolveMode(mode);

  std::string folder;
  if (mode == kBesideExec) {
    if (!os::io->CreateFolder(os::io->GetExecFolder().c_str(), _store_folder_in_exec.c_str(), &folder))
      core::ReportFailure(core::failure_crash, true, __FILE__, __LINE__,
                          "os::io->CreateFolder(os::io->GetExecFolder(), _store_folder_in_exec.c_str(), "
                          "save_folder_name)");
  } else if (mode == kInWork) {
    if (!os::io->CreateFolder(os::io->GetWorkFolder().c_str(), _store_folder_in_work.c_str(), &folder))
      core::ReportFailure(core::failure_crash, true, __FILE__, __LINE__,
                          "os::io->CreateFolder(os::io->GetWorkFolder(), _store_folder_in_work.c_str(), "
                          "save_folder_name)");
  } else {
    ZANT_CRASH("File system: unknown save folder location.");
  }
  // Callers can append a file name directly: "saves" becomes "saves/", while a name already ending
  // in either slash stays. The empty test comes first because back() on an empty string is
  // undefined.
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  _save_folder = folder;
  return _save_folder.c_str();
}

int CStore::ResolveMode(int mode) {
  if (mode != kExecWhenWritable && mode != kExecWhenRemovable) return mode;
  const char* exec = os::io->GetExecFolder().c_str();
  // Mode 2 skips the drive query; mode 3 needs a removable drive as well as write access. With
  // mode 3 on a fixed drive the work folder is tried, even if the executable's folder is writable.
  const bool beside_exec =
      (mode == kExecWhenWritable || os::io->IsRemovableDrive(exec)) && os::io->IsFolderWritable(exec);
  if (beside_exec) return kBesideExec;
  if (os::io->IsFolderWritable(os::io->GetWorkFolder().c_str())) return kInWork;
  ZANT_CRASH("File system: no available save folder.");
  return kInWork;
}

const char* CStore::GetKnownSaveFolder() const { return _save_folder.c_str(); }

core::singleton_ptr<IStore> CStore::GetStore() { return {this, AliveFlag()}; }

core::singleton_ptr<IStoreManager> CreateStore(const StoreDesc& desc) {
  return core::singleton<CStore>::Create<IStoreManager>(desc);
}

}  // namespace zant::kernel_impl
