// One way for a demo or tool to run on the whole engine: start it, run the body, and take
// it down again however the body ended.
#pragma once

#include <functional>

namespace zant {
struct EngineDesc;
}

namespace zant::tools {

// Starts the engine with desc, runs body and shuts the engine down. Answers body's status,
// or 1 when the start-up or the body threw or the shutdown failed; what was thrown is
// written to the log (while it lives) and to stderr, after "program: ".
int RunOnEngine(const EngineDesc& desc, const char* program, const std::function<int()>& body);

}  // namespace zant::tools
