#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "XmlFixtures.h"
#include "XmlMutationHarness.h"
#include "support/DebugCapture.h"
#include "support/RecordingLog.h"

namespace {

using namespace zant;
using test::xml_mutant_outcome;
using Bytes = std::vector<uint8_t>;

Bytes Seed() {
  // One document: the resource scripts go inside the dialogs' root.
  std::string merged = test::kDialogsXml;
  const std::string resources = test::kResourcesXml;
  merged.insert(merged.rfind("</Dialogs>"), resources);
  return Bytes(merged.begin(), merged.end());
}

Bytes Mutate(const Bytes& seed, std::mt19937& random) {
  Bytes bytes = seed;
  auto pick = [&random](size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(random); };
  const int rounds = 1 + static_cast<int>(random() % 4);
  for (int round = 0; round < rounds && !bytes.empty(); ++round) {
    switch (random() % 6) {
      case 0:  // bit flips
        for (int i = 0; i < 1 + static_cast<int>(random() % 8); ++i)
          bytes[pick(bytes.size())] ^= uint8_t(1u << (random() % 8));
        break;
      case 1:  // truncation
        bytes.resize(pick(bytes.size()));
        break;
      case 2:  // random bytes over a stretch
        for (size_t at = pick(bytes.size()), n = 1 + random() % 16; n && at < bytes.size(); --n, ++at)
          bytes[at] = uint8_t(random());
        break;
      case 3: {  // the markup characters where they hurt
        static const char kMarkup[] = "<>\"'&/=[]!?;#x\0";
        bytes[pick(bytes.size())] = uint8_t(kMarkup[random() % (sizeof kMarkup - 1)]);
        break;
      }
      case 4: {  // a stretch copied elsewhere
        const size_t from = pick(bytes.size());
        const size_t length = std::min<size_t>(1 + random() % 64, bytes.size() - from);
        const Bytes piece(bytes.begin() + long(from), bytes.begin() + long(from + length));
        bytes.insert(bytes.begin() + long(pick(bytes.size())), piece.begin(), piece.end());
        break;
      }
      default:  // a stretch removed
        bytes.erase(bytes.begin() + long(pick(bytes.size())));
        break;
    }
  }
  return bytes;
}

TEST(XmlMutationTest, SeedLoads) {
  test::ScopedRecordingLog log;
  const Bytes seed = Seed();
  EXPECT_EQ(test::RunXmlMutant(seed.data(), seed.size()), xml_mutant_outcome::loaded);
  EXPECT_EQ(log->Lines("Warning"), std::vector<std::string>());
}

// A dialog inside a control that another dialog's removal takes away: the removals that
// follow must not reach it through a handle taken before.
TEST(XmlMutationTest, ADialogNestedInARemovedControl) {
  test::ScopedRecordingLog log;
  // As the fuzzer found it: pugixml's own allocator notices the stale handle here.
  const std::string text =
      "?<Dialogs><Dialog><Control > <Control tag=\"zolv\">\n"
      "<Dialogs ><Dialog ><Control tag=\"zolv\"><Control id=\"I_\"> </Control></Control>"
      "</Dialog></Dialogs></Control>\n</Control></Dialog></Dialogs>";
  EXPECT_EQ(test::RunXmlMutant(reinterpret_cast<const uint8_t*>(text.data()), text.size()), xml_mutant_outcome::loaded);
}

TEST(XmlMutationTest, EveryMutantLoadsOrGivesTheDocumentedFailure) {
  test::ScopedRecordingLog log;
  test::DebugCapture quiet;
  const Bytes seed = Seed();
  std::mt19937 random(20261216);
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    const Bytes bytes = Mutate(seed, random);
    log->Clear();
    const xml_mutant_outcome outcome = test::RunXmlMutant(bytes.data(), bytes.size());
    const std::vector<std::string> warnings = log->Lines("Warning");
    SCOPED_TRACE("mutant " + std::to_string(i) + ": " + std::string(bytes.begin(), bytes.end()));
    switch (outcome) {
      case xml_mutant_outcome::loaded:
        ++counts[0];
        EXPECT_TRUE(warnings.empty());
        break;
      case xml_mutant_outcome::empty:
        ++counts[1];
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[1], "Error: xml 'mutant.xml' - failed to set data because it's empty!");
        break;
      case xml_mutant_outcome::parse_error:
        ++counts[2];
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("xml file 'mutant.xml' - parse error '", 0), 0u) << warnings[0];
        break;
      default:
        FAIL() << "outcome " << static_cast<int>(outcome);
    }
  }
  // The mix shows the mutants reach both sides of the parser.
  EXPECT_GT(counts[0], 0);
  EXPECT_GT(counts[2], 0);
}

}  // namespace
