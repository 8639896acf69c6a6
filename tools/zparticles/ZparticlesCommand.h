// The zparticles command line: runs one emitter of an emitter file on the particle
// library alone and prints its course step by step. Split from main so the tests can
// run it in-process.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zant::zparticles {

struct ZparticlesOptions {
  std::string file;
  std::string emitter;  // empty: the first in document order
  uint64_t seed = 1;
  double step_ms = 16.0;
  uint32_t steps = 100;
  std::optional<int> loop_mode;  // unset: as loaded
  std::optional<uint32_t> interrupt_at;
  bool prewarm = false;
};

// The options of a command line (without the program's name); nothing, with the reason
// and the usage line on err, when they are malformed.
std::optional<ZparticlesOptions> ParseZparticlesOptions(const std::vector<std::string>& args, std::ostream& err);

// Runs the emitter the options name from the file's bytes: 0 when it ran, 1 when the
// file or the emitter could not be had (the reason on err). Library warnings go to err.
int RunZparticlesOnBytes(const ZparticlesOptions& options, const std::string& bytes, std::ostream& out,
                         std::ostream& err);

// The whole command: 0 ran, 1 the file or emitter failed, 2 a malformed command line.
int RunZparticles(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zant::zparticles
