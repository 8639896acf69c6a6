/*
 * Carries out file operations with POSIX and standard library calls, and answers the rest from
 * public fields or constants. Each method here appends to calls before it does anything else, so
 * failed attempts are recorded too. The fields are read at the time of the call, which lets a test
 * change an answer between two calls.
 */
#include "engine/os/FakePlatformOs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/os/posix/CPosixFiles.h"

namespace zant::test {

void FakePlatformOs::ShowMessageBox(platform::MessageBoxIcon icon, const std::string& caption,
                                    const std::string& text) {
  calls.push_back("ShowMessageBox " + caption);
  boxes.push_back({icon, caption, text});
}

std::FILE* FakePlatformOs::OpenFile(const std::string& path, const std::string& mode) {
  calls.push_back("OpenFile " + path);
  return std::fopen(path.c_str(), mode.c_str());
}

bool FakePlatformOs::DeleteFile(const std::string& path) {
  calls.push_back("DeleteFile " + path);
  return unlink(path.c_str()) == 0;
}

bool FakePlatformOs::RenameFile(const std::string& from, const std::string& to) {
  // Only the source is recorded, not the destination.
  calls.push_back("RenameFile " + from);
  struct stat info;
  // POSIX rename would silently replace an existing file, so a taken destination is refused first.
  if (stat(to.c_str(), &info) == 0) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string FakePlatformOs::ResolvePath(const std::string& path) {
  calls.push_back("ResolvePath " + path);
  return path;
}

bool FakePlatformOs::Exists(const std::string& path) {
  calls.push_back("Exists " + path);
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool FakePlatformOs::IsFolder(const std::string& path) {
  calls.push_back("IsFolder " + path);
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

platform::MakeFolderResult FakePlatformOs::MakeFolder(const std::string& path) {
  calls.push_back("MakeFolder " + path);
  // Recorded before the attempt, so folders that already exist or cannot be made are listed as
  // well.
  made.push_back(path);
  if (mkdir(path.c_str(), 0755) == 0) return platform::MakeFolderResult::Created;
  // mkdir also reports EEXIST when the path is a plain file, so AlreadyExists does not promise a
  // folder.
  return errno == EEXIST ? platform::MakeFolderResult::AlreadyExists : platform::MakeFolderResult::Failed;
}

bool FakePlatformOs::RemoveFolder(const std::string& path) {
  calls.push_back("RemoveFolder " + path);
  // rmdir removes only an empty folder.
  return rmdir(path.c_str()) == 0;
}

bool FakePlatformOs::ListFiles(const std::string& folder, std::vector<std::string>& names) {
  calls.push_back("ListFiles " + folder);
  names.clear();
  return platform::CPosixFiles::ListRegularFiles(folder, names);
}

bool FakePlatformOs::IsWritableFolder(const std::string& path) {
  calls.push_back("IsWritableFolder " + path);
  struct stat info;
  // Real permissions are not consulted. The path must match an entry of not_writable exactly, so
  // the same folder with a trailing slash would not be found there.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && not_writable.count(path) == 0;
}

bool FakePlatformOs::ReplaceFile(const std::string& path, const void* data, std::size_t size,
                                 unsigned /*create_mode*/) {
  calls.push_back("ReplaceFile " + path);
  // Overwrites the file in place; a path that cannot be opened leaves the stream failed, and the
  // answer is false.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(file);
}

bool FakePlatformOs::SetCurrentFolder(const std::string& path) {
  calls.push_back("SetCurrentFolder " + path);
  return false;  // tests never move the test binary's working folder
}

std::string FakePlatformOs::GetCurrentFolder() {
  calls.push_back("GetCurrentFolder");
  return "/";
}

std::string FakePlatformOs::GetExecFolder() {
  calls.push_back("GetExecFolder");
  return exec_folder;
}

std::string FakePlatformOs::GetAppsFolder() {
  calls.push_back("GetAppsFolder");
  return apps_folder;
}

std::string FakePlatformOs::GetWorkFolder() {
  calls.push_back("GetWorkFolder");
  return work_folder;
}

std::string FakePlatformOs::GetDocsFolder() {
  calls.push_back("GetDocsFolder");
  return docs_folder;
}

bool FakePlatformOs::IsRemovableDrive(const std::string& path) {
  calls.push_back("IsRemovableDrive " + path);
  return removable;
}

bool FakePlatformOs::ShellOpen(const std::string& target) {
  calls.push_back("ShellOpen " + target);
  // Nothing is launched. The target is kept even when shell_result is false, so a test can tell a
  // failed launch from a refused one.
  shell_opens.push_back(target);
  return shell_result;
}

}  // namespace zant::test
