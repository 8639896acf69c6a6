// The game's part of the content check: the game content rules over a content set, and
// the game's depots created from it on the running engine.
#pragma once

#include <vector>

#include "ContentCheck.h"

namespace zant::content {

// Every game content rule over the source. A breach is a finding of the file it concerns
// (the file its message starts with, else the game settings) under the rule's name; a
// game file that does not parse is an "xml" finding, and the rules read it as missing.
std::vector<Finding> CheckGameContent(const ContentSource& source);

// One row a depot: how the walk creates it from the content and destroys it again.
struct GameDepotCreator {
  const char* name;
  void (*create)();
  void (*destroy)();
};
// In the order the game creates them; the walk destroys them in reverse.
const std::vector<GameDepotCreator>& GameDepotCreators();

// For the engine walk's last step: every depot of the table, then every listed level
// through the level depot, each destroyed again. Whatever they log is the walk's.
void CreateEveryGameDepot();

// Also for the walk: each dialog the game builds from its layouts, built as the engine's
// plain dialog, so every control looks up what it names (kinds, sprites, clips, styles,
// strings) and logs what is missing. A layout without the element builds nothing.
void BuildEveryGameDialog();

}  // namespace zant::content
