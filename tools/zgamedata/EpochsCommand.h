// zgamedata epochs: the shop's epochs catalogue as the game loads it, with the answers its
// lookups give (the group of each construction is the one its id finds first), and every
// breach of the catalogue's content rules, so a designer sees what the shop will offer.
#pragma once

#include <iosfwd>

namespace zant::gamedata {

// Runs on the started kernel; creates and destroys the depot. 1 after a breach of a rule.
int PrintEpochs(std::ostream& out);

}  // namespace zant::gamedata
