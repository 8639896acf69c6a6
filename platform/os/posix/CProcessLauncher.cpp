/*
 * Starts child programs and keeps their process ids until waitpid has collected them. Each launch,
 * count and destruction sweeps the list without blocking. A child that ends in between stays a
 * zombie until the next sweep.
 */
#include "platform/os/posix/CProcessLauncher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace zant::platform {

CProcessLauncher::~CProcessLauncher() { Reap(); }

// With WNOHANG, waitpid gives 0 for a child still running, which keeps its entry; an ended child's
// id or an error drops it.
void CProcessLauncher::Reap() {
  // Only our own children: waitpid(-1) would steal the exit status of other children.
  _children.erase(std::remove_if(_children.begin(), _children.end(),
                                 [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; }),
                  _children.end());
}

bool CProcessLauncher::Launch(const std::vector<std::string>& argv) {
  Reap();
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // The child starts with no signal blocked, whatever this thread blocks.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  pid_t child = 0;
  const int error = posix_spawnp(&child, args[0], nullptr, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return false;
  _children.push_back(child);
  return true;
}

size_t CProcessLauncher::RunningChildren() {
  Reap();
  return _children.size();
}

}  // namespace zant::platform
