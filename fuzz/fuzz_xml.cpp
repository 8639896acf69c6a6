// An XML document: parsed both ways, then the typed reads, XPath queries and removals the
// caches and dialogs make, and a reprint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/DebugCapture.h"
#include "support/RecordingLog.h"
#include "tests/engine/xml/XmlMutationHarness.h"

namespace {

bool IsDocumented(zant::test::xml_mutant_outcome outcome) {
  using zant::test::xml_mutant_outcome;
  return outcome == xml_mutant_outcome::loaded || outcome == xml_mutant_outcome::empty ||
         outcome == xml_mutant_outcome::parse_error;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zant::test::ScopedRecordingLog log;
  zant::test::DebugCapture quiet;
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(IsDocumented(zant::test::RunXmlMutant(data, size)))) std::abort();
  return 0;
}
