// Streams over a std::string and an in-memory file
// system published through kernel::fs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kernel/IFileSystem.h"

namespace zant::test {

class StringReadData : public IReadData, public core::referrable {
public:
  // in_memory false: GetData answers null, as a stream that has not cached its file.
  explicit StringReadData(std::string text, bool in_memory = true) : _text(std::move(text)), _in_memory(in_memory) {}

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  const void* GetData() override { return _in_memory ? _text.data() : nullptr; }
  unsigned GetSize() override { return static_cast<unsigned>(_text.size()); }
  unsigned GetPosition() override { return _position; }
  void Cache(bool) override {}
  bool Seek(long offset, int origin) override;
  unsigned Read(void* destination, unsigned count) override;

private:
  std::string _text;
  bool _in_memory;
  unsigned _position = 0;
};

class StringWriteData : public IWriteData, public core::referrable {
public:
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  unsigned GetSize() override { return static_cast<unsigned>(text.size()); }
  unsigned GetPosition() override { return static_cast<unsigned>(text.size()); }
  bool Seek(long, int) override { return false; }
  // Appends at most capacity bytes in all.
  unsigned Write(const void* source, unsigned count) override;
  bool Flush() override { return true; }

  std::string text;
  size_t capacity = static_cast<size_t>(-1);
};

// Serves ReadFile from a map of names to contents; everything else answers failure.
class MemoryFileSystem : public IFileSystem {
public:
  bool IsFileExist(const char* name) override { return name && files.count(name); }
  bool IsFilePacked(const char*) override { return false; }
  bool ResetFile(const char*) override { return false; }
  read_data_ptr ReadFile(const char* name) override;
  read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>&) override { return nullptr; }
  read_data_ptr ReadMemory(const void*, unsigned, read_release) override { return nullptr; }
  write_data_ptr WriteFile(const char*, bool) override { return nullptr; }
  write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>&) override { return nullptr; }
  write_data_ptr WriteMemory(void*, unsigned, unsigned) override { return nullptr; }

  std::map<std::string, std::string> files;
  std::vector<std::string> reads;  // every name ReadFile was asked for, found or not
};

// Publishes a MemoryFileSystem through kernel::fs for its lifetime.
class ScopedMemoryFileSystem {
public:
  ScopedMemoryFileSystem();
  ~ScopedMemoryFileSystem();
  ScopedMemoryFileSystem(const ScopedMemoryFileSystem&) = delete;
  ScopedMemoryFileSystem& operator=(const ScopedMemoryFileSystem&) = delete;

  MemoryFileSystem* operator->() { return &_fs; }

private:
  MemoryFileSystem _fs;
  bool _alive = true;
};

}  // namespace zant::test
