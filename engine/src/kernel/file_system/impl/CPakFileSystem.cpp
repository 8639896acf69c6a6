/*
 * Serves reads from one pak archive first and from the disk second, and sends writes to disk
 * files, buffers or memory blocks. Construction opens the archive and fills _directory; from then
 * on names are looked up through Find, which leaves the normalised name in _key. ReadEntry takes
 * its password and its log text from _key, so it has to follow Find directly. Reads of packed
 * entries share _pak, _cipher and _scratch, so two of them must not overlap.
 */
#include "kernel/file_system/impl/CPakFileSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/failure.h"
#include "kernel/SafeLog.h"
#include "kernel/file_system/impl/CReadBuffer.h"
#include "kernel/file_system/impl/CReadFile.h"
#include "kernel/file_system/impl/CReadMemory.h"
#include "kernel/file_system/impl/CWriteBuffer.h"
#include "kernel/file_system/impl/CWriteFile.h"
#include "kernel/file_system/impl/CWriteMemory.h"
#include "os/os.h"

// The file system may outlive the log at teardown: its lines go through the safe log calls.
namespace zant::kernel_impl {

namespace {

// The first snprintf only measures, the second writes; its terminator falls on the string's own
// closing zero, hence size() + 1. A failed measurement gives an empty string.
std::string WithName(const char* format, const char* name) {
  const int length = std::snprintf(nullptr, 0, format, name);
  std::string text(length > 0 ? length : 0, '\0');
  std::snprintf(text.data(), text.size() + 1, format, name);
  return text;
}

// Counterpart of the malloc in ReadEntry, in the form CReadMemory expects for its release
// function.
void FreeBlock(const void* block) { std::free(const_cast<void*>(block)); }

}  // namespace

CPakFileSystem::CPakFileSystem(const char* pak_name, int folder_mode, const char* key_text) {
  log::Trace("File system (pak) creating...");
  // The folder has to change before Open, because a relative pak name is resolved against the
  // current folder.
  if (folder_mode == 0 || folder_mode == 1) os::io->SetCurrentFolder(os::io->GetExecFolder().c_str());
  Open(pak_name, key_text && *key_text ? key_text : kPakDefaultKeyText);
}

CPakFileSystem::~CPakFileSystem() {
  log::Trace("File system (pak) destroying...");
  if (_pak && !os::io->CloseFile(_pak)) log::Warning("File system: pak file close failure.");
}

core::singleton_ptr<IFileSystem> CPakFileSystem::GetFileSystem() {
  return core::singleton_ptr<IFileSystem>(this, AliveFlag());
}

// Without a name or an openable file the system goes on with an empty directory, and lookups fall
// through to the disk. Once a file is open, the signature, the version and the directory position
// are read in turn from offsets 0, 4 and 8, and the first check that fails picks the message.
void CPakFileSystem::Open(const char* pak_name, const std::string& key_text) {
  const bool named = pak_name && *pak_name;
  if (named) _pak = os::io->OpenFile(pak_name, "rb");
  if (!_pak) {
    log::Message("File system: pak file %s not found, work without it.", named ? pak_name : "(none)");
    return;
  }
  // If the seek fails _pak_size stays 0, and the bounds check in UnpackPakDirectory then rejects
  // the directory.
  if (os::io->Seek(_pak, 0, 2)) _pak_size = static_cast<uint64_t>(std::max(0L, os::io->Tell(_pak)));

  const char* failure = nullptr;
  uint8_t header[kPakHeaderSize];
  if (!ReadAt(0, header, 4) || GetLe32(header) != kPakMagic)
    failure = "File system: pak file %s is not valid pak.";
  else if (!ReadAt(4, header + 4, 4) || GetLe32(header + 4) != kPakVersion)
    failure = "File system: pak file %s has invalid version.";
  else if (!ReadAt(8, header + 8, 4) || !LoadDirectory(GetLe32(header + 8), key_text))
    failure = "File system: pak file %s is corrupted.";
  if (!failure) return;

  os::io->CloseFile(_pak);
  _pak = nullptr;
  // Parsing adds entries one at a time, so a directory that fails halfway has already left some
  // here.
  _directory.clear();
  ZANT_CRASH(WithName(failure, pak_name));
}

// Names are stored exactly as the archive holds them, while Find searches for the PakKey form; an
// entry is reachable only if its stored name is already lower case with forward slashes. On a
// duplicate name emplace keeps the first entry.
bool CPakFileSystem::LoadDirectory(uint32_t dir_position, const std::string& key_text) {
  std::vector<uint8_t> directory;
  const auto read_at = [this](uint64_t position, void* out, size_t count) { return ReadAt(position, out, count); };
  if (!UnpackPakDirectory(read_at, _pak_size, dir_position, PakPassword(key_text), _cipher, _scratch, directory))
    return false;
  return ParsePakDirectory(directory.data(), static_cast<uint32_t>(directory.size()),
                           [this](const char* key, const PakEntry& entry) { _directory.emplace(key, entry); });
}

// A short read counts as failure, so callers never work on a partly filled field.
bool CPakFileSystem::ReadAt(uint64_t position, void* out, size_t count) {
  return os::io->Seek(_pak, static_cast<long>(position), 0) &&
         os::io->ReadFile(out, 1, static_cast<unsigned>(count), _pak) == count;
}

// The returned pointer leads into _directory, which does not change after construction. With an
// empty directory the call returns early and _key keeps its previous value.
const PakEntry* CPakFileSystem::Find(const char* name) {
  if (_directory.empty()) return nullptr;
  _key = PakKey(name);
  const auto found = _directory.find(_key);
  return found == _directory.end() ? nullptr : &found->second;
}

bool CPakFileSystem::IsFileExist(const char* name) {
  if (!name || !*name) {
    log::Warning("File system: fail check file existence - empty file name.");
    return false;
  }
  return Find(name) || os::io->FileExists(name);
}

bool CPakFileSystem::IsFilePacked(const char* name) {
  if (!name || !*name) {
    log::Warning("File system: fail check file is packed - empty file name.");
    return false;
  }
  return Find(name) != nullptr;
}

bool CPakFileSystem::ResetFile(const char* name) {
  if (!name || !*name) {
    log::Warning("File system: fail reset file - empty file name.");
    return false;
  }
  // A packed name is refused because ReadFile would go on answering from the archive and never
  // show the disk file.
  if (Find(name)) {
    log::Warning("File system: fail reset file %s - file in pak.", name);
    return false;
  }
  // Opening with "wb" creates the file or empties an existing one, so closing it at once leaves it
  // with zero length.
  std::FILE* file = os::io->OpenFile(name, "wb");
  if (!file || !os::io->CloseFile(file)) {
    log::Warning("File system: fail reset file %s in disk.", name);
    return false;
  }
  return true;
}

read_data_ptr CPakFileSystem::ReadFile(const char* name) {
  if (!name || !*name) {
    log::Warning("File system : fail read file - empty file name.");
    return nullptr;
  }
  if (const PakEntry* entry = Find(name)) return ReadEntry(*entry);
  return ReadDisk(name);
}

// An entry is a cipher header followed by its data, with the key stream running on from one into
// the other. Compressed data passes through _scratch and is inflated into the block; plain data is
// read straight into it. Each failure logs a warning and answers null.
read_data_ptr CPakFileSystem::ReadEntry(const PakEntry& entry) {
  const char* key = _key.c_str();
  // An empty entry is a valid stream over no data, distinct from the null that means failure, and
  // needs no archive access.
  if (entry.size == 0) return read_data_ptr(new (std::nothrow) CReadMemory(nullptr, 0, nullptr));

  // Every length is checked against the archive before anything is allocated or read.
  const bool compressed = entry.compressed != 0;
  // packed_size includes the cipher header, size does not. If packed_size is smaller than the
  // header this subtraction wraps, and the first test below rejects the entry before data_length
  // is used.
  const uint64_t data_length = compressed ? uint64_t{entry.packed_size} - kPakCipherHeaderSize : entry.size;
  if ((compressed && entry.packed_size < kPakCipherHeaderSize) ||
      uint64_t{entry.offset} + kPakCipherHeaderSize + data_length > _pak_size ||
      (compressed && entry.size > PakUnpackCeiling(data_length))) {
    log::Warning("File system: error read file %s from pak.", key);
    return nullptr;
  }
  if (!os::io->Seek(_pak, static_cast<long>(entry.offset), 0)) {
    log::Warning("File system: error seek file %s in pak.", key);
    return nullptr;
  }
  uint8_t header[kPakCipherHeaderSize];
  if (os::io->ReadFile(header, 1, sizeof header, _pak) != sizeof header) {
    log::Warning("File system: error read file %s from pak.", key);
    return nullptr;
  }
  // The password comes from the entry's own normalised name, so entries can be read in any order,
  // each with a fresh key stream.
  _cipher.Begin(PakPassword(_key));
  _cipher.Decipher(header, sizeof header);
  // The last four header bytes read here tell how many leading data bytes are enciphered; the rest
  // is stored as it is. The value is known only after the header is deciphered.
  const uint32_t enciphered = GetLe32(header + 12);
  if (enciphered > data_length) {
    log::Warning("File system: error read file %s from pak.", key);
    return nullptr;
  }

  void* block = std::malloc(entry.size);
  if (compressed && block) {
    try {
      // A failed resize throws while malloc answers null; the handler turns both into the single
      // null check below. The vector keeps its capacity, so later entries of similar size need no
      // new allocation.
      _scratch.resize(data_length);
    } catch (const std::bad_alloc&) {
      std::free(block);
      block = nullptr;
    }
  }
  if (!block) {
    log::Warning("File system: error read file %s from pak - no memory.", key);
    return nullptr;
  }
  uint8_t* target = compressed ? _scratch.data() : static_cast<uint8_t*>(block);
  if (os::io->ReadFile(target, 1, static_cast<unsigned>(data_length), _pak) != data_length) {
    std::free(block);
    log::Warning("File system: error read file %s from pak.", key);
    return nullptr;
  }
  // No Begin may come between the header and this call, since the data continues the header's key
  // stream.
  _cipher.Decipher(target, enciphered);
  if (compressed) {
    // uncompress takes the room available in unpacked and returns the length produced there; a
    // stream shorter than entry.size is an error too.
    uLongf unpacked = entry.size;
    if (uncompress(static_cast<Bytef*>(block), &unpacked, target, static_cast<uLong>(data_length)) != Z_OK ||
        unpacked != entry.size) {
      std::free(block);
      log::Warning("File system: error unpacking file %s.", key);
      return nullptr;
    }
  }
  // From here the stream owns the block and frees it through FreeBlock; until this point every
  // failing path has to free it by hand.
  CReadMemory* stream = new (std::nothrow) CReadMemory(block, entry.size, FreeBlock);
  if (!stream) {
    std::free(block);
    log::Warning("File system: error read file %s from pak - error when opening.", key);
    return nullptr;
  }
  return read_data_ptr(stream);
}

read_data_ptr CPakFileSystem::ReadDisk(const char* name) {
  core::ref_ptr<CReadFile> file(new (std::nothrow) CReadFile(name));
  if (file && file->IsOpen()) return read_data_ptr(file.get());
  // The existence check only selects the warning; the result is null either way.
  if (!IsFileExist(name))
    log::Warning("File system: fail read file %s from disk - file does not exist.", name);
  else
    log::Warning("File system: fail read file %s from disk - error when opening.", name);
  return nullptr;
}

read_data_ptr CPakFileSystem::ReadBuffer(const core::ref_ptr<core::buffer>& buffer) {
  if (!buffer) {
    log::Warning("File system: fail read from buffer - error when opening.");
    return nullptr;
  }
  return read_data_ptr(new CReadBuffer(buffer));
}

// When data is null the release function is not called.
read_data_ptr CPakFileSystem::ReadMemory(const void* data, unsigned size, read_release release) {
  if (!data) {
    log::Warning("File system: fail read from memory - error when opening.");
    return nullptr;
  }
  return read_data_ptr(new CReadMemory(data, size, release));
}

write_data_ptr CPakFileSystem::WriteFile(const char* name, bool append) {
  if (!name || !*name) {
    log::Warning("File system: fail write file - empty file name.");
    return nullptr;
  }
  // The archive is read-only here, and a disk copy under a packed name would stay hidden behind
  // the entry.
  if (Find(name)) {
    log::Warning("File system: fail write file %s to pak - not supported.", name);
    return nullptr;
  }
  core::ref_ptr<CWriteFile> file(new CWriteFile(name, append));
  if (file->IsOpen()) return write_data_ptr(file.get());
  log::Warning("File system: fail write file %s to disk - error when opening.", name);
  return nullptr;
}

write_data_ptr CPakFileSystem::WriteBuffer(const core::ref_ptr<core::buffer>& buffer) {
  if (!buffer) {
    log::Warning("File system: fail write to buffer - error when opening.");
    return nullptr;
  }
  return write_data_ptr(new CWriteBuffer(buffer));
}

write_data_ptr CPakFileSystem::WriteMemory(void* data, unsigned size, unsigned capacity) {
  if (!data) {
    log::Warning("File system: fail write to memory - error when opening.");
    return nullptr;
  }
  return write_data_ptr(new CWriteMemory(data, size, capacity));
}

core::singleton_ptr<IFileSystemManager> CreatePakFileSystem(const char* pak_name, int folder_mode,
                                                            const char* key_text) {
  return CPakFileSystem::Create<IFileSystemManager>(pak_name, folder_mode, key_text);
}

}  // namespace zant::kernel_impl
