// The commands of zgamedata: each builds the game's depots from the content the kernel
// serves and prints what they hold. Each answers 0 when what it read was sound and 1
// when it refused a level or found a level file missing; the log's problems are the
// caller's to print.
#pragma once

#include <ostream>
#include <string>

namespace zant::gamedata {

// Creates the five settings depots from game_settings.xml; DestroySettingsDepots ends them.
void CreateSettingsDepots();
void DestroySettingsDepots();

int PrintLevels(int mode, std::ostream& out);
int PrintBlitz(unsigned difficulty, std::ostream& out);
int PrintTourney(unsigned seed, std::ostream& out);
int PrintLevel(const std::string& file, std::ostream& out);
// Reads the board from the disk; 1 when it does not follow the format.
int MakeLevel(const std::string& board_path, std::ostream& out, std::ostream& errors);
// Plays up to moves moves of a level loaded fresh, seeded with seed (at least 1), through the
// chips field driver, printing the boards before and after; runs on the whole engine. 1 for
// a refused level or a move that never comes to rest.
int PlayLevel(const std::string& file, unsigned seed, int moves, std::ostream& out);

}  // namespace zant::gamedata
