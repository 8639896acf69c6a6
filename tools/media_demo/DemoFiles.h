// The demo's file system: the files it made in memory, served through kernel::fs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "kernel/IFileSystem.h"

namespace zant::media_demo {

// Files have to be added before something asks for them, since nothing here falls back to the
// disk. Reading by name is the one way to get data out; the other open calls return null.
class DemoFiles : public IFileSystem {
public:
  void Add(const std::string& name, const std::vector<uint8_t>& bytes);
  void Add(const std::string& name, const std::string& text);

  // The null test comes first because building the std::string key from a null pointer is
  // undefined.
  bool IsFileExist(const char* name) override { return name && _files.count(name); }
  bool IsFilePacked(const char*) override { return false; }
  bool ResetFile(const char*) override { return false; }
  read_data_ptr ReadFile(const char* name) override;
  read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>&) override { return nullptr; }
  read_data_ptr ReadMemory(const void*, unsigned, read_release) override { return nullptr; }
  write_data_ptr WriteFile(const char*, bool) override { return nullptr; }
  write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>&) override { return nullptr; }
  write_data_ptr WriteMemory(void*, unsigned, unsigned) override { return nullptr; }

private:
  // Keys are compared exactly, letter case included.
  std::map<std::string, core::ref_ptr<core::buffer>> _files;
};

}  // namespace zant::media_demo
