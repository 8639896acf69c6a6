/*
 * Turns flag words separated by spaces, commas or bars into a bit mask; matching is case-sensitive
 * and unknown words are skipped.
 */
#include "objects/AnimationFlags.h"

namespace zant {

// Of two words that exclude each other the later one wins: "LOOP|FINITELOOP" leaves only
// FINITELOOP.
int ParseAnimationFlags(const std::string& text) {
  using namespace animation;
  int flags = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(" ,|", start);
    // Two separators in a row give an empty word, which matches no flag.
    const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (word == "BACKWARD")
      flags |= BACKWARD;
    else if (word == "FINITELOOP")
      flags = (flags | FINITELOOP) & ~LOOP;
    else if (word == "LOOP")
      flags = (flags | LOOP) & ~FINITELOOP;
    else if (word == "PINGPONG")
      flags |= PINGPONG;
    else if (word == "FIXEDSTART")
      flags = (flags | FIXEDSTART) & ~RANDOMSTART;
    else if (word == "RANDOMSTART")
      flags = (flags | RANDOMSTART) & ~FIXEDSTART;
    else if (word == "AUTOSTART")
      flags |= AUTOSTART;
  }
  return flags;
}

}  // namespace zant
