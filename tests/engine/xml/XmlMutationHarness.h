// One input of the XML wrapper's robustness check, as a plain function over bytes so a
// fuzzer can drive it as well as the seeded mutation test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zant::test {

enum class xml_mutant_outcome {
  loaded,       // parsed; the queries, reads, removals and a print all ran
  empty,        // nothing before the first NUL: the empty warning
  parse_error,  // the documented crash of the fatal form and the warning of Load
  // Faults the harness detects beyond the sanitizers:
  unexpected_crash,  // a crash text other than the parse error
  forms_disagree,    // the fatal form and Load judged the bytes differently
  reprint_failed,    // the printed document does not parse again
  fields_disagree,   // a one-pass field table read an attribute otherwise than a typed read
};

// Parses the bytes through the stream constructor (the fatal form) and through Load
// with an in-memory kernel::fs published for the call (the non-fatal form), then runs
// the rewrite table's queries on what loaded. The caller provides the log.
xml_mutant_outcome RunXmlMutant(const uint8_t* data, size_t size);

}  // namespace zant::test
