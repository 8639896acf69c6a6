// Starts helper programs (the desktop's xdg-open) without a shell and never waits for
// them; children that have ended are reaped on later calls.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zant::platform {

class CProcessLauncher {
public:
  CProcessLauncher() = default;
  CProcessLauncher(const CProcessLauncher&) = delete;
  CProcessLauncher& operator=(const CProcessLauncher&) = delete;
  // Reaps what has ended; children still running are left to run.
  ~CProcessLauncher();

  // posix_spawnp of argv[0] (looked up on PATH) with exactly these arguments; true when
  // the program was started.
  bool Launch(const std::vector<std::string>& argv);

  // Children started here that have not been reaped yet (reaps first).
  size_t RunningChildren();

private:
  void Reap();

  std::vector<pid_t> _children;
};

}  // namespace zant::platform
