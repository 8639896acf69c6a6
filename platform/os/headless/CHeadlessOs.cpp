#include "platform/os/headless/CHeadlessOs.h"

#include "platform/os/MessageBoxRules.h"

namespace zant::platform {

void CHeadlessOs::ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) {
  _boxes.push_back({icon, caption, text});
  WriteMessageBoxLine(caption, text);
}

// Not yet implemented: every primitive answers failure.
LocalTime CHeadlessOs::GetLocalTime() { return {}; }
std::FILE* CHeadlessOs::OpenFile(const std::string&, const std::string&) { return nullptr; }
bool CHeadlessOs::DeleteFile(const std::string&) { return false; }
bool CHeadlessOs::RenameFile(const std::string&, const std::string&) { return false; }
bool CHeadlessOs::Exists(const std::string&) { return false; }
bool CHeadlessOs::IsFolder(const std::string&) { return false; }
MakeFolderResult CHeadlessOs::MakeFolder(const std::string&) { return MakeFolderResult::Failed; }
bool CHeadlessOs::RemoveFolder(const std::string&) { return false; }
bool CHeadlessOs::IsWritableFolder(const std::string&) { return false; }
bool CHeadlessOs::ReplaceFile(const std::string&, const void*, std::size_t) { return false; }
bool CHeadlessOs::SetCurrentFolder(const std::string&) { return false; }
std::string CHeadlessOs::GetCurrentFolder() { return {}; }
std::string CHeadlessOs::GetExecFolder() { return {}; }
std::string CHeadlessOs::GetAppsFolder() { return {}; }
std::string CHeadlessOs::GetWorkFolder() { return {}; }
std::string CHeadlessOs::GetDocsFolder() { return {}; }
bool CHeadlessOs::IsRemovableDrive(const std::string&) { return false; }
bool CHeadlessOs::ShellOpen(const std::string&) { return false; }

}  // namespace zant::platform
