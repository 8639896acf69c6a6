// Manager of the save-folder store.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IStore.h"

namespace zant::kernel_impl {

class IStoreManager : public core::ISingleton {
public:
  virtual core::singleton_ptr<IStore> GetStore() = 0;
};

}  // namespace zant::kernel_impl
