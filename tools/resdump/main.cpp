// resdump: loads resource scripts into the engine's caches over a data folder or an
// archive, on the headless kernel, and prints what the caches hold, then every problem
// the log was told of. Exit status 0 when the log stayed clean, 1 when it did not, 2 when
// the tool could not run.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "HeadlessToolKernel.h"
#include "ResourceDump.h"
#include "core/crush_exception.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: resdump <data folder | archive.pak> <script> [<script> ...]\n"
               "  Loads each script (e.g. settings/graphics.xml) into the texture, render-state, sprite,\n"
               "  font and locale caches and prints what they hold, then the log's problems.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::vector<std::string> scripts(argv + 2, argv + argc);

  zant::tools::HeadlessToolKernel kernel("resdump");
  std::string error;
  if (!kernel.Start(argv[1], error)) {
    std::fprintf(stderr, "resdump: %s\n", error.c_str());
    return 2;
  }
  try {
    zant::resdump::DumpResources(scripts, std::cout);
  } catch (const zant::core::crush_exception& crash) {
    std::fprintf(stderr, "resdump: %s\n", crash.what());
    return 2;
  }
  const std::vector<std::string> problems = kernel.Problems();
  std::cout << problems.size() << " problems in the log\n";
  for (const std::string& line : problems) std::cout << "  " << line << "\n";
  return problems.empty() ? 0 : 1;
}
