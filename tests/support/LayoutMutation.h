// Seeded mutations of a layout's or a settings file's text, for the suites and fuzz
// harnesses that feed damaged content to a reader: bit flips, truncation, numbers
// replaced by extreme or non-finite values, and (when asked) "min/max" pairs reversed.
// ZANT_LAYOUT_SEEDS raises a suite's default seed budget.
#pragma once

#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace zant::test {

struct LayoutMutationOptions {
  // Attributes left alone: a flag whose flip the reader is not meant to survive.
  std::vector<std::string> kept;
  // Attributes whose numbers only become 0, -1, ±1e30, nan or -4096..4096: a value in
  // the millions there would lay out millions of pieces, as the sizes say.
  std::vector<std::string> sizes;
  // What any other number may become.
  std::vector<std::string> values = {"0", "-1", "1e30", "nan", "99999999", "2147483647", "-2147483648"};
  // A fifth kind of mutation: one "a/b" pair becomes "b/a".
  bool reverse_pairs = false;
};

// The options of the GUI layouts and kinds: the glass's tiled flag kept, the places,
// sizes and rectangles as sizes.
LayoutMutationOptions GuiLayoutMutation();

// One seeded mutation of the text.
std::string MutateLayoutText(std::string text, std::mt19937& random,
                             const LayoutMutationOptions& options = GuiLayoutMutation());

// ZANT_LAYOUT_SEEDS when it is a positive number, else the fallback.
unsigned LayoutSeedCount(unsigned fallback);

// One match of `pattern` in `text`, picked with one draw of `random`, replaced by what
// `replace` makes of it; the text as it is when nothing matches.
std::string ReplaceRandomMatch(const std::string& text, const std::regex& pattern, std::mt19937& random,
                               const std::function<std::string(const std::smatch&)>& replace);

}  // namespace zant::test
