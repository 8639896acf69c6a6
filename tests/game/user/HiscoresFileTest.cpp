// The hiscores file on the headless back ends, in a temporary save folder: what loads, what
// falls back to the shipped default (kept aside first), and what is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "user/HiscoresFixture.h"
#include "user/HiscoresHarness.h"
#include "user/hiscores.h"

namespace zant::test {
namespace {

class HiscoresFileTest : public ::testing::Test, public HiscoresEnvironment {};

class HiscoresSmallFileTest : public ::testing::Test, public HiscoresEnvironment {
protected:
  HiscoresSmallFileTest() : HiscoresEnvironment(2, 1) {}
};

TEST_F(HiscoresSmallFileTest, AWrittenFileMatchesTheHandWrittenDocumentAndReadsBackEqual) {
  save.WriteFile(CHiscores::kFileName, kHiscoresSmallXml);
  std::unique_ptr<CHiscores> hiscores = Open();
  EXPECT_FALSE(hiscores->IsModified());
  EXPECT_EQ(kHiscoresSmallXml, hiscores->Print());
}

}  // namespace
}  // namespace zant::test
