// zevents check: an event file read by the game's loader, each event printed as the game
// holds it, then one "warning: ID: TEXT" line per trap the file holds (events the loader
// drops included), per condition that never passes and per resource slot outside 0..19.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zant {
class CXmlFile;
}
class CUserEventDepot;

namespace zant::events {

// The traps of the document, as "ID: TEXT" (no "warning: " in front), in file order.
std::vector<std::string> FindEventFileTraps(const CXmlFile& document);

// Prints every event of the depot, one block each.
void PrintEvents(const CUserEventDepot& depot, std::ostream& out);

// Reads the file at path (on disk), prints its events and its traps; answers the number of
// trap lines, or -1 when the file cannot be read (said on out).
int CheckEventFile(const std::string& path, std::ostream& out);

}  // namespace zant::events
