/*
 * Stands in for the desktop in tests: file calls pass to _files and touch the real disk, while
 * message boxes and shell opens are recorded for the test to read back. Answers about the user's
 * folders and the drive come from values the test sets beforehand.
 */
#include "platform/os/headless/CHeadlessOs.h"

#include "platform/os/MessageBoxRules.h"
#include "platform/os/posix/UserFolders.h"

namespace zant::platform {

void CHeadlessOs::ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) {
  // MessageBoxMayBlock is not asked here, so the call returns without waiting even where a display
  // exists.
  _boxes.push_back({icon, caption, text});
  WriteMessageBoxLine(caption, text);
}

std::FILE* CHeadlessOs::OpenFile(const std::string& path, const std::string& mode) {
  return _files.OpenFile(path, mode);
}
bool CHeadlessOs::DeleteFile(const std::string& path) { return _files.DeleteFile(path); }
bool CHeadlessOs::RenameFile(const std::string& from, const std::string& to) { return _files.RenameFile(from, to); }
bool CHeadlessOs::Exists(const std::string& path) { return _files.Exists(path); }
bool CHeadlessOs::IsFolder(const std::string& path) { return _files.IsFolder(path); }
MakeFolderResult CHeadlessOs::MakeFolder(const std::string& path) { return _files.MakeFolder(path); }
bool CHeadlessOs::RemoveFolder(const std::string& path) { return _files.RemoveFolder(path); }

bool CHeadlessOs::IsWritableFolder(const std::string& path) {
  // Resolving and trimming first lets "/tmp/a/" match the entry "/tmp/a"; the entries themselves
  // are compared exactly as the test gave them.
  if (_unwritable.count(WithoutTrailingSlash(_files.Resolve(path))) != 0) return false;
  return _files.IsWritableFolder(path);
}

// An injected fault is held by _files, so it needs no check here.
bool CHeadlessOs::ReplaceFile(const std::string& path, const void* data, std::size_t size, unsigned create_mode) {
  return _files.ReplaceFile(path, data, size, create_mode);
}
bool CHeadlessOs::SetCurrentFolder(const std::string& path) { return _files.SetCurrentFolder(path); }
std::string CHeadlessOs::GetCurrentFolder() { return _files.GetCurrentFolder(); }

std::string CHeadlessOs::GetWorkFolder() { return EnsureFolder(_work_folder, 0700); }
std::string CHeadlessOs::GetDocsFolder() { return EnsureFolder(_docs_folder, 0777); }

bool CHeadlessOs::IsRemovableDrive(const std::string&) { return _removable; }

bool CHeadlessOs::ShellOpen(const std::string& target) {
  _shell_opens.push_back(target);
  return true;
}

}  // namespace zant::platform
