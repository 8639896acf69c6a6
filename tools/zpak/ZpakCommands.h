// The zpak command line: build, list and extract pak archives. Split from main so the
// tests and the benchmark can run the commands in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "PakWriter.h"

namespace zant::zpak {

// Runs one command line (without the program's name); answers the exit code, 0 on
// success, with one clear line on err for every failure.
int RunZpak(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The files under dir in sorted order, as keys with their bytes. False, with the
// reason on err, for a name the archive cannot hold or two names with one key.
bool CollectFiles(const std::string& dir, std::vector<PakSource>* files, std::ostream& err);

}  // namespace zant::zpak
