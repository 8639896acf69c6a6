// The save-folder store: chooses, once, the folder the program writes its files to and
// creates it. Resolution is lazy (the first query) and its result is kept for good.
#pragma once

#include <string>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/KernelDesc.h"
#include "kernel/store/IStoreManager.h"

namespace zant::kernel_impl {

class CStore : public IStore, public core::singleton_provider<CStore, IStoreManager>, public core::singleton<CStore> {
public:
  explicit CStore(const StoreDesc& desc);
  ~CStore() override;

  // IStore
  const char* GetSaveFolder() override;
  const char* GetSaveFolder(int mode) override;
  const char* GetKnownSaveFolder() const override;

  // IStoreManager
  core::singleton_ptr<IStore> GetStore() override;

  // The automatic modes 2 and 3 decided on the folders as they are now: 0 (beside the
  // executable) or 1 (application data); other modes come back unchanged. No folder
  // is created. Fatal when neither folder is writable.
  static int ResolveMode(int mode);

private:
  int _mode;
  std::string _store_folder_in_exec;
  std::string _store_folder_in_work;
  std::string _save_folder;  // empty until the first successful query
};

// Creates the store singleton; the empty value when no object could be made.
core::singleton_ptr<IStoreManager> CreateStore(const StoreDesc& desc);

}  // namespace zant::kernel_impl
