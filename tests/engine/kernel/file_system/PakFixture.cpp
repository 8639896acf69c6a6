/*
 * Puts an archive image on disk, mounts it through CreatePakFileSystem and reads streams back,
 * with _manager holding the single current mount.
 */
#include "PakFixture.h"

#include <cstring>

namespace zant::test {

IFileSystem& PakFixture::Mount(const std::vector<uint8_t>& image, const char* key_text) {
  WriteBytes(PakPath(), image);
  return MountName(PakPath().c_str(), key_text);
}

IFileSystem& PakFixture::MountName(const char* pak_name, const char* key_text) {
  Unmount();
  _manager = kernel_impl::CreatePakFileSystem(pak_name, 2, key_text);
  return *_manager->GetFileSystem().ptr;
}

void PakFixture::Unmount() {
  // Also the state after a mount that threw, so the destructor can call this at any time.
  if (_manager.IsEmpty()) return;
  _manager->Destroy();
  _manager = {};
}

std::vector<uint8_t> PakFixture::Contents(const read_data_ptr& stream) {
  std::vector<uint8_t> bytes(stream->GetSize());
  EXPECT_EQ(stream->Read(bytes.data(), stream->GetSize()), stream->GetSize());
  // memcmp must not get the null pointer an empty vector may give.
  if (!bytes.empty()) {
    EXPECT_EQ(std::memcmp(stream->GetData(), bytes.data(), bytes.size()), 0);
  }
  return bytes;
}

}  // namespace zant::test
