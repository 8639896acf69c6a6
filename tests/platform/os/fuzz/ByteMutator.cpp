#include "tests/platform/os/fuzz/ByteMutator.h"

namespace zant::test {

namespace {

// Bytes that mean something to the parsers under test.
constexpr char kSpecial[] = {'\\', '"', '\'', '\n', '\r', '\0', ' ', '\t', '#', '=', '/', '$', '0', '7', '\xFF'};

}  // namespace

size_t ByteMutator::Below(size_t limit) {
  if (limit == 0) return 0;
  return std::uniform_int_distribution<size_t>(0, limit - 1)(_random);
}

std::string ByteMutator::Next() {
  std::string out = _input;
  const size_t edits = 1 + Below(4);
  for (size_t edit = 0; edit < edits; ++edit) {
    const size_t at = Below(out.size() + 1);
    switch (Below(7)) {
      case 0:  // a bit flip
        if (!out.empty()) out[Below(out.size())] ^= static_cast<char>(1u << Below(8));
        break;
      case 1:  // truncation
        out.resize(at);
        break;
      case 2:  // a random byte written
        if (!out.empty()) out[Below(out.size())] = static_cast<char>(Below(256));
        break;
      case 3:  // a special byte inserted
        out.insert(at, 1, kSpecial[Below(sizeof kSpecial)]);
        break;
      case 4:  // a run of random bytes inserted
        for (size_t n = Below(16); n > 0; --n) out.insert(at, 1, static_cast<char>(Below(256)));
        break;
      case 5: {  // a chunk repeated
        const size_t length = Below(out.size() - std::min(at, out.size()) + 1);
        out.insert(at, out.substr(at, length));
        break;
      }
      default: {  // a chunk removed
        const size_t length = Below(out.size() - std::min(at, out.size()) + 1);
        out.erase(std::min(at, out.size()), length);
        break;
      }
    }
  }
  return out;
}

}  // namespace zant::test
