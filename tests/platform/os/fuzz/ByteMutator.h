// Deterministic mutants of a seed input for the parser hardening tests: the same seed
// number always gives the same sequence of mutants.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace zant::test {

class ByteMutator {
public:
  ByteMutator(std::string seed_input, uint32_t seed) : _input(std::move(seed_input)), _random(seed) {}

  // One to four edits of the seed input: bit flips, truncations, random or special
  // bytes written or inserted, chunks repeated or removed.
  std::string Next();

private:
  size_t Below(size_t limit);

  std::string _input;
  std::mt19937 _random;
};

}  // namespace zant::test
