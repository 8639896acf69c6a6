// The content through the engine itself: starts it on the headless back ends as the
// program entry fills its start-up record, over a data folder or an archive, then asks
// for every resource so that the lazy loads happen and log. Answers the log's error,
// warning and debug lines that the content caused, and the sounds that do not decode.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ContentCheck.h"

namespace zant::content {

// source: a data folder or an archive. False with why when the engine could not start.
// The audio mixes only when the walk asks, so every sample and music is loaded, played
// and mixed for a moment; one whose decoder met damaged data is a finding naming its
// file (rule "sound-decode"). then, when given, runs after the walk on the same running
// engine (a program's own steps over the content); its log lines and fatal errors count
// as the walk's.
bool WalkThroughEngine(const std::string& source, const Inventory& inventory, std::vector<std::string>& lines,
                       std::vector<Finding>& findings, std::string& why, const std::function<void()>& then = nullptr);
// The same, with those findings added to lines as "FILE: RULE: MESSAGE".
bool WalkThroughEngine(const std::string& source, const Inventory& inventory, std::vector<std::string>& lines,
                       std::string& why, const std::function<void()>& then = nullptr);

// Debug lines the check accepts, each with the reason; empty today.
bool AllowedDebugLine(const std::string& line);

}  // namespace zant::content
