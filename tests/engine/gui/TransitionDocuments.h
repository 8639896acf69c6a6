// Random but well-formed documents from the vocabulary of the transition, effect and
// dialog formats, with hostile values (0, negatives, 1e30, nan, inf, empty, junk), for
// the robustness runs. The same seed always gives the same document.
#pragma once

#include <cstdint>
#include <string>

namespace zant::test {

// A Dialog element whose children and attributes mix every format's words.
std::string RandomTransitionDocument(uint32_t seed);

// A Picture element of Layer, Item, Scrolling and effect elements in the same manner: many
// and empty layers, items of every type and none, 0 to 5 effects an item.
std::string RandomPictureDocument(uint32_t seed);

// ZANT_TRANSITION_SEEDS when set to a positive number, else `fallback`.
unsigned TransitionSeedCount(unsigned fallback);

}  // namespace zant::test
