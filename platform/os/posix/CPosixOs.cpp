/*
 * Answers requests to the operating system with the POSIX, SDL and /proc calls behind them. File
 * and folder requests go to one shared file layer, so its cached listings learn of the changes
 * made here, and opening a target goes to the process launcher. Pacing and sleeping use the
 * monotonic clock, which does not jump when the date is set; calendar time comes from the
 * real-time clock. A message box that may not be shown, or that SDL fails to show, becomes a
 * written line.
 */
#include "platform/os/posix/CPosixOs.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/os/MessageBoxRules.h"
#include "platform/os/MountInfoParser.h"
#include "platform/os/posix/UserFolders.h"

namespace zant::platform {
namespace {

Uint32 SdlIcon(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Information:
      return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::Warning:
      return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Error:
      return SDL_MESSAGEBOX_ERROR;
  }
  // Reached only by a value outside the enum. With no default label, the compiler can warn of an
  // icon added there but not here.
  return SDL_MESSAGEBOX_ERROR;
}

}  // namespace

uint32_t CPosixOs::WrappingMs(int64_t seconds, int64_t nanoseconds) {
  // Summed in 64 bits and cut only on return, so the count wraps after 2^32 ms, about 49.7 days:
  // 4294967 s and 296000000 ns give 0. Unsigned subtraction of two readings stays right across one
  // wrap.
  const uint64_t ms = static_cast<uint64_t>(seconds) * 1000u + static_cast<uint64_t>(nanoseconds / 1000000);
  return static_cast<uint32_t>(ms);
}

uint32_t CPosixOs::NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return WrappingMs(now.tv_sec, now.tv_nsec);
}

void CPosixOs::SleepMs(uint32_t ms) {
  // tv_nsec has to stay below a whole second: 1500 ms becomes 1 s and 500000000 ns.
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A signal cuts nanosleep short; sleep out the rest.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

uint64_t CPosixOs::NowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The same clock as SleepUntilUs, so a deadline is a reading plus a wait. The 32-bit NowMs
  // cannot serve for this once it has wrapped.
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec / 1000);
}

bool CPosixOs::SleepUntilUs(uint64_t deadline_us) {
  const timespec deadline{static_cast<time_t>(deadline_us / 1000000u),
                          static_cast<long>(deadline_us % 1000000u) * 1000L};
  // An absolute deadline: a signal's interruption is simply slept again, never longer.
  int error = 0;
  // clock_nanosleep returns its error and does not set errno. A deadline already past returns at
  // once and counts as success.
  while ((error = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr)) == EINTR) {}
  return error == 0;
}

void CPosixOs::ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) {
  if (MessageBoxMayBlock(MessageBoxEnvironment::FromProcess()) &&
      SDL_ShowSimpleMessageBox(SdlIcon(icon), caption.c_str(), text.c_str(), nullptr) == 0) {
    return;
  }
  WriteMessageBoxLine(caption, text);
}

LocalTime CPosixOs::ToLocalTime(int64_t seconds, int64_t nanoseconds) {
  const time_t whole = static_cast<time_t>(seconds);
  tm parts{};
  if (localtime_r(&whole, &parts) == nullptr) return {};
  LocalTime time;
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024. The weekday needs
  // no shift and starts at 0 for Sunday.
  time.year = parts.tm_year + 1900;
  time.month = parts.tm_mon + 1;
  time.day_of_week = parts.tm_wday;
  time.day = parts.tm_mday;
  time.hour = parts.tm_hour;
  time.minute = parts.tm_min;
  time.second = parts.tm_sec;
  // The nanoseconds are the part below a second, so this gives 0 to 999.
  time.milliseconds = static_cast<int>(nanoseconds / 1000000);
  return time;
}

LocalTime CPosixOs::GetLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return ToLocalTime(now.tv_sec, now.tv_nsec);
}

std::FILE* CPosixOs::OpenFile(const std::string& path, const std::string& mode) { return _files.OpenFile(path, mode); }
bool CPosixOs::DeleteFile(const std::string& path) { return _files.DeleteFile(path); }
bool CPosixOs::RenameFile(const std::string& from, const std::string& to) { return _files.RenameFile(from, to); }
bool CPosixOs::Exists(const std::string& path) { return _files.Exists(path); }
bool CPosixOs::IsFolder(const std::string& path) { return _files.IsFolder(path); }
MakeFolderResult CPosixOs::MakeFolder(const std::string& path) { return _files.MakeFolder(path); }
bool CPosixOs::RemoveFolder(const std::string& path) { return _files.RemoveFolder(path); }
bool CPosixOs::IsWritableFolder(const std::string& path) { return _files.IsWritableFolder(path); }
bool CPosixOs::ReplaceFile(const std::string& path, const void* data, std::size_t size, unsigned create_mode) {
  return _files.ReplaceFile(path, data, size, create_mode);
}
// Going through the file layer, and not straight to chdir, makes the resolver forget listings and
// the folder it remembered.
bool CPosixOs::SetCurrentFolder(const std::string& path) { return _files.SetCurrentFolder(path); }
std::string CPosixOs::GetCurrentFolder() { return _files.GetCurrentFolder(); }

std::string CPosixOs::GetExecFolder() { return ExecFolder(); }
std::string CPosixOs::GetAppsFolder() { return AppsFolder(); }
// Private to the user, as the XDG rules ask of the data home.
std::string CPosixOs::GetWorkFolder() { return EnsureFolder(DataHomeFolder(), 0700); }
// The umask cuts the 0777 down for a folder made here. The result is empty if the folder cannot be
// made.
std::string CPosixOs::GetDocsFolder() { return EnsureFolder(DocumentsFolder(), 0777); }

bool CPosixOs::IsRemovableDrive(const std::string& path) {
  if (path.empty()) return false;
  std::string where = _files.Resolve(path);
  // Mount points are listed as absolute paths, so a relative path gets the current folder in
  // front.
  if (where[0] != '/') where = _files.GetCurrentFolder() + "/" + where;
  // Through links to where the data really lies.
  if (char* real = realpath(where.c_str(), nullptr)) {
    where = real;
    // realpath allocates its result with malloc. When it fails, as for a path that does not exist,
    // the path stays as it was.
    std::free(real);
  }
  std::FILE* file = std::fopen("/proc/self/mountinfo", "re");
  if (file == nullptr) return false;
  std::string text;
  // Files under /proc report no useful size, so the text is gathered in chunks until the end.
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  std::fclose(file);
  return IsOnRemovableDrive(text, where);
}

bool CPosixOs::ShellOpen(const std::string& target) {
  if (target.empty()) return false;
  // The target is one argument and no shell sees it, so spaces and quotes need no escaping. True
  // means that xdg-open started, not that it opened the target.
  return _launcher.Launch({"xdg-open", target});
}

}  // namespace zant::platform
