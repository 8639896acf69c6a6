/*
 * Moves a file out of the way by renaming it in its own folder, trying numbered variants of one
 * time-stamped name until a rename succeeds or fails for a reason other than a taken name.
 */
#include "user/keep_aside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kernel/SafeLog.h"
#include "os/SystemTime.h"
#include "os/os.h"

using namespace zant;

namespace {

// Enough for any clock mistake within one second, yet bounded.
constexpr unsigned kKeepAsideAttempts = 1000;

}  // namespace

// A null or empty word becomes "corrupt": "a.xml" at 2024-03-05 07:08:09, attempt 2, gives
// "a.xml.corrupt-20240305-070809-2".
std::string KeepAsideName(const std::string& path, const char* word, const SystemTime& time, unsigned attempt) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04u%02u%02u-%02u%02u%02u", static_cast<unsigned>(time.year),
                static_cast<unsigned>(time.month), static_cast<unsigned>(time.day), static_cast<unsigned>(time.hour),
                static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second));
  std::string name = path + "." + (word && *word ? word : "corrupt") + "-" + stamp;
  if (attempt >= 2) name += "-" + std::to_string(attempt);
  return name;
}

std::string KeepAside(const std::string& path, const char* word) {
  if (path.empty() || !os::io.IsAlive()) return std::string();
  SystemTime now;
  // Read once, before the loop, so the attempts share one stamp and differ only in their counter.
  if (os::sys.IsAlive()) os::sys->GetLocalTime(&now);
  int reason = 0;
  for (unsigned attempt = 1; attempt <= kKeepAsideAttempts; ++attempt) {
    const std::string target = KeepAsideName(path, word, now, attempt);
    // Cleared so that a rename failing without setting errno leaves reason 0, not a stale code.
    errno = 0;
    if (os::io->RenameFile(path.c_str(), target.c_str())) {
      log::Error("Kept %s aside as %s", path.c_str(), target.c_str());
      return target;
    }
    // Saved before FileExists, which may overwrite errno.
    reason = errno;
    // Only a taken name is worth another try; anything else will fail again.
    if (!os::io->FileExists(target.c_str())) break;
  }
  log::Error("Could not keep %s aside: %s", path.c_str(), reason != 0 ? std::strerror(reason) : "name not free");
  return std::string();
}
