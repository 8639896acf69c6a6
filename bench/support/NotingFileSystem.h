// The engine's file system with a note of every name read: it stands in for kernel::fs
// through the kernel factory, passes every call to the real one, and, while a list is
// given, adds each name whose read succeeded, in order (a name read twice is there twice).
#pragma once

#include <string>
#include <vector>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IFileSystem.h"
#include "kernel/file_system/IFileSystemManager.h"

namespace zant::bench {

class NotingFileSystem final : public IFileSystem,
                               public core::singleton_provider<NotingFileSystem, kernel_impl::IFileSystemManager>,
                               public core::singleton<NotingFileSystem> {
public:
  explicit NotingFileSystem(core::singleton_ptr<kernel_impl::IFileSystemManager> inner);
  ~NotingFileSystem() override;

  // Where the names go from the next start-up on; null notes nothing.
  static void NoteInto(std::vector<std::string>* names);

  core::singleton_ptr<IFileSystem> GetFileSystem() override { return {this, AliveFlag()}; }

  bool IsFileExist(const char* name) override { return _fs->IsFileExist(name); }
  bool IsFilePacked(const char* name) override { return _fs->IsFilePacked(name); }
  bool ResetFile(const char* name) override { return _fs->ResetFile(name); }
  read_data_ptr ReadFile(const char* name) override;
  read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>& buffer) override { return _fs->ReadBuffer(buffer); }
  read_data_ptr ReadMemory(const void* data, unsigned size, read_release release) override {
    return _fs->ReadMemory(data, size, release);
  }
  write_data_ptr WriteFile(const char* name, bool append) override { return _fs->WriteFile(name, append); }
  write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>& buffer) override { return _fs->WriteBuffer(buffer); }
  write_data_ptr WriteMemory(void* data, unsigned size, unsigned capacity) override {
    return _fs->WriteMemory(data, size, capacity);
  }

private:
  core::singleton_ptr<kernel_impl::IFileSystemManager> _inner;
  IFileSystem* _fs;
};

}  // namespace zant::bench
