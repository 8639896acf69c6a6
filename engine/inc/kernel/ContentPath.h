// The rule for file names that come from content (layouts, scripts, plans): they name a
// file inside the game's data folder, so none may climb out of it or point elsewhere.
#pragma once

#include <string_view>

namespace zant::kernel {

// With '\' read as '/': false for an absolute name (a leading '/'), a drive prefix
// ("C:") and a name with a ".." component; true otherwise. An empty name is true:
// callers treat it as "no file" before they ask.
bool IsSafeContentPath(std::string_view name);

}  // namespace zant::kernel
