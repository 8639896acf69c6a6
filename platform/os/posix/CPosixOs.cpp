#include "platform/os/posix/CPosixOs.h"

#include <SDL.h>

#include <cerrno>
#include <ctime>

#include "platform/os/MessageBoxRules.h"

namespace zant::platform {
namespace {

Uint32 SdlIcon(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Information: return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
  }
  return SDL_MESSAGEBOX_ERROR;
}

}  // namespace

uint32_t CPosixOs::WrappingMs(int64_t seconds, int64_t nanoseconds) {
  const uint64_t ms = static_cast<uint64_t>(seconds) * 1000u + static_cast<uint64_t>(nanoseconds / 1000000);
  return static_cast<uint32_t>(ms);
}

uint32_t CPosixOs::NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return WrappingMs(now.tv_sec, now.tv_nsec);
}

void CPosixOs::SleepMs(uint32_t ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A signal cuts nanosleep short; sleep out the rest.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void CPosixOs::ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) {
  if (MessageBoxMayBlock(MessageBoxEnvironment::FromProcess()) &&
      SDL_ShowSimpleMessageBox(SdlIcon(icon), caption.c_str(), text.c_str(), nullptr) == 0) {
    return;
  }
  WriteMessageBoxLine(caption, text);
}

// Not yet implemented: every primitive answers failure.
LocalTime CPosixOs::GetLocalTime() { return {}; }
std::FILE* CPosixOs::OpenFile(const std::string&, const std::string&) { return nullptr; }
bool CPosixOs::DeleteFile(const std::string&) { return false; }
bool CPosixOs::RenameFile(const std::string&, const std::string&) { return false; }
bool CPosixOs::Exists(const std::string&) { return false; }
bool CPosixOs::IsFolder(const std::string&) { return false; }
MakeFolderResult CPosixOs::MakeFolder(const std::string&) { return MakeFolderResult::Failed; }
bool CPosixOs::RemoveFolder(const std::string&) { return false; }
bool CPosixOs::IsWritableFolder(const std::string&) { return false; }
bool CPosixOs::ReplaceFile(const std::string&, const void*, std::size_t) { return false; }
bool CPosixOs::SetCurrentFolder(const std::string&) { return false; }
std::string CPosixOs::GetCurrentFolder() { return {}; }
std::string CPosixOs::GetExecFolder() { return {}; }
std::string CPosixOs::GetAppsFolder() { return {}; }
std::string CPosixOs::GetWorkFolder() { return {}; }
std::string CPosixOs::GetDocsFolder() { return {}; }
bool CPosixOs::IsRemovableDrive(const std::string&) { return false; }
bool CPosixOs::ShellOpen(const std::string&) { return false; }

}  // namespace zant::platform
