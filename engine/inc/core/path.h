// The key form of file and script names in every resource cache.
#pragma once

#include <string>

namespace zant::core {

// Rewrites path in place: "\" becomes "/", a "/" right after a "/" is dropped and ASCII
// letters are lower-cased, so Settings\Fonts\\Big.XML becomes settings/fonts/big.xml. A
// leading "/" is kept as it is and the walk starts after it (//A//B gives //a/b).
void NormalizePath(std::string& path);

}  // namespace zant::core
