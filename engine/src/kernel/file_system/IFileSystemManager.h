// Manager of the pak file system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IFileSystem.h"

namespace zant::kernel_impl {

class IFileSystemManager : public core::ISingleton {
public:
  virtual core::singleton_ptr<IFileSystem> GetFileSystem() = 0;
};

}  // namespace zant::kernel_impl
