/*
 * Backs file reads with strings. ReadFile notes the requested name, then hands out a stream over
 * its own copy of the contents, so later edits of the map do not reach a stream already open.
 */
#include "support/MemoryFileSystem.h"

#include <algorithm>
#include <cstring>

#include "kernel/kernel.h"

namespace zant::test {

bool StringReadData::Seek(long offset, int origin) {
  const long base = origin == sys::seek_begin ? 0 : origin == sys::seek_current ? long(_position) : long(_text.size());
  const long target = base + offset;
  // A target equal to the size is allowed and leaves nothing to read.
  if (target < 0 || target > long(_text.size())) return false;
  _position = static_cast<unsigned>(target);
  return true;
}

unsigned StringReadData::Read(void* destination, unsigned count) {
  // Seek and Read keep the position within the text, so this subtraction cannot wrap.
  const unsigned copied = std::min<unsigned>(count, static_cast<unsigned>(_text.size()) - _position);
  std::memcpy(destination, _text.data() + _position, copied);
  _position += copied;
  return copied;
}

unsigned StringWriteData::Write(const void* source, unsigned count) {
  const size_t room = capacity > text.size() ? capacity - text.size() : 0;
  const unsigned written = static_cast<unsigned>(std::min<size_t>(count, room));
  text.append(static_cast<const char*>(source), written);
  return written;
}

read_data_ptr MemoryFileSystem::ReadFile(const char* name) {
  reads.push_back(name ? name : "(null)");
  const auto found = name ? files.find(name) : files.end();
  if (found == files.end()) return nullptr;
  return read_data_ptr(new StringReadData(found->second));
}

ScopedMemoryFileSystem::ScopedMemoryFileSystem() { kernel::fs.Set(core::singleton_ptr<IFileSystem>(&_fs, &_alive)); }

ScopedMemoryFileSystem::~ScopedMemoryFileSystem() {
  // The published pointer was given this flag's address, so the flag drops first, while _fs still
  // exists.
  _alive = false;
  kernel::fs.Reset();
}

}  // namespace zant::test
