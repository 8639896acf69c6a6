/*
 * Damages a text in one way per call of MutateLayoutText. The first draw of the caller's generator
 * picks the kind of damage and later draws pick places and values, so a mutation is repeated by
 * starting from the same generator state, text and options. AttributeAt ties a position to the
 * attribute around it, which lets the options spare some values and limit others.
 * ReplaceRandomMatch offers the same kind of single seeded change with a replacement of the
 * caller's choosing.
 */
#include "support/LayoutMutation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <regex>
#include <utility>

namespace zant::test {

namespace {

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The attribute whose value holds position `at` of the text, or "".
std::string AttributeAt(const std::string& text, size_t at) {
  // The search starts one before `at`, so a closing quote still belongs to its value. In left="12"
  // the digit at 6 finds the quote at 5, and the name is read back from the equals sign as "left".
  const size_t quote = text.rfind('"', at == 0 ? 0 : at - 1);
  if (quote == std::string::npos || quote < 2 || text[quote - 1] != '=') return std::string();
  size_t start = quote - 1;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '_')) --start;
  return text.substr(start, quote - 1 - start);
}

std::string ReversePair(std::string text, std::mt19937& random) {
  static const std::regex pair(R"((-?[0-9]+(\.[0-9]+)?)/(-?[0-9]+(\.[0-9]+)?))");
  std::vector<std::smatch> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it)
    found.push_back(*it);
  if (found.empty()) return text;
  const std::smatch& match = found[random() % found.size()];
  // Built before the replace, because the match refers into `text` and is no longer valid once
  // that changes. Groups 1 and 3 are the whole numbers: "1.5/3" becomes "3/1.5".
  const std::string reversed = match.str(3) + "/" + match.str(1);
  text.replace(static_cast<size_t>(match.position()), static_cast<size_t>(match.length()), reversed);
  return text;
}

}  // namespace

LayoutMutationOptions GuiLayoutMutation() {
  LayoutMutationOptions options;
  options.kept = {"tiled"};
  options.sizes = {"left", "top", "width", "height", "offset", "tex_rect", "margins"};
  return options;
}

std::string MutateLayoutText(std::string text, std::mt19937& random, const LayoutMutationOptions& options) {
  if (text.empty()) return text;
  std::uniform_int_distribution<size_t> position(0, text.size() - 1);
  // Without reverse_pairs the draw stops at 3, so case 4 is not reached. Draws 2 and 3 both land
  // in default, which makes number replacement twice as likely as either other kind.
  switch (random() % (options.reverse_pairs ? 5 : 4)) {
    case 0: {  // bit flips
      for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i) {
        const size_t at = position(random);
        // A hit in a kept value uses up its turn, so the text can come back unchanged. Only the
        // value is spared; the attribute's name can still be hit.
        if (Listed(options.kept, AttributeAt(text, at))) continue;
        text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
      }
      return text;
    }
    case 1:  // truncation
      // The length kept is at most size - 1, so at least one character goes, whatever attribute it
      // belongs to.
      return text.substr(0, position(random));
    case 4:
      return ReversePair(std::move(text), random);
    default: {  // numbers replaced
      static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
      std::vector<std::pair<size_t, size_t>> spans;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        spans.emplace_back(static_cast<size_t>(it->position()), static_cast<size_t>(it->length()));
      if (spans.empty() || options.values.empty()) return text;
      for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i) {
        const auto [at, length] = spans[random() % spans.size()];
        if (at + length > text.size()) continue;
        const std::string attribute = AttributeAt(text, at);
        if (Listed(options.kept, attribute)) continue;
        std::string value;
        if (Listed(options.sizes, attribute)) {
          static const char* const kSizes[] = {"0", "-1", "1e30", "-1e30", "nan"};
          // Picks 0 to 4 take a listed size, and 5 to 8 a whole number from 0 - 4096 to 8192 -
          // 4096.
          const unsigned pick = random() % (std::size(kSizes) + 4);
          value = pick < std::size(kSizes) ? kSizes[pick] : std::to_string(static_cast<int>(random() % 8193) - 4096);
        } else {
          value = options.values[random() % options.values.size()];
        }
        text.replace(at, length, value);
        break;  // spans after it moved
      }
      return text;
    }
  }
}

unsigned LayoutSeedCount(unsigned fallback) {
  const char* text = std::getenv("ZANT_LAYOUT_SEEDS");
  if (!text) return fallback;
  // Leading digits are enough, so "200x" gives 200, while text without a number gives 0 and so the
  // fallback.
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 ? static_cast<unsigned>(value) : fallback;
}

std::string ReplaceRandomMatch(const std::string& text, const std::regex& pattern, std::mt19937& random,
                               const std::function<std::string(const std::smatch&)>& replace) {
  const std::vector<std::smatch> found(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator());
  if (found.empty()) return text;
  const std::smatch& pick = found[random() % found.size()];
  return text.substr(0, static_cast<size_t>(pick.position())) + replace(pick) +
         text.substr(static_cast<size_t>(pick.position() + pick.length()));
}

}  // namespace zant::test
