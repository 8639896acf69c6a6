// The file system behind kernel::fs: one mounted pak archive, then the disk relative to
// the current folder. The directory is read once at construction; a damaged archive is
// fatal there, a damaged entry is a warning and a null stream when it is read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/singleton.h"
#include "kernel/IFileSystem.h"
#include "kernel/file_system/IFileSystemManager.h"
#include "kernel/file_system/impl/PakCipher.h"
#include "kernel/file_system/impl/PakFormat.h"

namespace zant::kernel_impl {

class CPakFileSystem : public IFileSystem,
                       public core::singleton_provider<CPakFileSystem, IFileSystemManager>,
                       public core::singleton<CPakFileSystem> {
public:
  // pak_name null when no archive is wanted; folder_mode 0 and 1 make the executable's
  // folder current; key_text (null: the built-in text) is the directory password's source.
  CPakFileSystem(const char* pak_name, int folder_mode, const char* key_text);
  ~CPakFileSystem() override;

  core::singleton_ptr<IFileSystem> GetFileSystem() override;

  bool IsFileExist(const char* name) override;
  bool IsFilePacked(const char* name) override;
  bool ResetFile(const char* name) override;
  read_data_ptr ReadFile(const char* name) override;
  read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>& buffer) override;
  read_data_ptr ReadMemory(const void* data, unsigned size, read_release release) override;
  write_data_ptr WriteFile(const char* name, bool append) override;
  write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>& buffer) override;
  write_data_ptr WriteMemory(void* data, unsigned size, unsigned capacity) override;

private:
  void Open(const char* pak_name, const std::string& key_text);
  bool LoadDirectory(uint32_t dir_position, const std::string& key_text);
  bool ReadAt(uint64_t position, void* out, size_t count);
  const PakEntry* Find(const char* name);
  read_data_ptr ReadEntry(const PakEntry& entry);
  read_data_ptr ReadDisk(const char* name);

  std::FILE* _pak = nullptr;
  uint64_t _pak_size = 0;
  std::unordered_map<std::string, PakEntry> _directory;
  std::string _key;
  std::vector<uint8_t> _scratch;
  PakCipher _cipher;  // holds the CRC-32 table
};

// Creates the file system singleton; key_text null or empty keeps the built-in text.
core::singleton_ptr<IFileSystemManager> CreatePakFileSystem(const char* pak_name, int folder_mode,
                                                            const char* key_text = nullptr);

}  // namespace zant::kernel_impl
