// The resource-script readers over one script's bytes, as plain functions so a fuzzer
// can drive them as well as the mutation test: the script is loaded into the render-state,
// texture, sprite, font and locale caches, and every lookup it could answer is asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant {
namespace resources_impl {
class CXmlCache;
}

namespace test {

// The file the script is served as; "sheet.png" and "more.xml" (which it may include)
// must already be in the file system the XML cache reads from.
inline constexpr const char* kResourceScriptName = "main.xml";

// A script that feeds all five caches, with an include and every attribute they read.
const char* ResourceScriptSeed();

// Loads kResourceScriptName into fresh caches over xml_cache and asks for everything
// the script could define. Empty when the sizes found stayed within what the text
// itself can describe, else what outgrew it.
std::string LoadScriptIntoEveryCache(resources_impl::CXmlCache& xml_cache, size_t text_size);

// The same on its own headless kernel (recording log, in-memory files, recording
// graphics device), with the bytes as the script.
std::string CheckResourceScriptInput(const uint8_t* data, size_t size);

}  // namespace test
}  // namespace zant
