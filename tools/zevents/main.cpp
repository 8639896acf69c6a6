// zevents: an event file through the game's own user-events depot, on the headless kernel
// over the content (--data DIR or --pak FILE). Ends with every problem the log was told of.
// Exit status 0 when clean, 1 after a problem in the log or a refused input (and, with
// --strict, after a warning), 2 on bad arguments or when the tool could not start.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CallerPath.h"
#include "EventFileCheck.h"
#include "EventScriptRun.h"
#include "HeadlessToolKernel.h"
#include "core/crush_exception.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zevents (--data DIR | --pak FILE) COMMAND ...\n"
               "  check EVENTS [--strict]\n"
               "                       the event file EVENTS (on disk) as the game loads it: each event, then a\n"
               "                       warning per trap, per condition that never passes and per resource slot\n"
               "                       outside 0..19; --strict makes a warning status 1\n"
               "  run EVENTS SCRIPT    feeds the script's lines (mode, level, playing, resource, session, match,\n"
               "                       level-start, level-complete, field, built, upgraded, the plain triggers)\n"
               "                       into the game's depot over EVENTS; each line echoed with what it fired\n");
  return 2;
}

// Ends the run: the log's problems, status 1 when there were any.
int EndWithProblems(int status, const std::vector<std::string>& problems) {
  std::cout << problems.size() << " problems in the log\n";
  for (const std::string& line : problems) std::cout << "  " << line << "\n";
  return problems.empty() ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string source;
  if (args.size() >= 2 && (args[0] == "--data" || args[0] == "--pak")) {
    source = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || source.empty()) return Usage();
  const std::string command = args[0];

  bool strict = false;
  if (command == "check") {
    if (args.size() == 3 && args[2] == "--strict") {
      strict = true;
    } else if (args.size() != 2) {
      return Usage();
    }
  } else if (command == "run") {
    if (args.size() != 3) return Usage();
  } else {
    return Usage();
  }
  // Before the kernel makes another folder current.
  const std::string events = zant::tools::FromCallerFolder(args[1]);
  const std::string script_path = command == "run" ? zant::tools::FromCallerFolder(args[2]) : std::string();
  source = zant::tools::FromCallerFolder(source);

  zant::tools::HeadlessToolKernel kernel("zevents");
  std::string error;
  if (!kernel.Start(source, error)) {
    std::fprintf(stderr, "zevents: %s\n", error.c_str());
    return 2;
  }
  int status = 0;
  try {
    if (command == "run") {
      std::ifstream script(script_path);
      if (!script) {
        std::cout << "cannot read " << args[2] << "\n";
        status = 1;
      } else if (zant::events::RunEventScript(events, script, std::cout) != 0) {
        status = 1;
      }
    } else {
      const int warnings = zant::events::CheckEventFile(events, std::cout);
      if (warnings < 0 || (strict && warnings > 0)) status = 1;
    }
  } catch (const zant::core::crush_exception& crash) {
    std::cout << "fatal: " << crash.what() << "\n";
    status = 1;
  }
  return EndWithProblems(status, kernel.Problems());
}
