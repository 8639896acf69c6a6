/*
 * Implements the OS service interfaces in one object: files and folders, opening addresses and
 * paths, local time, messages and the mouse. Path and folder calls check their arguments and go on
 * to the platform object, while work on an open stream goes straight to the C library. The
 * installation, work and document folders are fetched once and cached. The provider's getters hand
 * out this same object under different interfaces, each with its alive flag, and CreateOsServices
 * builds it as a singleton that owns the platform object.
 */
#include "os/services/impl/CWin32Services.h"

#include <cctype>
#include <cstring>

#include "core/failure.h"
#include "core/utf8.h"
#include "kernel/SafeLog.h"
#include "platform/Backends.h"
#include "platform/os/MessageBoxRules.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::os_impl {

namespace {

constexpr size_t kMaxUrlLength = 2048;
// How much of a refused target the warning shows.
constexpr size_t kShownTargetLength = 80;

bool Empty(const char* path) { return path == nullptr || *path == '\0'; }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Only text is lowered, so prefix must be written in small letters. The cast is needed because
// tolower is undefined for negative values, which a signed char gives for bytes above 0x7F.
bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  if (text.size() < length) return false;
  for (size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The parameter is unsigned so that UTF-8 bytes from 0x80 up are not negative and thus counted as
// control characters.
bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// A refused target as the log may show it: cut, with blanks and control characters
// replaced, so the warning stays one readable line.
std::string ShownTarget(const std::string& target) {
  std::string shown = target.substr(0, kShownTargetLength);
  for (char& c : shown)
    if (IsBlankOrControl(static_cast<unsigned char>(c)) && c != ' ') c = '?';
  if (target.size() > kShownTargetLength) shown += "...";
  return shown;
}

// Why target may not be opened as a web address; null when it may.
const char* UrlRefusal(const std::string& target) {
  if (target.size() > kMaxUrlLength) return "longer than 2048 bytes";
  size_t rest = 0;
  if (StartsWithIgnoringCase(target, "http://"))
    rest = 7;
  else if (StartsWithIgnoringCase(target, "https://"))
    rest = 8;
  else
    return "not an http or https address";
  if (target.size() == rest) return "no host after the scheme";
  for (char c : target)
    if (IsBlankOrControl(static_cast<unsigned char>(c))) return "it holds a blank or a control character";
  return nullptr;
}

void WarnRefused(const std::string& target, const char* reason) {
  log::Warning("Refusing to open '%s': %s.", ShownTarget(target).c_str(), reason);
}

// The cast is unchecked, so a handle must have been made from an IPlatformWindow pointer.
platform::IPlatformWindow* AsWindow(window_handle window) { return static_cast<platform::IPlatformWindow*>(window); }

}  // namespace

CWin32Services::CWin32Services(std::unique_ptr<platform::IPlatformOs> platform, bool message_boxes)
    : _platform(std::move(platform)), _message_boxes(message_boxes) {
  log::Trace("OS services creating...");
}

CWin32Services::~CWin32Services() { log::Trace("OS services destroying..."); }

// --- IOsIo

bool CWin32Services::FileExists(const char* path) { return !Empty(path) && _platform->Exists(path); }

std::string CWin32Services::ResolvePath(const char* path) {
  return Empty(path) ? std::string() : _platform->ResolvePath(path);
}

// The caller owns the stream and gives it back through CloseFile; null means a missing argument or
// a failed open.
std::FILE* CWin32Services::OpenFile(const char* path, const char* mode) {
  if (Empty(path) || Empty(mode)) return nullptr;
  return _platform->OpenFile(path, mode);
}

// A null file counts as closed. After a false result the stream is gone all the same and must not
// be used or closed again.
bool CWin32Services::CloseFile(std::FILE* file) { return file == nullptr || std::fclose(file) == 0; }

// Returns whole items, not bytes: with size 4, count 10 and 18 bytes left the result is 4. A short
// count can mean the end of the file or an error.
unsigned CWin32Services::ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) {
  if (buffer == nullptr || file == nullptr) return 0;
  return static_cast<unsigned>(std::fread(buffer, size, count, file));
}

bool CWin32Services::WriteString(const char* text, std::FILE* file) {
  return text != nullptr && file != nullptr && std::fputs(text, file) >= 0;
}

// Counts whole items like ReadFile. The stream may buffer the data, so a full disk can show only
// when Flush or CloseFile returns false.
unsigned CWin32Services::WriteFile(const void* data, unsigned size, unsigned count, std::FILE* file) {
  if (data == nullptr || file == nullptr) return 0;
  return static_cast<unsigned>(std::fwrite(data, size, count, file));
}

bool CWin32Services::Seek(std::FILE* file, long offset, int origin) {
  return file != nullptr && std::fseek(file, offset, origin) == 0;
}

// A null file gives 0, the same as the start of a file, while a failing ftell gives -1.
long CWin32Services::Tell(std::FILE* file) { return file ? std::ftell(file) : 0; }

