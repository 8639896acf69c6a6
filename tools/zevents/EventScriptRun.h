// zevents run: a script of happenings fed into the game's user-events depot over a player's
// record the script sets up (mode, level, resources, session time). Each script line is
// echoed, then what it caused: "fired ID", "  action I: THEN_..." per action it ran, and
// "hint SLOT: kind K type T page P" per hint slot it filled.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace zant::events {

// Runs script over the event file at path (on disk). Answers the number of script lines
// it could not read (each said on out as "error: line N: ..."), or -1 when the event file
// cannot be read.
int RunEventScript(const std::string& path, std::istream& script, std::ostream& out);

}  // namespace zant::events
