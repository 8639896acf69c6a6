/*
 * Passes reads on to the real file system and records successful names in one list shared by the
 * whole process.
 */
#include "NotingFileSystem.h"

namespace zant::bench {

namespace {

std::vector<std::string>* g_noted_names = nullptr;

}  // namespace

NotingFileSystem::NotingFileSystem(core::singleton_ptr<kernel_impl::IFileSystemManager> inner)
    : _inner(inner), _fs(inner->GetFileSystem().ptr) {}

// _fs belongs to the inner manager, so that manager must live until here.
NotingFileSystem::~NotingFileSystem() { _inner->Destroy(); }

void NotingFileSystem::NoteInto(std::vector<std::string>* names) { g_noted_names = names; }

read_data_ptr NotingFileSystem::ReadFile(const char* name) {
  read_data_ptr stream = _fs->ReadFile(name);
  if (stream && g_noted_names != nullptr && name != nullptr) g_noted_names->push_back(name);
  return stream;
}

}  // namespace zant::bench