// A null file would flush every open stream.
bool CWin32Services::Flush(std::FILE* file) { return file != nullptr && std::fflush(file) == 0; }

bool CWin32Services::DeleteFile(const char* path) { return !Empty(path) && _platform->DeleteFile(path); }

bool CWin32Services::RenameFile(const char* from, const char* to) {
  return !Empty(from) && !Empty(to) && _platform->RenameFile(from, to);
}

bool CWin32Services::FolderExists(const char* path) { return !Empty(path) && _platform->Exists(path); }

// Creates folder below the existing base one level at a time: "/data" with "a//b" makes "/data/a",
// then "/data/a/b", and reports the latter. Separators in folder become '/', and one at its end
// stays in the reported name. An empty or null folder makes nothing and reports the base with its
// separator. On failure out_name is untouched, but levels already made remain.
bool CWin32Services::CreateFolder(const char* base, const char* folder, std::string* out_name) {
  if (Empty(base) || !FolderExists(base)) return false;
  std::string path = base;
  if (!IsSeparator(path.back())) path += '/';

  // A level is made when its separator is reached, or at the last character.
  auto make_level = [&]() {
    // Works on a copy, since path must keep its separator for the next level; the platform gets
    // the name without it, except for a lone "/".
    std::string level = path;
    while (level.size() > 1 && level.back() == '/') level.pop_back();
    return _platform->MakeFolder(level) != platform::MakeFolderResult::Failed;
  };

  const std::string rest = folder ? folder : "";
  size_t i = 0;
  while (i < rest.size()) {
    if (IsSeparator(rest[i])) {
      ++i;
      if (IsSeparator(path.back())) continue;  // runs collapse to one
      path += '/';
      if (!make_level()) return false;
      continue;
    }
    // Copies a whole UTF-8 character at a time. The length is cut to what is left, as a broken
    // sequence at the end would otherwise carry i past the size and the last level would not be
    // made.
    size_t length = core::utf8_lead_length(static_cast<unsigned char>(rest[i]));
    if (length > rest.size() - i) length = rest.size() - i;
    path.append(rest, i, length);
    i += length;
    if (i == rest.size() && !make_level()) return false;
  }
  if (out_name) *out_name = path;
  return true;
}

bool CWin32Services::RemoveFolder(const char* path) { return !Empty(path) && _platform->RemoveFolder(path); }

bool CWin32Services::IsFolderWritable(const char* path) {
  if (Empty(path) || !_platform->IsWritableFolder(path)) return false;
  // Nothing inside the installation is ever written to, whatever its permissions.
  const std::string& apps = GetAppsFolder();
  if (apps.empty()) return false;
  const size_t length = std::strlen(path);
  // A path shorter than the installation folder cannot lie inside it.
  if (length < apps.size()) return true;
  // The first byte that differs, letter case aside, settles that the path is outside; a path that
  // matches over the full length of apps is refused.
  for (size_t i = 0; i < apps.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[i])) != std::tolower(static_cast<unsigned char>(apps[i])))
      return true;
  return false;
}

// An empty cache means not fetched yet, so fetch, a pointer to one of the platform's getters, runs
// on the first call. Trailing separators are cut so that callers can append their own, but a root
// of one character stays. An empty answer goes to ZANT_CRASH with the getter's text. The reference
// returned is to the member, so it lasts as long as this object.
const std::string& CWin32Services::CachedFolder(std::string& cache, std::string (platform::IPlatformOs::*fetch)(),
                                                const char* failure_text) {
  if (!cache.empty()) return cache;
  std::string folder = ((*_platform).*fetch)();
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  if (folder.empty()) ZANT_CRASH(failure_text);
  cache = folder;
  return cache;
}

const std::string& CWin32Services::GetExecFolder() {
  return CachedFolder(_exec_folder, &platform::IPlatformOs::GetExecFolder,
                      "CWin32Services::GetExeFolder(): exe launched from strange place without any slash.");
}

const std::string& CWin32Services::GetAppsFolder() {
  return CachedFolder(_apps_folder, &platform::IPlatformOs::GetAppsFolder,
                      "CWin32Services::GetAppsFolder(): can't get path to program files.");
}

const std::string& CWin32Services::GetWorkFolder() {
  return CachedFolder(_work_folder, &platform::IPlatformOs::GetWorkFolder,
                      "CWin32Services::GetWorkFolder(): can't get path to application data.");
}

const std::string& CWin32Services::GetDocsFolder() {
  return CachedFolder(_docs_folder, &platform::IPlatformOs::GetDocsFolder,
                      "CWin32Services::GetWorkFolder(): can't get path to documtns data.");
}

bool CWin32Services::IsRemovableDrive(const char* path) { return !Empty(path) && _platform->IsRemovableDrive(path); }

bool CWin32Services::SetCurrentFolder(const char* path) { return !Empty(path) && _platform->SetCurrentFolder(path); }

std::string CWin32Services::GetCurrentFolder() { return _platform->GetCurrentFolder(); }

