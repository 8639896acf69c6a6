// The whole engine, headless, over a data folder or an archive, for the commands that
// play the game's rules on it (the engine's timers, sounds and particles).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zant::gamedata {

// Starts the engine over source, runs body and shuts the engine down. problems gets what
// the log was told while body ran. -1, with error set, when the engine could not start;
// else body's status (1 when it threw).
int RunOnWholeEngine(const char* program, const std::string& source, const std::function<int()>& body,
                     std::vector<std::string>& problems, std::string& error);

}  // namespace zant::gamedata
