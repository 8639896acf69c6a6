// Loads resource scripts into the texture, render-state, sprite, font and locale caches
// and prints what they hold, as the engine would see it. Needs kernel::fs, kernel::log and
// kernel::graphics.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zant::resdump {

// Every script goes to every cache (each reads the elements it knows). The aliases to
// print are found by reading the scripts, with their includes where the cache reads them.
void DumpResources(const std::vector<std::string>& scripts, std::ostream& out);

}  // namespace zant::resdump