// Null data is accepted only with size 0, which stands for empty contents.
bool CWin32Services::ReplaceFile(const char* path, const void* data, unsigned size, unsigned create_mode) {
  if (Empty(path) || (data == nullptr && size != 0)) return false;
  return _platform->ReplaceFile(path, data, size, create_mode);
}

// --- IOsRun

// Targets come from settings, from what the player typed and from the network: only a
// web address goes to the desktop's handler, never a local file, a script or an option.
bool CWin32Services::OpenUrl(const std::string& target) {
  // An empty target fails without a warning, unlike the refusals below.
  if (target.empty()) return false;
  if (const char* reason = UrlRefusal(target)) {
    WarnRefused(target, reason);
    return false;
  }
  return _platform->ShellOpen(target);
}

// An absolute path cannot be taken for an option of the handler.
bool CWin32Services::OpenPath(const char* path) {
  if (Empty(path)) return false;
  if (path[0] != '/' || !_platform->Exists(path)) {
    WarnRefused(path, "not an existing file or folder given by an absolute path");
    return false;
  }
  return _platform->ShellOpen(path);
}

// --- IOsSys

void CWin32Services::GetLocalTime(SystemTime* time) {
  if (time == nullptr) return;
  // The clock is read once, so all fields belong to the same moment.
  const platform::LocalTime now = _platform->GetLocalTime();
  time->year = static_cast<uint16_t>(now.year);
  time->month = static_cast<uint16_t>(now.month);
  time->day_of_week = static_cast<uint16_t>(now.day_of_week);
  time->day = static_cast<uint16_t>(now.day);
  time->hour = static_cast<uint16_t>(now.hour);
  time->minute = static_cast<uint16_t>(now.minute);
  time->second = static_cast<uint16_t>(now.second);
  time->milliseconds = static_cast<uint16_t>(now.milliseconds);
}

// Without message boxes the text is written out as a line and kind is ignored. Otherwise kind 2
// shows the error icon and any other value the information icon. A null text or caption becomes an
// empty string.
void CWin32Services::ShowMessage(int kind, const char* text, const char* caption) {
  if (!_message_boxes) {
    platform::WriteMessageBoxLine(caption ? caption : "", text ? text : "");
    return;
  }
  _platform->ShowMessageBox(kind == 2 ? platform::MessageBoxIcon::Error : platform::MessageBoxIcon::Information,
                            caption ? caption : "", text ? text : "");
}

// --- IOsMouse

int CWin32Services::GetMouseSpeed() { return _mouse_speed; }

void CWin32Services::SetMouseSpeed(int speed) {
  // Taken as unsigned, so a negative speed is above 20.
  const unsigned value = static_cast<unsigned>(speed);
  // Keeps the stored speed within 1..20: 0 becomes 1, 35 becomes 20, and -5 becomes 20 too.
  _mouse_speed = value == 0 ? 1 : value > 20 ? 20 : static_cast<int>(value);
}

// X already applies the user's button mapping; answering false would swap twice.
bool CWin32Services::IsLeftButtonPrimary() { return true; }

// inside is optional. Without a window it is set to false and a default point is returned; with
// one, the position is returned even when the cursor is outside.
core::point CWin32Services::GetCursorPos(window_handle window, bool* inside) {
  if (window == nullptr) {
    if (inside) *inside = false;
    return {};
  }
  const platform::CursorPosition position = AsWindow(window)->GetCursorPosition();
  if (inside) *inside = position.inside;
  return {position.x, position.y};
}

void CWin32Services::SetCursorPos(window_handle window, const core::point& position) {
  if (window != nullptr) AsWindow(window)->SetCursorPosition(position.x, position.y);
}

// --- IOsServicesProvider

core::singleton_ptr<IOsIo> CWin32Services::GetIo() { return {this, AliveFlag()}; }
core::singleton_ptr<IOsRun> CWin32Services::GetRun() { return {this, AliveFlag()}; }
core::singleton_ptr<IOsSys> CWin32Services::GetSys() { return {this, AliveFlag()}; }
core::singleton_ptr<IOsMouse> CWin32Services::GetMouse() { return {this, AliveFlag()}; }
core::singleton_ptr<IOsKeyboard> CWin32Services::GetKeyboard() { return {this, AliveFlag()}; }

core::singleton_ptr<IOsServicesProvider> CreateOsServices(std::unique_ptr<platform::IPlatformOs> platform,
                                                          bool message_boxes) {
  // The service's methods use the platform object without testing it, so a null one yields an
  // empty handle and no service is created.
  if (!platform) return {};
  return core::singleton<CWin32Services>::Create<IOsServicesProvider>(std::move(platform), message_boxes);
}

// The real platform is created whichever backend is given; the argument only decides whether
// messages appear as boxes or as written lines.
core::singleton_ptr<IOsServicesProvider> CreateOsServices(Backend backend) {
  return CreateOsServices(platform::CreateOs(platform::Backend::Real), backend == Backend::Real);
}

}  // namespace zant::os_impl
